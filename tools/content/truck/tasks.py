"""The gameplay scene's tasks: one record per task, its route along a road, and the mission
objects (checkpoints, objects to collect, photo points) written from that route. How to author a
task: docs/content.md, "Authoring a task"."""
import math

from scenelib import obj, comp, place, vec
from scenelib.ui import stretch, image
from .looks import material, mesh, box, cylinder
from .names import CONTROLLER, RIG, HUD, TIMER
from .worlds import (HILLY_ROADS, OFFROAD_ROADS, HILLY_TREES, HILLY_HOMES, OFFROAD_ROCKS, OFFROAD_ORIGIN,
                     OBSTACLE_GAP, RAMPS, ROADS, dist_to_polyline, ramp_pose)

# One record per task. Flags: C checkpoint HUD, O object HUD, P photo HUD.

TASKS = [
    # (flags, off-road, help line, objective)
    ("C", False, "Follow the arrows through the checkpoints", "Drive through every checkpoint on the hill road before the timer runs out."),
    ("O", False, "Collect the crates along the road", "Pick up every crate that fell off the delivery truck."),
    ("P", False, "Stop at the camera signs and take a photo", "Photograph the three landmarks of the valley."),
    ("C", True, "Stay on the dirt track", "Finish the off-road checkpoint run without leaving the track."),
    ("O", True, "Collect the fuel cans", "Gather the fuel cans scattered around the off-road track."),
    ("CP", False, "Walk to a farm vehicle and get in; swap any time",
     "Get in a farm vehicle, pass every checkpoint and photograph the old farmhouse."),
    ("", False, "Pick up the passenger at the bus stop", "Wait at the pickup place, then drive the passenger to the village."),
    ("OP", True, "Collect the boxes and photograph the ramp", "Collect the lost boxes and take a photo at the big ramp."),
    ("C", True, "Mind the bumps between the checkpoints", "Drive through the checkpoints over the rough ground."),
    ("", True, "Beat the rival truck to the finish line", "Race the rival around the off-road track and cross the line first."),
    ("O", False, "Collect the sacks before the shop closes", "Collect every sack of flour along the loop road."),
    ("P", True, "Photograph the rock formations", "Drive to the rock formations and photograph each one."),
    ("C", False, "Keep away from the police car", "The police are after you: reach the garage without being caught."),
    ("CO", True, "Checkpoints and crates on the track", "Clear the checkpoints and collect the crates on the way."),
    ("P", False, "Take photos of the houses", "Photograph the houses for the estate agent."),
    ("", True, "Carry the passenger across the track", "Pick up the passenger and drop them at the far camp."),
    ("C", False, "A fast lap of the hills", "Drive through every checkpoint of the long hill loop."),
    ("COP", True, "Checkpoints, objects and photos", "The grand tour: checkpoints, lost objects and photographs."),
    ("O", False, "Collect the barrels around the village", "Collect all the barrels before the timer runs out."),
    ("C", True, "The final race through the checkpoints", "The championship: beat the clock through the off-road checkpoints."),
]


# Where each task starts and what it asks: (road, metres along it, direction of travel, legs).
# A leg is (kind, gap): a target of that kind ("C" checkpoint, "O" object, "P" photo point) the
# gap's metres further along the road than the one before (or the start). Kinds follow each other
# in chains: a task's checkpoints, then its objects, then its photo points, each chain handing
# over to the next; photo points come last because they do not restart the timer. Tasks without
# legs get their mission objects from other kinds (passenger, race, police).
C5 = [("C", 45), ("C", 55), ("C", 55), ("C", 55), ("C", 55)]
O5 = [("O", 40), ("O", 50), ("O", 50), ("O", 50), ("O", 50)]
TASK_ROUTES = {
    0: ("MainLoop", 100, 1, C5),
    1: ("CrossRoad", 40, 1, O5),
    2: ("NorthRoad", 40, 1, [("P", 60), ("P", 90), ("P", 90)]),
    3: ("TrackLoop", 200, 1, C5),
    4: ("Shortcut", 20, 1, O5),
    5: ("MainLoop", None, 1, [("C", 45), ("C", 55), ("C", 55), ("C", 55), ("P", 60)]),
    6: ("CrossRoad", 300, -1, []),
    7: ("TrackLoop", 640, 1, [("O", 40), ("O", 50), ("O", 50), ("O", 50), ("P", 60), ("P", 120)]),
    8: ("TrackLoop", 1060, 1, C5),
    9: ("TrackLoop", 900, 1, []),
    10: ("MainLoop", 400, 1, O5),
    11: ("Shortcut", 300, -1, [("P", 60), ("P", 90), ("P", 90)]),
    12: ("NorthRoad", 300, 1, [("C", 80), ("C", 90)]),
    13: ("TrackLoop", 250, 1, [("C", 45), ("C", 55), ("C", 55), ("O", 50), ("O", 50), ("O", 50)]),
    14: ("CrossRoad", 340, -1, [("P", 53), ("P", 84), ("P", 83)]),  # past the houses of the crossroads
    15: ("Shortcut", 150, 1, []),
    16: ("MainLoop", 1000, 1, C5 + [("C", 55)]),
    17: ("TrackLoop", 175, 1, [("C", 40), ("C", 50), ("C", 50), ("O", 45), ("O", 45), ("O", 45), ("P", 55), ("P", 55)]),
    18: ("NorthRoad", 420, -1, O5),
    19: ("Shortcut", 10, 1, C5 + [("C", 40)]),
}


# Timer budgets, in the timer's units of 1/60 s: enough to reach the next target at a steady
# 6 m/s plus ten seconds to get going (and three for each photo's slow-motion stop), so a driver
# who keeps moving finishes with time to spare, the hurry warning (at 11 s left) comes late in a
# leg, and one who waits runs out. The last checkpoint restarts the timer once more; that budget
# only has to outlast the complete panel.
TIME_UNITS = 60


def leg_budget(metres, photos=0):
    seconds = 10 + metres / 6 + 3 * photos
    return int(math.ceil(seconds * TIME_UNITS / 30) * 30)


FINAL_CHECKPOINT_TIME = 18000
TRIGGER_HALF = 4.5  # half the side of every target's trigger box, more than the autopilot's 4 m arrive radius

# How an object task's objects look: (mesh kind, size, material).
OBJECT_LOOKS = {
    1: ("box", (1.3, 1.3, 1.3), "Crate"),
    4: ("cylinder", (0.9, 1.3, 0.9), "FuelCan"),
    7: ("box", (1.3, 1.0, 1.5), "Crate"),
    10: ("box", (1.4, 0.7, 0.9), "Sack"),
    13: ("box", (1.3, 1.3, 1.3), "Crate"),
    17: ("cylinder", (1.0, 1.4, 1.0), "Barrel"),
    18: ("cylinder", (1.0, 1.4, 1.0), "Barrel"),
}

CHAIN = {
    # kind: (handler object, target name, HUD counter)
    "C": ("Checkpoints", "Checkpoint", f"{HUD}/CheckpointCounter"),
    "O": ("Objects", "Object", f"{HUD}/ObjectCounter"),
    "P": ("Photos", "PhotoPoint", f"{HUD}/PhotoCounter"),
}


def to_local(point, yaw, origin, origin_yaw):
    """A scene-space point and heading in the frame of an object at `origin` turned by `origin_yaw`."""
    a = math.radians(origin_yaw)
    dx, dy, dz = point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]
    return (dx * math.cos(a) - dz * math.sin(a), dy, dx * math.sin(a) + dz * math.cos(a)), (yaw - origin_yaw) % 360


def task_targets(task):
    """The task's targets in chain order: (kind, scene-space position, heading, metres from the one before)."""
    road, s0, direction = route_start(task)
    legs = TASK_ROUTES[task][3]
    out, s = [], s0
    for kind, gap in legs:
        s += direction * gap
        p, yaw = road.world_point(s, direction)
        out.append((kind, p, yaw, gap))
    kinds = "".join(k for k, _, _, _ in out)
    if kinds != "".join(sorted(kinds, key="COP".index)):
        raise ValueError(f"task {task}: chains must run checkpoints, then objects, then photos")
    return out


# The targets are prefabs (content/prefabs/missions/): the marker, the trigger volume and the
# target component with its defaults; the scene's placement sets what names other objects.
TRIGGER = [2 * TRIGGER_HALF, 5, 2 * TRIGGER_HALF]
CHECKPOINT_PREFAB = "prefabs/missions/Checkpoint.json"
COLLECTABLE_PREFAB = "prefabs/missions/Collectable.json"
PHOTO_POINT_PREFAB = "prefabs/missions/PhotoPoint.json"


def checkpoint_prefab():
    # The root stands 2 m up, in the middle of its ring; the ring's renderer is the one the
    # checkpoint switches off when it is taken.
    return obj("Checkpoint", [
        mesh("cylinder", (9, 4, 9), "Checkpoint"),
        comp("BoxCollider", isTrigger=True, size=TRIGGER, center=[0, 0.5, 0]),
        comp("CheckPointController"),
    ], [
        cylinder("PostL", 0.35, 5.5, (-5.6, 0.75, 0), "CheckpointPost"),
        cylinder("PostR", 0.35, 5.5, (5.6, 0.75, 0), "CheckpointPost"),
        box("Banner", (11.6, 0.8, 0.2), (0, 3.1, 0), "CheckpointBanner"),
    ])


def collectable_prefab():
    # The root floats 0.8 m up; the item spins above a glow on the ground.
    return obj("Collectable", [
        comp("BoxCollider", isTrigger=True, size=TRIGGER, center=[0, 1.7, 0]),
        comp("ObjectController"),
    ], [
        obj("Item", [mesh("box", (1.3, 1.3, 1.3), "Crate"), comp("TyreSpin", y=1, speed=90)]),
        obj("Glow", [mesh("cylinder", (4, 0.04, 4), "ObjectGlow")], pos=(0, -0.78, 0)),
    ])


PHOTO_CAMERA_AT = (14, 5, 9)  # beside the road and ahead of the point, in the point's own frame


def photo_point_prefab():
    cx, cy, cz = PHOTO_CAMERA_AT
    look_yaw = math.degrees(math.atan2(-cx, -cz))
    look_pitch = math.degrees(math.atan2(cy, math.hypot(cx, cz)))
    # Hidden until the point shows it: its first frame is when it takes the picture.
    camera = obj("PhotoCamera", [
        comp("Camera", fieldOfView=40, depth=1, farClipPlane=900, backgroundColor=[0.55, 0.7, 0.88, 1]),
        comp("photoCameraHandle", flash="./FlashCanvas/Flash"),
    ], [
        obj("FlashCanvas", [stretch(), comp("Canvas", referenceResolution=[1280, 720], sortingOrder=40)], [
            obj("Flash", [stretch(), image([1, 1, 1, 0.85], raycast=False), comp("destroyAfter", destroyTime=0.12)], active=False),
        ]),
    ], pos=PHOTO_CAMERA_AT, rot=(look_pitch, look_yaw, 0), active=False)
    return obj("PhotoPoint", [
        mesh("cylinder", (8, 0.06, 8), "PhotoSpot"),
        comp("BoxCollider", isTrigger=True, size=TRIGGER, center=[0, 2.4, 0]),
        comp("PhotoController", PCH="./PhotoCamera", camera="./PhotoCamera"),
    ], [
        obj("Sign", pos=(6.5, 0, 0), children=[
            cylinder("Post", 0.15, 2.4, (0, 1.2, 0), "SignPost"),
            box("Board", (1.2, 0.8, 0.08), (0, 2.5, 0), "Sign"),
            box("Lens", (0.4, 0.4, 0.1), (0, 2.5, -0.06), "SignPost"),
        ]),
        camera,
    ])


def mission_objects(task, origin, origin_yaw):
    """The handlers and targets under a task root at `origin`: one handler per kind, its targets
    as its children in chain order; each target names its successor, the last one reports the
    task complete, and checkpoints and objects restart the HUD timer with the budget of the leg
    ahead. Only the first chain's handler shows a target at start; the others wait hidden until
    the chain before them hands over."""
    targets = task_targets(task)
    if not targets:
        return []
    base = f"/Tasks/Task{task}"
    count = {}
    paths = []
    for kind, _, _, _ in targets:
        count[kind] = count.get(kind, 0) + 1
        handler, prefix, _ = CHAIN[kind]
        paths.append(f"{base}/{handler}/{prefix}{count[kind]}")
    handlers = {}
    first = targets[0][0]
    for i, (kind, point, yaw, _) in enumerate(targets):
        last = i == len(targets) - 1
        following = paths[i + 1] if not last else None
        # What is left to drive until the timer is next restarted (a photo chain does not restart it).
        ahead, photos = 0.0, 0
        for k2, _, _, gap in targets[i + 1:]:
            ahead += gap
            photos += k2 == "P"
            if k2 != "P":
                break
        handler, prefix, _ = CHAIN[kind]
        owner = f"{base}/{handler}"
        name = paths[i].rsplit("/", 1)[1]
        if kind == "C":
            overrides = {"": {"components": {"CheckPointController": {
                "NextCheckPoint": following, "NextCPTime": FINAL_CHECKPOINT_TIME if last else leg_budget(ahead, photos),
                "isFinal": last, "CPH": owner, "gameplay": CONTROLLER, "ChTimer": TIMER}}}}
            prefab, lift = CHECKPOINT_PREFAB, 2.0
        elif kind == "O":
            overrides = {"": {"components": {"ObjectController": {
                "NextObject": following, "TruckGamePlayHandler": CONTROLLER, "isFinalObj": last, "objHandler": owner,
                "ObjectTimer": TIMER, "NextCPTime": 0 if last else leg_budget(ahead, photos)}}}}
            look_kind, size, mat = OBJECT_LOOKS[task]
            overrides["Item"] = {"components": {"MeshRenderer": {"mesh": {"kind": look_kind, "size": vec(*size)},
                                                                 "material": material(mat)}}}
            prefab, lift = COLLECTABLE_PREFAB, 0.8
        else:
            overrides = {
                "": {"components": {"PhotoController": {
                    "MainCamera": RIG, "NextPhoto": following, "isFinal": last, "PH": owner, "gameplay": CONTROLLER}}},
                "PhotoCamera": {"components": {"photoCameraHandle": {"gameplay": CONTROLLER}}},
            }
            prefab, lift = PHOTO_POINT_PREFAB, 0.0
        local, local_yaw = to_local((point[0], point[1] + lift, point[2]), yaw, origin, origin_yaw)
        # Only the very first target starts shown, as its handler will leave it; the others wait
        # for their predecessor.
        target = place(prefab, name, pos=local, rot=(0, local_yaw, 0), active=i == 0, overrides=overrides)
        handlers.setdefault(kind, []).append((paths[i], target))

    out = []
    for kind in "COP":
        if kind not in handlers:
            continue
        handler, _, counter = CHAIN[kind]
        chain = [p for p, _ in handlers[kind]] if kind == first else []
        if kind == "C":
            # The level controller shows the counter from the task's record; nothing else would
            # show the timer of a checkpoint chain, so the handler's panel is the timer display.
            c = comp("CheckPointHander", CheckPoints=chain, CheckPointTarget=TIMER, TargetText=f"{counter}/CountText")
        elif kind == "O":
            c = comp("ObjectsHander", Objects=chain, ObjectTimer=TIMER, ObjectTarget=counter, TargetText=f"{counter}/CountText")
        else:
            c = comp("PhotosHander", Photos=chain, PhotoTarget=counter, TargetText=f"{counter}/CountText")
        out.append(obj(handler, [c], [t for _, t in handlers[kind]]))
    return out


def check_routes():
    """Trees, houses and rocks stand off every road, and every task's route keeps clear of them and
    of the ramps: each straight line the autopilot drives, from the start to the first target and
    on from target to target."""
    hilly, offroad = [p for _, p in HILLY_ROADS], [p for _, p in OFFROAD_ROADS]
    for roads, spots in ((hilly, [(x, z) for x, z in HILLY_TREES] + [(x, z) for x, z, _ in all_homes()]),
                         (offroad, [(x, z) for x, z, _ in all_rocks()])):
        for x, z in spots:
            d = min(dist_to_polyline(x, z, r) for r in roads)
            if d < OBSTACLE_GAP:
                raise ValueError(f"the obstacle at ({x}, {z}) stands {d:.1f} m from a road")
    for task in TASK_ROUTES:
        road, s0, direction = route_start(task)
        start, _ = road.world_point(s0, direction)
        points = [start] + [p for _, p, _, _ in task_targets(task)]
        if road.world == "hilly":
            obstacles = [(x, z, 4) for x, z in HILLY_TREES] + [(x, z, 6) for x, z, _ in all_homes()]
        else:
            ox, _, oz = OFFROAD_ORIGIN
            obstacles = [(x + ox, z + oz, s) for x, z, s in all_rocks()]
            for frac, length, pitch in RAMPS:
                (x, _, z), _ = ramp_pose(frac, length, pitch)
                obstacles.append((x + ox, z + oz, 6))
        for a, b in zip(points, points[1:]):
            for x, z, r in obstacles:
                d = dist_to_polyline(x, z, [(a[0], a[2]), (b[0], b[2])])
                if d < r + 4:
                    raise ValueError(f"task {task}: the leg from ({a[0]:.0f}, {a[2]:.0f}) to ({b[0]:.0f}, {b[2]:.0f}) "
                                     f"passes {d:.1f} m from an obstacle at ({x:.0f}, {z:.0f})")


def route_start(task):
    road, s0, direction, legs = TASK_ROUTES[task]
    if s0 is None:
        # Task 5 ends with a photo of the farmhouse by the loop road: work back from there.
        s0 = ROADS[road].nearest(230, 100) - direction * sum(g for _, g in legs)
    return ROADS[road], s0, direction


# What a photo tour photographs: a house or a group of rocks beside each of its photo points,
# on the side away from the photo camera, so the picture of the vehicle has it behind. A point
# with a house of the scene within LANDMARK_NEAR metres needs none.
PHOTO_LANDMARKS = {11: "rocks", 14: "house"}
LANDMARK_SIDE = 20.0
LANDMARK_NEAR = 35.0


def landmark_spots(task):
    """Scene-space spots beside a task's photo points, and the heading of the road there."""
    spots = []
    for kind, (x, _, z), yaw, _ in task_targets(task):
        if kind == "P":
            a = math.radians(yaw)
            spots.append((x - LANDMARK_SIDE * math.cos(a), z + LANDMARK_SIDE * math.sin(a), yaw))
    return spots


def all_homes():
    homes = list(HILLY_HOMES)
    for task, what in PHOTO_LANDMARKS.items():
        if what == "house":
            for x, z, yaw in landmark_spots(task):
                if min(math.hypot(x - hx, z - hz) for hx, hz, _ in homes) > LANDMARK_NEAR:
                    homes.append((round(x, 1), round(z, 1), round(yaw + 90) % 360))
    return homes


def all_rocks():
    rocks = list(OFFROAD_ROCKS)
    ox, _, oz = OFFROAD_ORIGIN
    for task, what in PHOTO_LANDMARKS.items():
        if what == "rocks":
            for x, z, yaw in landmark_spots(task):
                a = math.radians(yaw)
                for along_m, size in ((-3, 4), (2, 6), (6, 3)):
                    rocks.append((round(x - ox + along_m * math.sin(a), 1), round(z - oz + along_m * math.cos(a), 1), size))
    return rocks


def task_starts():
    starts = []
    for i in range(len(TASKS)):
        road, s0, direction = route_start(i)
        starts.append(road.world_point(s0, direction))
    return starts


