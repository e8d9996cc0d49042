"""The vehicles' models (content/models/<Name>.glb), built from simple parts.

Every model has the same node names, which the vehicle prefabs turn into objects:

    Cabin, Bed     painted parts (the paint shop recolours their material)
    Frame          chassis rails, bumpers, grille, steps, mudguards (dark)
    Glass          windscreen and side windows (dark glass)
    Headlights     the lamp lenses at the front
    WheelFL ...    one node per wheel, centred on its axle, with a TyreFL and a RimFL child; the
                   right-hand wheels turn their children half a turn so the rims face out.

Coordinates are the vehicle's: +z forward, +y up, the left wheels at -x, the origin on the ground
under the middle of the vehicle. The front panel leaves the headlight and tail-lamp places of the
prefab (y 1.05 at the very front and back) on a flat face."""
import json
import math
import struct

from .gltf import MeshBuilder, glb

WHEELS = ("WheelFL", "WheelFR", "WheelRL", "WheelRR")

# Glass is darker than the old single window colour: it should read as a window, not a panel.
MATERIALS = [
    ("Body", None),  # the vehicle's own colour
    ("Chassis", (0.15, 0.15, 0.16, 1)),
    ("Glass", (0.06, 0.08, 0.11, 1)),
    ("Headlight", (1.0, 0.97, 0.8, 1)),
    ("Tyre", (0.08, 0.08, 0.08, 1)),
    ("Rim", (0.7, 0.7, 0.72, 1)),
]
# The parts the prefab draws: node name -> material name.
PARTS = [("Cabin", "Body"), ("Bed", "Body"), ("Frame", "Chassis"), ("Glass", "Glass"), ("Headlights", "Headlight")]

# Each kind of vehicle: the windscreen's lean back (m over the windscreen's height), the kind of
# rear body, and whether the cab wears a sun visor.
KINDS = {
    "PlainTruck": {"rake": 0.55, "rear": "deck", "visor": False},
    "CrateTruck": {"rake": 0.18, "rear": "stakes", "visor": True},
    "FlatbedTruck": {"rake": 0.32, "rear": "flatbed", "visor": False},
    "TipperTruck": {"rake": 0.08, "rear": "tipper", "visor": False},
    # The farm's work vehicles: the same parts under the kind's own header, bonnet or trolley shapes.
    "TractorTrolley": {"rake": 0.12, "rear": "stakes", "visor": False},
    "Harvester": {"rake": 0.05, "rear": "deck", "visor": True},
    "Tractor": {"rake": 0.3, "rear": "flatbed", "visor": False},
}

CAB_DEPTH = 1.9
CAB_FLOOR = 1.05  # above the front tyres
FLOOR_TOP = 1.31  # where the cargo stands
WIDTH = 2.2


def _front_z(y, half, y_low, y_high, rake):
    """The windscreen line: the cab's front at height y."""
    t = min(max((y - y_low) / (y_high - y_low), 0.0), 1.0)
    return half - rake * t


def _cab(m, glass, lamps, half, cabin_h, rake, visor):
    roof = 0.9 + cabin_h
    back = half - CAB_DEPTH
    belt = CAB_FLOOR + 0.45  # the bonnet line where the windscreen starts
    top = roof - 0.06
    m.prism([(back, CAB_FLOOR), (half, CAB_FLOOR), (half, belt), (half - rake, top), (half - rake - 0.08, roof), (back, roof)],
            -WIDTH / 2, WIDTH / 2, bevel=0.06)
    # The front panel under the cab, ahead of the front wheels: it carries the headlights.
    m.prism([(half - 0.38, 0.55), (half, 0.55), (half, CAB_FLOOR + 0.05), (half - 0.38, CAB_FLOOR + 0.05)],
            -WIDTH / 2, WIDTH / 2, bevel=0.04)
    if visor:
        m.prism([(half - rake - 0.05, roof - 0.02), (half - rake + 0.22, roof - 0.06), (half - rake + 0.22, roof - 0.02),
                 (half - rake - 0.05, roof + 0.03)], -WIDTH / 2 + 0.1, WIDTH / 2 - 0.1)
    # Windscreen: a thin pane just proud of the sloping front.
    y0, y1 = belt + 0.06, top - 0.08
    z0, z1 = _front_z(y0, half, belt, top, rake), _front_z(y1, half, belt, top, rake)
    lean = math.atan2(rake, top - belt)
    dz, dy = math.cos(lean) * 0.015, math.sin(lean) * 0.015
    glass.prism([(z0 + dz, y0 + dy), (z0 + dz + 0.01, y0 + dy), (z1 + dz + 0.01, y1 + dy), (z1 + dz, y1 + dy)],
                -WIDTH / 2 + 0.14, WIDTH / 2 - 0.14)
    # Side windows: from the door's back edge to just behind the windscreen pillar.
    s0, s1 = belt + 0.02, top - 0.1
    side = [(back + 0.3, s0), (_front_z(s0, half, belt, top, rake) - 0.14, s0), (_front_z(s1, half, belt, top, rake) - 0.14, s1),
            (back + 0.3, s1)]
    glass.prism(side, WIDTH / 2 - 0.01, WIDTH / 2 + 0.012)
    glass.prism(side, -WIDTH / 2 - 0.012, -WIDTH / 2 + 0.01)
    # Rear window.
    glass.prism([(back - 0.012, s0 + 0.05), (back + 0.01, s0 + 0.05), (back + 0.01, s1), (back - 0.012, s1)], -0.6, 0.6)
    # Headlight lenses and indicator strips on the front panel.
    for x in (-0.75, 0.75):
        lamps.prism([(half, 0.95), (half + 0.02, 0.95), (half + 0.02, 1.15), (half, 1.15)], x - 0.18, x + 0.18)
        lamps.prism([(half, 0.82), (half + 0.015, 0.82), (half + 0.015, 0.88), (half, 0.88)], x - 0.12, x + 0.12)
    return back


def _frame(f, half, axles_z, wheel_r):
    # Two rails the length of the vehicle, bumpers front and back, a grille, steps and mudguards.
    for x in (-0.45, 0.45):
        f.box((x, 0.78, 0.0), (0.16, 0.2, 2 * half - 0.3))
    f.box((0, 0.72, half + 0.04), (WIDTH + 0.04, 0.2, 0.12))
    f.box((0, 0.8, -half + 0.05), (WIDTH, 0.16, 0.1))
    f.box((0, 1.13, -half + 0.06), (WIDTH, 0.36, 0.12))  # the rear cross member the tail lamps sit on
    f.box((0, 1.25, half + 0.012), (1.0, 0.18, 0.02))  # grille between the lamps
    for k in range(3):
        f.box((0, 1.0 + 0.07 * k, half + 0.014), (0.9, 0.03, 0.02))
    front = axles_z[0]
    for sx in (-1, 1):
        f.box((sx * (WIDTH / 2 - 0.12), 0.62, front - wheel_r - 0.22), (0.26, 0.06, 0.35))  # step
        f.box((sx * (WIDTH / 2 + 0.02), CAB_FLOOR + 0.05, front), (0.06, 0.1, 2 * wheel_r + 0.25))  # arch lip
        f.box((sx * (WIDTH / 2 + 0.06), 1.7, half - 0.35), (0.05, 0.28, 0.16))  # mirror
    for z in axles_z[1:]:
        for sx in (-1, 1):
            f.prism([(z - wheel_r - 0.12, 1.02), (z + wheel_r + 0.12, 1.02), (z + wheel_r - 0.05, 1.14), (z - wheel_r + 0.05, 1.14)],
                    sx * 1.0 - 0.24, sx * 1.0 + 0.24)
    # The fuel tank between the axles, on the left.
    mid = (front + axles_z[1]) / 2
    f.box((-0.82, 0.66, mid - 0.2), (0.32, 0.3, 0.7))


def _rear(m, f, kind, half, back, cabin_h):
    rear_end = -half
    length = back - rear_end - 0.1
    mid = rear_end + 0.05 + length / 2
    roof = 0.9 + cabin_h
    if kind == "deck":
        # A closed low body with a rounded tail and a lip round the top.
        m.prism([(rear_end, 0.85), (back, 0.85), (back, FLOOR_TOP + 0.04), (rear_end + 0.18, FLOOR_TOP + 0.04), (rear_end, 1.2)],
                -WIDTH / 2 + 0.05, WIDTH / 2 - 0.05, bevel=0.05)
        for sx in (-1, 1):
            m.box((sx * (WIDTH / 2 - 0.09), FLOOR_TOP + 0.14, (rear_end + 0.2 + back) / 2), (0.08, 0.16, back - rear_end - 0.25))
        m.box((0, FLOOR_TOP + 0.14, rear_end + 0.2), (WIDTH - 0.1, 0.16, 0.08))
        return
    # The load floor the other bodies stand on.
    m.box((0, FLOOR_TOP - 0.09, mid), (WIDTH, 0.18, length))
    if kind == "stakes":
        # Slatted sides on posts, and a headboard: the load shows between the slats.
        h = 1.0
        for sx in (-1, 1):
            x = sx * (WIDTH / 2 - 0.04)
            for k in range(6):
                z = rear_end + 0.12 + k * (length - 0.15) / 5
                f.box((x, FLOOR_TOP + h / 2, z), (0.08, h, 0.08))
            for k in range(3):
                m.box((x, FLOOR_TOP + 0.2 + k * 0.33, mid), (0.05, 0.14, length))
        for k in range(3):
            m.box((0, FLOOR_TOP + 0.2 + k * 0.33, rear_end + 0.1), (WIDTH - 0.1, 0.14, 0.05))
        m.box((0, FLOOR_TOP + h / 2 + 0.05, back - 0.06), (WIDTH, h + 0.1, 0.08))
    elif kind == "flatbed":
        # A flat deck with low drop sides and a tall headboard with a window guard.
        for sx in (-1, 1):
            m.box((sx * (WIDTH / 2 - 0.03), FLOOR_TOP + 0.13, mid), (0.06, 0.26, length))
        m.box((0, FLOOR_TOP + 0.13, rear_end + 0.08), (WIDTH, 0.26, 0.06))
        f.box((0, (FLOOR_TOP + roof + 0.1) / 2, back - 0.08), (WIDTH, roof + 0.1 - FLOOR_TOP, 0.06))
        for k in range(5):
            f.box((-0.8 + 0.4 * k, roof + 0.2, back - 0.08), (0.05, 0.2, 0.05))
        # The toolbox under the deck, behind the cab.
        f.box((0.85, 1.0, back - 0.5), (0.3, 0.35, 0.6))
    else:  # tipper
        # A deep box, taller at the front, with a canopy reaching over the cab's roof and a ram.
        front = back - 0.1
        top_front, top_back = roof + 0.05, FLOOR_TOP + 0.75
        for sx in (-1, 1):
            x0, x1 = (WIDTH / 2 - 0.07, WIDTH / 2) if sx > 0 else (-WIDTH / 2, -WIDTH / 2 + 0.07)
            m.prism([(rear_end + 0.05, FLOOR_TOP), (front, FLOOR_TOP), (front, top_front), (rear_end + 0.05, top_back)], x0, x1)
            for k in range(3):  # ribs down the side
                z = rear_end + 0.5 + k * (front - rear_end - 0.8) / 2
                t = (z - rear_end - 0.05) / (front - rear_end - 0.05)
                top = top_back + (top_front - top_back) * t
                f.box((sx * (WIDTH / 2 + 0.03), (FLOOR_TOP + top) / 2, z), (0.06, top - FLOOR_TOP, 0.08))
        m.box((0, (FLOOR_TOP + top_front) / 2, front - 0.04), (WIDTH, top_front - FLOOR_TOP, 0.08))
        m.prism([(front - 0.08, top_front - 0.06), (front, top_front - 0.06), (back + 0.7, roof + 0.2), (back + 0.7, roof + 0.26),
                 (front - 0.08, top_front)], -WIDTH / 2, WIDTH / 2)
        m.box((0, (FLOOR_TOP + top_back) / 2 + 0.05, rear_end + 0.09), (WIDTH - 0.14, top_back - FLOOR_TOP, 0.07))
        f.lathe([(-0.9, 0.0), (-0.9, 0.1), (0.4, 0.1), (0.4, 0.0)], 10, centre=(0, 0.9, front - 0.6))


def _tyre(diameter, width):
    r, w = diameter / 2, width / 2
    t = MeshBuilder()
    # Outer sidewall (-x) over the tread to the inner sidewall, shoulders rounded.
    t.lathe([(-w, r * 0.62), (-w, r * 0.86), (-w * 0.9, r * 0.97), (-w * 0.7, r), (w * 0.7, r), (w * 0.9, r * 0.97), (w, r * 0.86),
             (w, r * 0.62)], 24)
    return t


def _rim(diameter, width):
    r, w = diameter / 2 * 0.62, width / 2
    m = MeshBuilder()
    # A dished wheel: the hub stands out, the face sits a little inside the tyre's wall.
    m.lathe([(-w - 0.04, 0.0), (-w - 0.04, 0.07), (-w + 0.02, 0.1), (-w + 0.04, r * 0.8), (-w + 0.01, r * 0.92), (-w + 0.01, r),
             (w - 0.02, r), (w - 0.02, 0.0)], 16)
    # Wheel nuts round the hub.
    for k in range(6):
        a = 2 * math.pi * k / 6
        m.box((-w - 0.035, 0.14 * math.cos(a), 0.14 * math.sin(a)), (0.04, 0.04, 0.04))
    return m


def truck_model(name, colour, length, cabin_h, wheel_centres, wheel_d, wheel_w):
    """The model of vehicle `name`: (file name, glb bytes, {node: (translation, rotation)})."""
    look = KINDS[name]
    half = length / 2
    body, bed, frame, glass, lamps = MeshBuilder(), MeshBuilder(), MeshBuilder(), MeshBuilder(), MeshBuilder()
    back = _cab(body, glass, lamps, half, cabin_h, look["rake"], look["visor"])
    axles_z = sorted({c[2] for c in wheel_centres.values()}, reverse=True)
    _frame(frame, half, axles_z, wheel_d / 2)
    _rear(bed, frame, look["rear"], half, back, cabin_h)
    tyre, rim = _tyre(wheel_d, wheel_w), _rim(wheel_d, wheel_w)
    materials = [(n, tuple(colour) if c is None else c) for n, c in MATERIALS]
    mat = {n: i for i, (n, _) in enumerate(MATERIALS)}
    meshes = [("Cabin", body, mat["Body"]), ("Bed", bed, mat["Body"]), ("Frame", frame, mat["Chassis"]),
              ("Glass", glass, mat["Glass"]), ("Headlights", lamps, mat["Headlight"]), ("Tyre", tyre, mat["Tyre"]),
              ("Rim", rim, mat["Rim"])]
    nodes = [{"name": n, "mesh": i} for i, (n, _) in enumerate(PARTS)]
    placed = {}
    for w in WHEELS:
        x, y, z = wheel_centres[w]
        # Half a turn about y for the right-hand wheels, as a quaternion (x, y, z, w).
        turn = [0, 1, 0, 0] if w.endswith("R") else None
        suffix = w[len("Wheel"):]
        first = len(nodes) + 1
        wheel = {"name": w, "translation": [round(x, 4), round(y, 4), round(z, 4)], "children": [first, first + 1]}
        nodes.append(wheel)
        for part, mesh in (("Tyre", 5), ("Rim", 6)):
            child = {"name": part + suffix, "mesh": mesh}
            if turn:
                child["rotation"] = turn
            nodes.append(child)
        placed[w] = (x, y, z)
    data = glb(meshes, materials, nodes, "tools/content/models")
    return f"{name}.glb", data, placed


def triangles(data):
    """Triangles in a .glb written by glb(): for the size budget."""
    n = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + n])
    return sum(doc["accessors"][p["indices"]]["count"] // 3 for m in doc["meshes"] for p in m["primitives"])
