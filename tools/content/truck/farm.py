"""Task 5's farmyard: the driver starts on foot beside three parked work vehicles (a tractor with
its trolley, a harvester and a tractor), walks to one with the on-screen joystick or the keys,
gets in and drives it through the task's checkpoints and photo point; getting out and into
another works at any time. The task's own targets come from truck/tasks.py like any task's.

What is placed under /Tasks/Task5:
    Farm/Vehicles/<kind>   the work vehicles, parked (controls off, tags "Parked" and "Parked
                           Collider"; the level controller's DrivenVehicle swaps them when the
                           driver gets in); first child GetOutPoint, where the driver steps out;
                           a driver figure seated in the cab, shown while driven; FuelConsumption
                           burning the kind's rate into its gauge
    Farm/Dude              the driver on foot: FarmerController, OnFootWalker, the on-foot camera
    Farm/WheatSeller       a figure walking the far verge, sent back to its start at the boundary
    Farm/Boundary          the "Boundry" trigger that sends it back
    FarmCanvas             the joystick, the get-in and get-out buttons, the kind icons and fuel gauges
"""
import copy
import math

from scenelib import obj, comp, vec, bind
from scenelib.ui import rect, stretch, image, label, button, WHITE
from .looks import mesh, box, cylinder, HUD_BG, GREEN, ORANGE, GOLD
from .names import CONTROLLER, RIG, DRIVE
from . import hud
from .tasks import route_start, to_local
from .vehicles import vehicle_prefab, wheel_centres, WHEEL_D, WHEEL_W
from models import trucks

FARM_TASK = 5
BASE = f"/Tasks/Task{FARM_TASK}"
FARM = f"{BASE}/Farm"
CANVAS = f"{BASE}/FarmCanvas"

# The work vehicles in the order FarmerController reads them (the position is the kind), each
# with: (name, icon caption, HUD colour, prefab arguments, fuel burn in litres a second, where it
# is parked as (metres back along the road from the task's start, metres to the right)).
# Burn rates: the harvester's thresher drum and wide header burn most, the tractor pulling its
# loaded trolley less, the bare tractor least; every tank holds 100 litres.
TANK = 100
KINDS = [
    ("TractorTrolley", "TROLLEY", [0.75, 0.15, 0.12, 1], (7.2, 1.6, True, 2100, 11, 3.8), 0.5, (12, 3.2)),
    ("Harvester", "HARVESTER", [0.2, 0.55, 0.22, 1], (6.2, 2.0, False, 2400, 12, 4.4), 0.8, (26, -3.2)),
    ("Tractor", "TRACTOR", [0.15, 0.35, 0.75, 1], (4.4, 1.6, False, 1500, 9, 3.2), 0.35, (40, 3.2)),
]
# What the kinds' FarmerController fields are called, in vehicle order.
ICON_FIELDS = ["TractorTralliIcon", "HarvestIcon", "TractorIcon"]
MAN_FIELDS = ["TractorTralliMan", "HarvestMan", "TractorMan"]
FUEL_FIELDS = ["TractorTralliFuel", "ThresherFuel", "TractorFuel"]

TRUCK_BAY_BACK = 56
DUDE_AT = (0, 8.5)          # back, right: on the verge, out of reach of every vehicle
SELLER_FROM, SELLER_TO, SELLER_SIDE = 50, 2, -9.0
BOUNDARY_BACK = 8
DUDE_LOOK = {"name": "FarmerShirt", "color": [0.85, 0.55, 0.15, 1]}
SELLER_LOOK = {"name": "SellerShirt", "color": [0.55, 0.35, 0.7, 1]}
DRIVER_LOOK = {"name": "FarmDriver", "color": [0.95, 0.8, 0.2, 1]}
STRAW = {"name": "Straw", "color": [0.9, 0.78, 0.35, 1]}


def road_spot(back, right):
    """Scene-space point `back` metres behind the task's start along its road and `right` metres to
    the right of it, and the heading of travel there."""
    road, s0, direction = route_start(FARM_TASK)
    (x, y, z), yaw = road.world_point(s0 - direction * back, direction)
    a = math.radians(yaw)
    return (x + right * math.cos(a), y, z - right * math.sin(a)), yaw


def farm_start():
    """Where the task's root stands: its start on the road, and the heading there."""
    return road_spot(0, 0)


def truck_bay():
    """Scene-space spot and heading where the chosen truck waits, parked behind the work vehicles
    (the task's start point)."""
    return road_spot(TRUCK_BAY_BACK, 0)


def _local(back, right, origin, origin_yaw, turn=0.0):
    p, yaw = road_spot(back, right)
    return to_local(p, (yaw + turn) % 360, origin, origin_yaw)


def figure(name, look, components=(), children=(), pos=None, rot=None, active=True):
    """A person: a body capsule with a head, feet at the object's origin."""
    kids = [obj("Body", [mesh("capsule", (0.6, 1.8, 0.6), look)], pos=(0, 0.9, 0)),
            box("Head", (0.42, 0.42, 0.42), (0, 1.95, 0), "Passenger")] + list(children)
    return obj(name, list(components), kids, pos=pos, rot=rot, active=active)


def _shapes(kind, length, cabin_h, colour):
    """What makes each kind look like itself, added to the truck shell it is built on."""
    half = length / 2
    paint = {"name": f"Farm{kind}", "color": colour}
    if kind == "TractorTrolley":
        # The trolley behind the cab, on its own axle, heaped with straw.
        return [
            box("Trolley", (2.4, 0.7, length - 2.6), (0, 1.75, -half + (length - 2.6) / 2), paint),
            box("StrawLoad", (2.1, 0.6, length - 3.0), (0, 2.35, -half + (length - 2.6) / 2), STRAW),
            cylinder("Exhaust", 0.14, 1.3, (0.7, 0.9 + cabin_h + 0.5, half - 0.5), "Chassis"),
        ]
    if kind == "Harvester":
        # The wide header with its reel in front, the grain tank on top and the unloading pipe.
        return [
            box("Header", (4.2, 0.7, 1.2), (0, 0.75, half + 0.55), paint),
            obj("Reel", [mesh("cylinder", (0.9, 4.0, 0.9), STRAW)], pos=(0, 1.3, half + 0.7), rot=(0, 0, 90)),
            box("GrainTank", (2.0, 1.1, 2.4), (0, 0.9 + cabin_h + 0.55, -half + 1.8), paint),
            obj("Pipe", [mesh("cylinder", (0.3, 3.2, 0.3), "Chassis")], pos=(-1.9, 0.9 + cabin_h + 0.6, -half + 1.6), rot=(0, 0, 70)),
        ]
    # The tractor: a long bonnet, big rear wheels over the rear axle and an exhaust stack.
    return [
        box("Bonnet", (1.3, 0.8, 1.6), (0, 1.3, half - 0.4), paint),
        cylinder("RearWheelL", 1.7, 0.5, (-1.25, 0.85, -half + 1.0), "Tyre", rot=(0, 0, 90)),
        cylinder("RearWheelR", 1.7, 0.5, (1.25, 0.85, -half + 1.0), "Tyre", rot=(0, 0, 90)),
        cylinder("Exhaust", 0.14, 1.4, (0.45, 2.3, half - 0.2), "Chassis"),
    ]


def _wire(vehicle, overrides):
    """Sets the fields a placement would override straight on the components of a built vehicle."""
    for c in vehicle["components"]:
        values = overrides.get(c["type"])
        if values:
            c.setdefault("fields", {}).update(values)


def _parked(o):
    """A vehicle out of play: the tags the targets look for are parked until the driver gets in."""
    if o.get("tag") == "Player":
        o["tag"] = "Parked"
    elif o.get("tag") == "Car Collider":
        o["tag"] = "Parked Collider"
    for c in o.get("children", []):
        _parked(c)


def work_vehicle_model(i):
    """Work vehicle `i`'s model: (file name under content/models/, its bytes, {wheel: centre})."""
    name, _, colour, (length, cabin_h, *_), _, _ = KINDS[i]
    return trucks.truck_model(name, colour, length, cabin_h, wheel_centres(length), WHEEL_D, WHEEL_W)


def work_vehicle(i, origin, origin_yaw):
    name, _, colour, args, burn, (back, right) = KINDS[i]
    length, cabin_h = args[0], args[1]
    v = copy.deepcopy(vehicle_prefab(10 + i, name, colour, *args, model=f"{name}.glb"))
    v["name"] = name
    pos, yaw = _local(back, right, origin, origin_yaw)
    v["transform"] = {"position": vec(*pos), "rotation": vec(0, yaw, 0)}
    wiring = hud.vehicle_overrides()[""]["components"]
    wiring = copy.deepcopy(wiring)
    wiring["VehicleController"]["canControl"] = False
    _wire(v, wiring)
    v["components"].append(comp("FuelConsumption", Gauge=f"{CANVAS}/{FUEL_FIELDS[i]}/Fill", Capacity=TANK, Fuel=TANK,
                                BurnPerSecond=burn))
    _parked(v)
    # The work vehicles carry no cargo: the first child is where the driver steps out, beside the cab door.
    kids = [k for k in v["children"] if k.get("name") != "Cargo"]
    kids.insert(0, obj("GetOutPoint", pos=(-2.4, 0, length / 2 - 1.2)))
    v["children"] = kids
    for k in kids:
        if k.get("name") == "Body":
            # The kind's own shapes ride with the body's visible shell (hidden with it in the cockpit view).
            shell = next((c for c in k.get("children", []) if c.get("name") == "Shell"), k)
            shell["children"] = shell.get("children", []) + _shapes(name, length, cabin_h, colour)
    # Seated high in an open cab: head and shoulders show over the roof, so the figure reads from the chase camera.
    kids.append(figure(MAN_FIELDS[i], DRIVER_LOOK, pos=(-0.45, 0.9 + cabin_h - 1.45, length / 2 - 1.2), active=False))
    return v


def dude(origin, origin_yaw):
    """The driver on foot, turned toward the first vehicle, with the camera that follows them."""
    back, right = DUDE_AT
    tb, tr = KINDS[0][5]
    pos, road_yaw = _local(back, right, origin, origin_yaw)
    face = math.degrees(math.atan2(tr - right, -(tb - back)))  # from the road's heading, clockwise
    path = f"{FARM}/Dude"
    farmer = comp(
        "FarmerController",
        vehicles=[f"{FARM}/Vehicles/{k[0]}" for k in KINDS],
        Maincamera=RIG, Dude=path, minDistanceFromVehicle=10,
        SelectButton=f"{CANVAS}/GetInButton", DisSelectButton=f"{CANVAS}/GetOutButton",
        GamePlayController=CONTROLLER, DriveController=DRIVE, JoyStick=f"{CANVAS}/JoyStick",
        **{f: f"{CANVAS}/{f}" for f in ICON_FIELDS + FUEL_FIELDS},
        **{f: f"{FARM}/Vehicles/{KINDS[i][0]}/{f}" for i, f in enumerate(MAN_FIELDS)},
    )
    walker = comp("OnFootWalker", Stick=f"{CANVAS}/JoyStick", ViewFrom=f"{path}/FootCamera", WalkSpeed=4)
    cam = obj("FootCamera", [
        comp("Camera", fieldOfView=55, farClipPlane=1200, backgroundColor=[0.55, 0.7, 0.88, 1]),
        comp("CameraOrbit", target=path, distance=7, maxDistance=14, minDistance=3, targetHeight=1.6),
        # The ears go with the walker: the driving camera's listener is hidden with it.
        comp("AudioListener"),
    ], pos=(0, 3.2, -6.5), rot=(14, 0, 0), tag="MainCamera")
    return figure("Dude", DUDE_LOOK, [farmer, walker], [cam], pos=pos, rot=(0, (road_yaw + face) % 360, 0))


def wheat_seller(origin, origin_yaw):
    """A man carrying wheat along the far verge: he walks toward the road's start, and the
    boundary he meets first puts him back where he set off."""
    start, yaw = _local(SELLER_FROM, SELLER_SIDE, origin, origin_yaw)
    goal, _ = road_spot(SELLER_TO, SELLER_SIDE)
    boundary, byaw = _local(BOUNDARY_BACK, SELLER_SIDE, origin, origin_yaw)
    seller = figure("WheatSeller", SELLER_LOOK, [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("BoxCollider", isTrigger=True, size=[0.8, 1.8, 0.8], center=[0, 0.9, 0]),
        comp("NavMeshAgent", speed=1.4, angularSpeed=360, destination=vec(*goal)),
        comp("SellWheatMan", initialPosition=f"{FARM}/SellerStart"),
    ], [box("WheatSack", (0.5, 0.7, 0.4), (0, 1.3, -0.35), STRAW)], pos=start, rot=(0, yaw, 0))
    return [
        obj("SellerStart", pos=start, rot=(0, yaw, 0)),
        seller,
        obj("Boundary", [comp("BoxCollider", size=[4, 3, 1], center=[0, 1.5, 0])], pos=boundary, rot=(0, byaw, 0),
            tag="Boundry"),
    ]


def farm_canvas():
    """The on-foot controls and the driven kind's icon and fuel gauge, over the driving HUD."""
    get_in = bind_farmer("VehicleSelection")
    get_out = bind_farmer("VehicleDisSelection")
    kids = [
        obj("JoyStick", [rect((0, 0), (40, 40), (220, 220)), image([0.1, 0.12, 0.16, 0.6]),
                         comp("OnFootJoystick", Knob=f"{CANVAS}/JoyStick/Knob")], [
            obj("Knob", [rect(size=(90, 90)), image([0.85, 0.88, 0.92, 0.85], raycast=False)]),
            label("Label", "WALK", 18, WHITE, r=rect((0.5, 1), (0, 16), (200, 24), pivot=(0.5, 0))),
        ]),
        button("GetInButton", rect((1, 0), (-40, 60), (200, 90)), "GET IN", get_in, GREEN, 30),
        # Above the boost pedal, clear of the counters on the right.
        button("GetOutButton", rect((1, 0), (-390, 150), (150, 70)), "GET OUT", get_out, ORANGE, 24),
    ]
    for i, (name, caption, colour, _, _, _) in enumerate(KINDS):
        kids.append(obj(ICON_FIELDS[i], [rect((0, 1), (24, -204), (100, 64)), image(colour, raycast=False)], [
            label("Label", caption, 15, WHITE),
        ], active=False))
        kids.append(obj(FUEL_FIELDS[i], [rect((0, 1), (134, -214), (250, 44)), image(HUD_BG, raycast=False)], [
            obj("Fill", [stretch(4), comp("Image", color=GOLD, raycastTarget=False, fillMethod="Horizontal")]),
            label("Label", "FUEL", 16, [0.1, 0.08, 0.02, 1]),
        ], active=False))
    # Under the main canvas, so its result and pause panels cover these controls.
    return obj("FarmCanvas", [stretch(), comp("Canvas", referenceResolution=[1280, 720], sortingOrder=-1)], kids)


def bind_farmer(method):
    return bind(f"{FARM}/Dude", "FarmerController", method)


def farm_objects(origin, origin_yaw):
    """The children of task 5's root beside its target chains."""
    farm = obj("Farm", children=[
        obj("Vehicles", children=[work_vehicle(i, origin, origin_yaw) for i in range(len(KINDS))]),
        dude(origin, origin_yaw),
    ] + wheat_seller(origin, origin_yaw))
    return [farm, farm_canvas()]

