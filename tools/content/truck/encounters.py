"""The tasks decided by meeting someone rather than by a chain of targets alone: the passenger
pickups (tasks 6 and 15), the race against a rival truck (task 9), the police chase (task 12) and
the traffic on the hill loop (task 16); task 3's staged opening; and task 5's farmyard, where the
driver starts on foot among work vehicles (truck/farm.py).
Each function returns the children of its task's root, in the root's own frame, and a route of
road points (scene space) that a driver can follow: the level's bots read it from the Route object.
How these tasks are put together: docs/content.md, "Passenger, race and chase tasks"."""
import copy
import math

from scenelib import obj, comp, place, vec
from scenelib.ui import rect, image, label
from .looks import mesh, box, cylinder
from .names import CONTROLLER, RIG, TIMER, HUD
from .tasks import CHECKPOINT_PREFAB, FINAL_CHECKPOINT_TIME, TRIGGER, route_start, to_local
from .vehicles import VEHICLES, vehicle_prefab
from . import farm

# task: (metres from the start to the pickup, metres on to the drop-off)
PASSENGER_TASKS = {6: (70, 150), 15: (50, 110)}
RACE_TASK, RACE_LENGTH, RIVAL_SPEED = 9, 500, 7.0
POLICE_TASK, POLICE_GARAGE, POLICE_BEHIND, POLICE_SPEED = 12, 170, 40, 9.0
ROUTE_STEP = 30  # metres between the route points a driver follows

PASSENGER_LOOK = {"name": "PassengerShirt", "color": [0.2, 0.45, 0.85, 1]}
PICKUP_SPOT = {"name": "PickupSpot", "color": [1.0, 0.8, 0.1, 0.4]}
FINISH_LOOK = {"name": "FinishBanner", "color": [0.95, 0.95, 0.95, 1]}
POLICE_COLOUR = [0.12, 0.2, 0.55, 1]
RIVAL_COLOUR = [0.1, 0.55, 0.25, 1]


def along(task, metres):
    """The road point `metres` further along the task's route than its start, and the heading there."""
    road, s0, direction = route_start(task)
    return road.world_point(s0 + direction * metres, direction)


def route_points(task, start_m, end_m):
    """Road points every ROUTE_STEP metres after `start_m`, up to and including `end_m`."""
    pts, m = [], start_m
    while m < end_m:
        m = min(m + ROUTE_STEP, end_m)
        pts.append(along(task, m)[0])
    return pts


def local(point, yaw, origin, origin_yaw, lift=0.0):
    p, y = to_local((point[0], point[1] + lift, point[2]), yaw, origin, origin_yaw)
    return p, (0, y, 0)


def route_object(points, origin, origin_yaw):
    return obj("Route", children=[obj(f"P{i}", pos=local(p, 0, origin, origin_yaw)[0]) for i, p in enumerate(points)])


def scale_clip(name, frm, to, seconds):
    """A clip that scales its object from `frm` to `to`."""
    return {"name": name, "curves": [{"field": "localScale", "keys": [
        {"time": 0, "value": [frm] * 3}, {"time": seconds, "value": [to] * 3}]}]}


PIN_COLOUR = [1.0, 0.75, 0.1, 1]
MARKER_REACH = 40  # metres: a place farther away than this is pointed at by its direction marker


def marker_template():
    """The direction marker a marked place copies on its first frame: a pin that stands on the
    line from the player toward the place, MARKER_REACH metres out, while the place is farther."""
    return obj("DirectionMarker", [comp("SpriteRenderer", sprite="map_pin", color=PIN_COLOUR),
                                   comp("MidPoint", Distance=MARKER_REACH)], scale=(3, 3, 3))


def map_icon(base):
    """The marked place's own pin, high over it, with the place's direction marker."""
    return obj("MapIcon", [comp("SpriteRenderer", sprite="map_pin", color=PIN_COLOUR),
                           comp("MapPoint", MapPointMidPoint=f"{base}/MarkerTemplates/DirectionMarker")],
               pos=(0, 8, 0), scale=(4, 4, 4))


def drop_off(task, path, point, yaw, origin, origin_yaw):
    """A one-checkpoint chain: shown by the pickup, it starts the clock and completes the task."""
    pos, rot = local(point, yaw, origin, origin_yaw)
    target = place(CHECKPOINT_PREFAB, "DropPoint", pos=(0, 2.0, 0), overrides={"": {"components": {"CheckPointController": {
        "NextCheckPoint": None, "NextCPTime": FINAL_CHECKPOINT_TIME, "isFinal": True, "CPH": path, "gameplay": CONTROLLER,
        "ChTimer": TIMER}}}})
    return obj("Destination", [
        comp("CheckPointHander", CheckPoints=[f"{path}/DropPoint"], CheckPointTarget=TIMER,
             TargetText=f"{HUD}/CheckpointCounter/CountText"),
    ], [target, map_icon(f"/Tasks/Task{task}")], pos=pos, rot=rot)


def passenger_task(task, origin, origin_yaw):
    to_pickup, to_drop = PASSENGER_TASKS[task]
    base = f"/Tasks/Task{task}"
    pickup, pickup_yaw = along(task, to_pickup)
    drop, drop_yaw = along(task, to_pickup + to_drop)
    pos, rot = local(pickup, pickup_yaw, origin, origin_yaw)
    place_path = f"{base}/PickupPlace"
    # The passenger waits at the kerb; boarding walks them to the cab's door before they vanish into it.
    sit = {"name": "Board", "curves": [{"field": "localPosition", "keys": [
        {"time": 0, "value": vec(5.5, 0.9, 0)}, {"time": 2.5, "value": vec(1.6, 0.9, 0.6)}]}]}
    passenger = obj("Passenger", [
        mesh("capsule", (0.6, 1.8, 0.6), PASSENGER_LOOK),
        comp("Animator", parameters={"isPassengerSit": False},
             states=[{"name": "Wait"}, {"name": "Board", "motion": sit}],
             transitions=[{"from": "Wait", "to": "Board", "parameter": "isPassengerSit", "value": True, "duration": 0}]),
    ], [box("Head", (0.45, 0.45, 0.45), (0, 1.1, 0), "Passenger")], pos=(5.5, 0.9, 0))
    # Beside the road and a little ahead, looking back at the bay.
    cam_at = (9.0, 4.5, 14.0)
    look_yaw = math.degrees(math.atan2(-cam_at[0], -cam_at[2]))
    look_pitch = math.degrees(math.atan2(cam_at[1] - 1, math.hypot(cam_at[0], cam_at[2])))
    camera = obj("PickCamera", [
        comp("Camera", fieldOfView=45, depth=1, farClipPlane=900, backgroundColor=[0.55, 0.7, 0.88, 1]),
    ], pos=cam_at, rot=(look_pitch, look_yaw, 0), active=False)
    markers = obj("Markers", children=[
        obj("Bay", [mesh("cylinder", (8, 0.06, 8), PICKUP_SPOT)], pos=(0, 0.05, 0)),
        obj("BusStop", pos=(5.5, 0, 2.5), children=[
            cylinder("Post", 0.15, 2.6, (0, 1.3, 0), "SignPost"),
            box("Board", (0.9, 0.9, 0.08), (0, 2.6, 0), "Sign"),
        ]),
    ])
    dialog_canvas = obj("DialogCanvas", [
        rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), comp("Canvas", referenceResolution=[1280, 720], sortingOrder=20),
    ], [
        obj("Dialog", [
            rect((0.5, 0), (0, 150), (640, 110), pivot=(0.5, 0)), image([0.08, 0.1, 0.14, 0.88], raycast=False),
            comp("Animation", playAutomatically=False,
                 clips=[scale_clip("DialogAnimShow", 0, 1, 0.35), scale_clip("DialogAnimHide", 1, 0, 0.35)]),
        ], [label("Line", "Thanks for stopping! Take me to the drop-off point, please.", 24)], scale=(0, 0, 0)),
    ])
    wait_bar = obj("WaitPanel", [rect((0.5, 1), (0, -240), (420, 36)), image([0.1, 0.1, 0.1, 0.75], raycast=False)], [
        obj("Bar", [rect((0, 0.5), (0, 0), (420, 36), pivot=(0, 0.5)), image([1.0, 0.8, 0.1, 1], raycast=False)]),
        label("Caption", "Waiting for the passenger", 20),
    ], active=False)
    handler = comp("PickPassengerHandler",
                   stopImageObj=f"{base}/WaitCanvas/WaitPanel/Bar", parkingStop=f"{base}/WaitCanvas/WaitPanel",
                   HelpMenu=f"{base}/DialogCanvas/Dialog", MainCamera=RIG, PickCamera=f"{base}/Boarding/PickCamera",
                   RickShawPickPosition=f"{place_path}/ParkSpot", gController=CONTROLLER,
                   Destination=f"{base}/Destination", MarkerArr=f"{place_path}/Markers",
                   Passenger=f"{base}/Boarding/Passenger")
    # The place itself goes when the wait completes; the boarding scene lives beside it.
    pickup_place = obj("PickupPlace", [comp("BoxCollider", isTrigger=True, size=TRIGGER, center=[0, 2.0, 0]), handler],
                       [markers, obj("ParkSpot"), map_icon(base)], pos=pos, rot=rot)
    boarding = obj("Boarding", children=[passenger, camera], pos=pos, rot=rot)
    route = route_points(task, 0, to_pickup) + route_points(task, to_pickup, to_pickup + to_drop)
    return [
        pickup_place,
        boarding,
        drop_off(task, f"{base}/Destination", drop, drop_yaw, origin, origin_yaw),
        obj("WaitCanvas", [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                           comp("Canvas", referenceResolution=[1280, 720], sortingOrder=15)], [wait_bar]),
        dialog_canvas,
        route_object(route, origin, origin_yaw),
        # Hidden: only the copies the places make are shown.
        obj("MarkerTemplates", children=[marker_template()], active=False),
    ]


# Task 15's electric fence beside the track, before the pickup: touching it ends the task 1.5 s
# later with the failure panel, without the level controller.
FENCE_TASK, FENCE_AT, FENCE_SIDE, FENCE_LENGTH = 15, 25, 14.0, 20.0
FENCE_WIRE = {"name": "FenceWire", "color": [0.95, 0.8, 0.1, 1]}


def electric_fence(task, origin, origin_yaw):
    (x, y, z), yaw = along(task, FENCE_AT)
    a = math.radians(yaw)
    # To the left of the direction of travel, running along the track.
    pos, rot = local((x - FENCE_SIDE * math.cos(a), y, z + FENCE_SIDE * math.sin(a)), yaw, origin, origin_yaw)
    half = FENCE_LENGTH / 2
    posts = [cylinder(f"Post{i}", 0.12, 1.7, (0, 0.85, -half + i * FENCE_LENGTH / 4), "SignPost") for i in range(5)]
    wires = [box(f"Wire{k}", (0.05, 0.05, FENCE_LENGTH), (0, h, 0), FENCE_WIRE) for k, h in enumerate((0.6, 1.1, 1.55))]
    return obj("ElectricFence", [
        comp("BoxCollider", size=[0.5, 1.7, FENCE_LENGTH], center=[0, 0.85, 0]),
        comp("GameFail", GameFailed="/Canvas/GameOverPanel"),
    ], posts + wires, pos=pos, rot=rot)


def ai_vehicle(name, colour, tag, components, body_tag="Untagged"):
    """A truck of the first showroom kind driven by the car AI: no cargo, no driving panel, its
    own colour and tags."""
    v = copy.deepcopy(vehicle_prefab(name, name, colour, *VEHICLES[0][2:]))  # its own body material
    v["name"] = name
    v["tag"] = tag
    v["components"] = [c for c in v["components"] if c["type"] in ("Rigidbody", "VehicleController", "BoxCollider")]
    v["components"] += components
    kids = [c for c in v["children"] if c["name"] != "Cargo"]
    for c in kids:
        if c["name"] == "Body":
            c["tag"] = body_tag
    v["children"] = kids
    return v


def race_task(task, origin, origin_yaw):
    base = f"/Tasks/Task{task}"
    finish, finish_yaw = along(task, RACE_LENGTH)
    route = route_points(task, 0, RACE_LENGTH)
    pos, rot = local(finish, finish_yaw, origin, origin_yaw)
    line = obj("FinishLine", [comp("BoxCollider", isTrigger=True, size=[16, 6, 3], center=[0, 3, 0]), comp("LevControllerT")], [
        cylinder("PostL", 0.35, 6, (-7.5, 3, 0), "CheckpointPost"),
        cylinder("PostR", 0.35, 6, (7.5, 3, 0), "CheckpointPost"),
        box("Banner", (15.6, 1.0, 0.2), (0, 5.6, 0), FINISH_LOOK),
        box("Stripe", (15, 0.04, 1.2), (0, 0.03, 0), FINISH_LOOK),
    ], pos=pos, rot=rot)
    # The rival starts beside the player's start, a little behind, and keeps to the road.
    rival = ai_vehicle("Rival", RIVAL_COLOUR, "RacerCollider", [
        comp("CarAIControl", maxSpeed=RIVAL_SPEED, stopDistance=4, routeRadius=8,
             route=[f"{base}/Route/P{i}" for i in range(len(route))], target=f"{base}/FinishLine"),
    ], body_tag="RacerCollider")
    placed = dict(rival)
    placed["transform"] = {"position": vec(-5, 0, -6)}
    return [comp("RaceLevController")], [line, placed, route_object(route, origin, origin_yaw)]


def police_task(task, origin, origin_yaw):
    police = ai_vehicle("PoliceCar", POLICE_COLOUR, "Police", [
        comp("CarAIControl", maxSpeed=POLICE_SPEED, stopDistance=2),
        comp("PoliceFollowScript", jeep="/Vehicles", CarAiScript=".", PoliceCar="."),
        comp("PoliceSuccess"),
    ])
    police["children"].append(obj("Lightbar", [], [
        box("Red", (0.6, 0.2, 0.4), (-0.35, 0, 0), {"name": "PoliceRed", "color": [0.95, 0.1, 0.1, 1]}),
        box("Blue", (0.6, 0.2, 0.4), (0.35, 0, 0), {"name": "PoliceBlue", "color": [0.1, 0.3, 0.95, 1]}),
    ], pos=(0, 2.45, 1.2)))
    police["transform"] = {"position": vec(0, 0, -POLICE_BEHIND)}
    reset_at, _ = along(task, -POLICE_BEHIND)
    return [police, obj("PoliceResetPoint", pos=local(reset_at, 0, origin, origin_yaw)[0], tag="PoliceResetPoint"),
            police_jeep(task, origin, origin_yaw)]


JEEP_BEHIND, JEEP_SPEED = 90, 6.0


def police_jeep(task, origin, origin_yaw):
    """A second, slower police car further back that closes in on a straight line, over whatever
    lies between (PoliceCarNavMesh); its trigger reaching the player's vehicle ends the task."""
    at, yaw = along(task, -JEEP_BEHIND)
    pos, rot = local(at, yaw, origin, origin_yaw)
    body = {"name": "PoliceJeepBody", "color": POLICE_COLOUR}
    return obj("PoliceJeep", [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("BoxCollider", isTrigger=True, size=[2.6, 2.4, 5.0], center=[0, 1.2, 0]),
        comp("NavMeshAgent", speed=JEEP_SPEED),
        comp("PoliceCarNavMesh", jeep="/Vehicles", Agent=".", speed=JEEP_SPEED),
    ], [
        box("Chassis", (2.0, 0.9, 4.2), (0, 0.95, 0), body),
        box("Cabin", (1.9, 0.8, 2.0), (0, 1.8, -0.3), body),
        box("Red", (0.6, 0.2, 0.4), (-0.35, 2.3, 0), {"name": "PoliceRed", "color": [0.95, 0.1, 0.1, 1]}),
        box("Blue", (0.6, 0.2, 0.4), (0.35, 2.3, 0), {"name": "PoliceBlue", "color": [0.1, 0.3, 0.95, 1]}),
    ] + [cylinder(f"Tyre{k}", 0.9, 0.4, (x, 0.45, z), "Tyre", rot=(0, 0, 90))
         for k, (x, z) in enumerate(((-1, 1.4), (1, 1.4), (-1, -1.4), (1, -1.4)))], pos=pos, rot=rot)


TRAFFIC_TASK = 16
# Traffic on the task's loop road, going its way ahead of the player: (metres ahead of the start, speed).
TRAFFIC = [(60, 14.0), (700, 10.0)]
TRAFFIC_COLOURS = [[0.95, 0.85, 0.2, 1], [0.85, 0.45, 0.1, 1]]
PLAYER_VEHICLES = ["PlainTruck", "CrateTruck", "FlatbedTruck", "TipperTruck"]


def traffic_task(task, origin, origin_yaw):
    """Traffic trucks tagged "TrafficCar" driving round the task's loop for good; the root's check
    arms the player's vehicles against touching them."""
    road, s0, direction = route_start(task)
    base = f"/Tasks/Task{task}"
    n = int(road.length // ROUTE_STEP)
    loop = [along(task, ROUTE_STEP * (i + 1))[0] for i in range(n)]
    cars = []
    for k, (ahead, speed) in enumerate(TRAFFIC):
        first = int(ahead // ROUTE_STEP)  # the first loop point past the car
        order = list(range(first, n)) + list(range(0, first))
        car = ai_vehicle(f"Traffic{k}", TRAFFIC_COLOURS[k], "TrafficCar", [
            comp("CarAIControl", maxSpeed=speed, stopDistance=3, routeRadius=8, loop=True,
                 route=[f"{base}/TrafficRoute/P{i}" for i in order]),
        ], body_tag="TrafficCar")
        at, yaw = along(task, ahead)
        p, r = local(at, yaw, origin, origin_yaw)
        car["transform"] = {"position": vec(*p), "rotation": vec(*r)}
        cars.append(car)
    check = comp("TrafficEnablingCheck", **{f"Jeep{i + 1}": f"/Vehicles/{v}" for i, v in enumerate(PLAYER_VEHICLES)})
    route = obj("TrafficRoute", children=[obj(f"P{i}", pos=local(p, 0, origin, origin_yaw)[0]) for i, p in enumerate(loop)])
    return [check], cars + [route]


INTRO_TASK = 3


def intro_task(task, origin, origin_yaw):
    """Task 3's opening: for 10 s its own camera watches two trucks squaring up on the track
    while the checkpoints and the driving panel wait hidden; at 6 s one of them drives off."""
    base = f"/Tasks/Task{task}"
    ahead, yaw = along(task, 45)
    pos, rot = local(ahead, yaw, origin, origin_yaw)

    def truck(name, colour, at, heading, extra=None):
        body = {"name": f"IntroBody{name}", "color": colour}
        return obj(name, extra or [], [
            box("Chassis", (2.0, 0.4, 4.4), (0, 0.75, 0), "Chassis"),
            box("Cabin", (2.2, 1.3, 1.9), (0, 1.6, 1.2), body),
            box("Bed", (2.1, 0.5, 2.3), (0, 1.2, -1.0), body),
        ] + [obj(f"Wheel{k}", pos=(x, 0.48, z), children=[
                 cylinder("Tyre", 0.95, 0.42, (0, 0, 0), "Tyre", rot=(0, 0, 90)),
                 box("Hubcap", (0.44, 0.5, 0.12), (0, 0, 0), "Rim"),
             ]) for k, (x, z) in enumerate(((-1, 1.4), (1, 1.4), (-1, -1.4), (1, -1.4)))], pos=at, rot=(0, heading, 0))

    staged = obj("Staged", children=[
        # RotationScript spins the runaway's wheels about their axles.
        truck("Runaway", [0.8, 0.1, 0.1, 1], (-3, 0, 0), 0, [
            comp("MoveScript"), comp("RotationScript", Wheels=[f"{base}/Intro/Staged/Runaway/Wheel{k}" for k in range(4)])]),
        truck("Challenger", [0.1, 0.1, 0.1, 1], (3, 0, 6), 200),
    ], active=False)
    cam_at = (14.0, 6.0, -10.0)
    look_yaw = math.degrees(math.atan2(-cam_at[0], -cam_at[2]))
    look_pitch = math.degrees(math.atan2(cam_at[1] - 1, math.hypot(cam_at[0], cam_at[2])))
    camera = obj("IntroCam", [comp("Camera", fieldOfView=50, depth=2, farClipPlane=900, backgroundColor=[0.55, 0.7, 0.88, 1])],
                 pos=cam_at, rot=(look_pitch, look_yaw, 0), active=False)
    intro = comp("InitialObjectOfLev3", InitialCam=f"{base}/Intro/IntroCam",
                 ObjectsToHideFirst=[f"{base}/Checkpoints", "/Canvas/GameDriveControlls"],
                 FightingObjects=f"{base}/Intro/Staged", MoveScript=f"{base}/Intro/Staged/Runaway")
    return [obj("Intro", [intro], [camera, staged], pos=pos, rot=rot)]


def task_extras(task, origin, origin_yaw):
    """The components of a task's root and the children added beside its target chains."""
    if task in PASSENGER_TASKS:
        extras = passenger_task(task, origin, origin_yaw)
        if task == FENCE_TASK:
            extras.append(electric_fence(task, origin, origin_yaw))
        return [], extras
    if task == RACE_TASK:
        return race_task(task, origin, origin_yaw)
    if task == POLICE_TASK:
        return [], police_task(task, origin, origin_yaw)
    if task == TRAFFIC_TASK:
        return traffic_task(task, origin, origin_yaw)
    if task == INTRO_TASK:
        return [], intro_task(task, origin, origin_yaw)
    if task == farm.FARM_TASK:
        return [comp("InitialObjectOfLev5")], farm.farm_objects(origin, origin_yaw)
    return [], []
