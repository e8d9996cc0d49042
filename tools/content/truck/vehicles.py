"""The drivable vehicles and their cargo groups (content/prefabs/vehicles/, content/prefabs/cargo/).

Each vehicle root's origin is where the wheels touch the ground under the vehicle's weight, so a
vehicle placed on a road stays where it is put. Its first child is "Cargo" (the cargo groups, each
with its cargo items as children, as the level controller counts them), then "Body" (tag "Car
Collider", the colliders the targets react to) and "Wheels" (the wheel colliders WheelFL, WheelFR,
WheelRL, WheelRR, each with the wheel model that follows it).

What shows is the vehicle's glTF model (content/models/<Name>.glb, made by vehicle_model() from
tools/content/models): each of its nodes becomes an object drawing that node, so the paint shop's
body material, the wheel shop's hidden wheels and the wheel colliders' sync all work on objects."""
import math

from scenelib import obj, comp, place, r2, vec
from .looks import mesh, box, cylinder, material
from .lights import rear_lamps, rear_components
from models import trucks

# Cargo groups: (file, item kind, item count). The level controller counts a group's children.
CARGO = [
    ("Crates", "box", 4),
    ("Barrels", "cylinder", 3),
    ("Sacks", "sack", 5),
]


def cargo_prefab(name, kind, count):
    items = []
    for i in range(count):
        if kind == "box":
            col, row = i % 2, i // 2
            items.append(box(f"Crate{i}", (0.8, 0.8, 0.8), (-0.45 + 0.9 * col, 0.4, 0.5 - 0.95 * row), "Crate"))
        elif kind == "cylinder":
            items.append(cylinder(f"Barrel{i}", 0.7, 1.0, (-0.6 + 0.6 * i, 0.5, 0), "Barrel"))
        else:
            items.append(box(f"Sack{i}", (0.9, 0.35, 0.55), (-0.45 + 0.9 * (i % 2), 0.18 + 0.36 * (i // 2), 0.3 - 0.3 * (i % 3)), "Sack"))
    return obj(name, children=items)


# Vehicles in showroom order: (name, body colour, length, cabin height, has a load bed, mass in kg,
# chase-camera distance and height).
VEHICLES = [
    ("PlainTruck", [0.85, 0.2, 0.18, 1], 4.6, 1.3, False, 1400, 9, 3.0),
    ("CrateTruck", [0.2, 0.42, 0.75, 1], 5.6, 1.5, True, 1700, 10, 3.4),
    ("FlatbedTruck", [0.25, 0.6, 0.3, 1], 6.4, 1.5, True, 1900, 11, 3.7),
    ("TipperTruck", [0.92, 0.72, 0.15, 1], 6.0, 1.7, True, 2000, 11, 3.9),
]
WHEEL_D = 0.95
WHEEL_W = 0.42
WHEEL_X = 1.0
SUSPENSION = 0.4  # m, the springs' fully extended length
SAG = 0.12  # m the springs give under the vehicle's own weight
GRAVITY = 9.81
# Tyre grip (Bullet's friction slip): a steady turn lets go a little under one g, as a loaded truck's
# tyres do; and the share of the side forces' lever arm that rolls the body: enough for a visible lean
# and a load on the outer wheels (figures in docs/vehicle-tuning.md).
GRIP = 0.95
ROLL_INFLUENCE = 1.0


def axles(length):
    half = length / 2
    return half - 0.9, -half + 1.0


def wheel_centres(length):
    """Where each wheel's centre is at rest, above the vehicle's root: its model's wheel node."""
    axle_f, axle_r = axles(length)
    return {"WheelFL": (-WHEEL_X, WHEEL_D / 2, axle_f), "WheelFR": (WHEEL_X, WHEEL_D / 2, axle_f),
            "WheelRL": (-WHEEL_X, WHEEL_D / 2, axle_r), "WheelRR": (WHEEL_X, WHEEL_D / 2, axle_r)}


def vehicle_model(index):
    """Vehicle `index`'s model: (file name under content/models/, its bytes, {wheel: centre})."""
    name, colour, length, cabin_h = VEHICLES[index][:4]
    return trucks.truck_model(name, colour, length, cabin_h, wheel_centres(length), WHEEL_D, WHEEL_W)


def model_of(length, cabin_h, bed):
    """The model file of the showroom vehicle with these measures (the AI trucks reuse one)."""
    for name, _, l, c, b, *_ in VEHICLES:
        if (l, c, b) == (length, cabin_h, bed):
            return f"{name}.glb"
    raise ValueError(f"no vehicle model is {length} m long with a {cabin_h} m cabin")


def model_mesh(model, node, material):
    return comp("MeshRenderer", mesh={"kind": "model", "model": model, "node": node}, material=material)


def model_body(model, body_mat):
    """A vehicle model's body nodes as objects, each drawn in the game's material for it: the
    painted parts in `body_mat`, so the paint shop recolours them. Also for scenery trucks that
    want a vehicle's look without its physics."""
    materials = {"Body": body_mat, "Chassis": material("Chassis"), "Glass": material("WindowGlass"),
                 "Headlight": material("Headlight")}
    return [obj(node, [model_mesh(model, node, materials[role])]) for node, role in trucks.PARTS]


def wheel_hang_height():
    """Where a wheel collider hangs, above the vehicle's root: at rest the springs are SAG shorter
    than SUSPENSION and the tyre's bottom is at the root, so a vehicle placed on the ground stays put."""
    return WHEEL_D / 2 + SUSPENSION - SAG


def vehicle_physics(mass, length):
    """Rigidbody, wheel and drive numbers of a vehicle: springs stiff enough to give SAG under a
    quarter of the weight, damped at 40 % of critical; the centre of mass low and midway between
    the axles, so all four springs carry the same load."""
    axle_f, axle_r = axles(length)
    spring = mass * GRAVITY / (4 * SAG)
    damper = 0.4 * 2 * math.sqrt(spring * mass / 4)
    return {
        "centerOfMass": [0, 0.55, r2((axle_f + axle_r) / 2)],
        "spring": round(spring),
        "damper": round(damper),
        "motor": round(1.45 * mass),
    }


def headlight_beams(half):
    """A glowing strip of light on the road ahead of each headlight: planes 8 m long, tilted down
    from lamp height to the ground (blended, so they cast no shadow). The lamps' own spot lights
    carry the light further: the chase camera behind the cab sees the road only from about 20 m
    ahead, beyond the strips."""
    beams = []
    for side, x in (("L", -0.75), ("R", 0.75)):
        beams.append(obj(f"HeadlightBeam{side}", [mesh("plane", (1.6, 1, 8), "HeadlightBeam")],
                         pos=(x, 0.6, half + 4.2), rot=(6, 0, 0)))
        beams.append(obj(f"HeadlightSpot{side}",
                         [comp("Light", type="Spot", color=[1.0, 0.95, 0.8, 1], intensity=1.2, range=60, spotAngle=40)],
                         pos=(x, 0.9, half + 0.1), rot=(4, 0, 0)))
    return beams


def vehicle_prefab(index, name, colour, length, cabin_h, bed, mass, cam_distance, cam_height, model=None):
    body_mat = {"name": f"TruckBody{index}", "color": colour}
    model = model or model_of(length, cabin_h, bed)
    half = length / 2
    axle_f, axle_r = axles(length)
    phys = vehicle_physics(mass, length)
    bed_z = -0.6 if bed else -0.9
    groups = [place(f"prefabs/cargo/{n}.json", pos=(0, 1.35, bed_z), active=(k == 0)) for k, (n, _, _) in enumerate(CARGO)]
    hang = wheel_hang_height()
    wheels = []
    for wname, (x, y, z) in wheel_centres(length).items():
        collider = comp("WheelCollider", radius=WHEEL_D / 2, suspensionDistance=SUSPENSION, spring=phys["spring"],
                        damper=phys["damper"], frictionSlip=GRIP, rollInfluence=ROLL_INFLUENCE)
        # The model's wheel node: turned by the wheel's rpm and kept on its suspension by
        # WheelColliderSync; at rest it stands where the node does. Right-hand rims face out.
        side = wname[len("Wheel"):]
        turn = (0, 180, 0) if side.endswith("R") else None
        model_obj = obj("Model", [comp("WheelColliderSync", TyreWheelColliderObject="..")], pos=(0, y - hang, 0), children=[
            obj("Tyre", [model_mesh(model, "Tyre" + side, material("Tyre"))], rot=turn),
            obj("Rim", [model_mesh(model, "Rim" + side, material("Rim"))], rot=turn),
        ])
        wheels.append(obj(wname, [collider], [model_obj], pos=(x, hang, z)))
    body = model_body(model, body_mat) + headlight_beams(half)
    body += rear_lamps(half)
    # The body's colliders: the chassis with its bed, and the cabin. Targets react to this tag.
    body_colliders = [
        comp("BoxCollider", size=vec(2.2, 0.9, length), center=vec(0, 1.05, 0)),
        comp("BoxCollider", size=vec(2.2, cabin_h, 1.9), center=vec(0, 0.9 + cabin_h / 2, half - 1.05)),
    ]
    root = [
        comp("Rigidbody", mass=mass, centerOfMass=phys["centerOfMass"], angularDrag=0.1),
        # A sensor on the tagged vehicle itself, for the trigger volumes that ask for "Player" (the
        # pickup place, the finish line); it rides on the body and touches nothing.
        comp("BoxCollider", isTrigger=True, size=vec(2.4, cabin_h + 1.2, length + 0.2), center=vec(0, 0.6 + (cabin_h + 1.2) / 2, 0)),
        comp("VehicleController", maxMotorTorque=phys["motor"], topSpeed=25),
        comp("VehicleCameraConfig", distance=cam_distance, height=cam_height),
        comp("TruckControlSwich"),
        # Falling onto the ground below the worlds fails the task; so does touching traffic, once a
        # traffic task arms it.
        comp("GroundCollider"),
        comp("AvoidFromTrafficScript"),
        comp("SteeringWheelRotation", steerWheel="./Cockpit/SteeringColumn/SteeringWheel", RB="."),
        comp("BusSoundController", hitSourceClip="hit"),
    ] + rear_components()
    # The cab seen from the driver's seat: the dashboard and the steering wheel (turned by
    # SteeringWheelRotation) stay when the camera manager hides the body for the cockpit view.
    cab_front = half - 0.2
    seat_y = 0.9 + cabin_h * 0.62
    spokes = [box(f"Spoke{k}", (0.36, 0.03, 0.05), (0, 0.01, 0), "Chassis", rot=(0, 60 * k, 0)) for k in range(3)]
    cockpit = obj("Cockpit", children=[
        box("Dashboard", (2.0, 0.35, 0.45), (0, seat_y - 0.35, cab_front - 0.25), "Chassis"),
        obj("SteeringColumn", pos=(-0.5, seat_y - 0.1, cab_front - 0.55), rot=(-55, 0, 0), children=[
            obj("SteeringWheel", [mesh("cylinder", (0.46, 0.04, 0.46), "Rim")], spokes + [
                box("Grip", (0.08, 0.06, 0.12), (0, 0.02, 0.2), {"name": "SteeringGrip", "color": [0.9, 0.2, 0.15, 1]}),
            ]),
        ]),
        obj("CockpitView", [comp("CockpitCamera", CarExterior="../../Body/Shell")], pos=(-0.5, seat_y + 0.35, cab_front - 1.25), rot=(8, 0, 0)),
    ])
    # Low beside the front wheel, looking back along the side at it.
    wheel_view = obj("WheelView", [comp("WheelCamera")], pos=(WHEEL_X + 1.3, 0.8, axle_f + 2.2), rot=(8, 205, 0))
    # Cargo first: the level controller takes the vehicle's first child as its cargo groups.
    return obj(name, root, tag="Player", children=[
        obj("Cargo", children=groups),
        # The visible shell is a child of the colliders' object: the cockpit view hides the shell only.
        obj("Body", body_colliders, [obj("Shell", children=body)], tag="Car Collider"),
        obj("Wheels", children=wheels),
        cockpit,
        wheel_view,
    ])


