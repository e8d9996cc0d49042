"""What the garage dresses a vehicle with: the wheel sets (tyre templates, fitted under the four
wheel models by the wheel shop and, in play, by GPVehiclesWheelSelection), the accessory parts (one
shown at a time by JeepAssetsImplementation), and the body materials the paint shop recolours.

Everything is attached by name under a placed vehicle prefab, so the prefab itself stays as
vehicles.py makes it:

    wheel_sets(name)              the hidden tyre templates, one object per wheel set
    vehicle_dressing(i, sets)     children for vehicle i's placement: "Dressing" with the
                                  accessory parts (and, in play, the two dressing components)
    wheel_paths(base)             the vehicle's four wheel objects (its wheel models)
    paintable(prefab, i)          the prefab with its body material named, not inline

A body material is kept in content/materials/TruckBody<i>.json and named from the prefab: an
inline material would reset the shared material to its authored colour on every scene load, and
the paint is meant to last until the game closes."""
import copy

from scenelib import obj, comp
from .looks import mesh, box
from .vehicles import VEHICLES, WHEEL_D
from models import wheels

# Wheel sets in shop order: (name, tyre diameter, tyre width, tyre colour, rim colour, rim
# diameter, cap colour, price). Set 0 is free; the others are bought per vehicle.
WHEEL_SETS = [
    ("Standard", 0.98, 0.46, [0.08, 0.08, 0.08, 1], [0.72, 0.72, 0.75, 1], 0.58, [0.5, 0.5, 0.52, 1], 0),
    ("OffRoad", 1.08, 0.6, [0.12, 0.1, 0.08, 1], [0.22, 0.22, 0.24, 1], 0.5, [0.9, 0.5, 0.1, 1], 400),
    ("Sport", 0.98, 0.42, [0.05, 0.05, 0.05, 1], [0.95, 0.75, 0.2, 1], 0.82, [0.1, 0.1, 0.1, 1], 700),
    ("WhiteWall", 1.0, 0.46, [0.07, 0.07, 0.07, 1], [0.95, 0.95, 0.92, 1], 0.78, [0.8, 0.15, 0.12, 1], 1000),
]
# Accessories in shop order: (object name, shop caption, price). Accessory 0 is free.
ACCESSORIES = [("RoofLights", "LIGHTS", 0), ("RoofRack", "RACK", 300), ("BullBar", "BULL BAR", 500),
               ("Exhausts", "STACKS", 800)]
# Paint prices by colour number; colours 0 and 1 are free.
PAINT_PRICES = [0, 0, 200, 200, 300, 300, 400, 400, 500, 600]
# The paint colours (0-255), as the paint shop applies them: the swatches show the same colours.
PAINT = [(35, 91, 158), (180, 132, 44), (191, 55, 39), (50, 150, 150), (144, 149, 149), (176, 164, 58),
         (126, 69, 135), (148, 133, 85), (38, 38, 38), (31, 71, 29)]
WHEELS = ("WheelFL", "WheelFR", "WheelRL", "WheelRR")
CHROME = {"name": "Chrome", "color": [0.82, 0.84, 0.88, 1]}
LAMP = {"name": "AccessoryLamp", "color": [1.0, 0.85, 0.3, 1]}
RACK = {"name": "RoofRackRail", "color": [0.18, 0.18, 0.2, 1]}


def body_material(index):
    return f"TruckBody{index}"


def paint_colour(n):
    return [round(c / 255, 4) for c in PAINT[n]] + [1]


def wheel_sets_model():
    """The wheel sets' model file: (name under content/models/, its bytes)."""
    sets = [(name, d, w, tyre, rim, rim_d, cap, name == "OffRoad", name == "Sport")
            for name, d, w, tyre, rim, rim_d, cap, _ in WHEEL_SETS]
    return wheels.FILE, wheels.wheel_sets_model(sets)


def _part(name, node, colour):
    return obj(name, [comp("MeshRenderer", mesh={"kind": "model", "model": wheels.FILE, "node": node},
                           material={"name": node, "color": colour})])


def wheel_set(k):
    """Tyre template k, made for a left wheel: the axle along x, its cap on the outside (-x).
    In play the right-hand copies are turned half a turn, so their caps face out too. Its parts
    are the set's nodes of the wheel sets' model (the OffRoad tread is part of its tyre)."""
    name, _, _, tyre, rim, _, cap, _ = WHEEL_SETS[k]
    parts = [_part("Tyre", f"{name}Tyre", tyre), _part("Rim", f"{name}Rim", rim), _part("Cap", f"{name}Cap", cap)]
    if name == "Sport":  # five spokes over the rim
        parts.append(_part("Spokes", "SportSpokes", [0.1, 0.1, 0.1, 1]))
    return obj(f"WheelSet{k}", children=parts, active=False)


def wheel_sets(name="WheelSets"):
    return obj(name, children=[wheel_set(k) for k in range(len(WHEEL_SETS))])


def wheel_set_paths(holder):
    return [f"{holder}/WheelSet{k}" for k in range(len(WHEEL_SETS))]


def wheel_paths(base):
    """The vehicle's wheel models (what the wheel shop hides and dresses), by wheel."""
    return {w: f"{base}/Wheels/{w}/Model" for w in WHEELS}


def accessories(index):
    """Vehicle index's accessory parts, placed on its cabin and frame; all hidden until the
    vehicle's JeepAssetsImplementation shows one."""
    _, _, length, cabin_h, _, _, _, _ = VEHICLES[index]
    half = length / 2
    roof = 0.9 + cabin_h
    cab_z = half - 1.05
    lamps = [obj(f"Lamp{i}", [mesh("cylinder", (0.24, 0.12, 0.24), LAMP)], pos=(-0.66 + 0.44 * i, 0.1, 0.12), rot=(90, 0, 0))
             for i in range(4)]
    rails = [box(f"Rail{s}", (0.08, 0.12, 1.8), (x, 0.1, 0), RACK) for s, x in (("L", -1.0), ("R", 1.0))]
    bars = [box(f"Bar{i}", (2.08, 0.07, 0.08), (0, 0.1, -0.75 + 0.5 * i), RACK) for i in range(4)]
    posts = [box(f"Post{i}", (0.1, 0.7, 0.1), (x, 0.35, 0), CHROME) for i, x in enumerate((-0.8, -0.3, 0.3, 0.8))]
    parts = [
        obj("RoofLights", children=[box("Bar", (1.8, 0.12, 0.2), (0, 0.06, 0), CHROME)] + lamps, pos=(0, roof, cab_z + 0.5)),
        obj("RoofRack", children=rails + bars + [box("Load", (1.2, 0.4, 0.9), (0, 0.36, 0), {"name": "RackLoad", "color": [0.55, 0.4, 0.22, 1]})],
            pos=(0, roof, cab_z)),
        obj("BullBar", children=[box("Top", (2.0, 0.1, 0.1), (0, 0.7, 0), CHROME), box("Low", (2.0, 0.1, 0.1), (0, 0.2, 0), CHROME)] + posts,
            pos=(0, WHEEL_D / 2 + 0.1, half + 0.22)),
        obj("Exhausts", children=[obj(f"Stack{s}", [mesh("cylinder", (0.2, 2.0, 0.2), CHROME)], pos=(x, 1.0, 0))
                                  for s, x in (("L", -1.18), ("R", 1.18))],
            pos=(0, 1.0, cab_z - 1.05)),
    ]
    for p in parts:
        p["active"] = False
    return obj("Accessories", children=parts)


def accessory_paths(base):
    return [f"{base}/Dressing/Accessories/{a[0]}" for a in ACCESSORIES]


def vehicle_dressing(index, sets=None):
    """The "Dressing" child of vehicle `index`'s placement. With `sets` (the path of the scene's
    wheel_sets()) it also carries the gameplay dressing: the saved accessory and wheel set of the
    selected vehicle, shown on the first frame. Without it (the showroom) it holds only the parts;
    the showroom vehicle's own components point at them."""
    components = []
    if sets:
        wheels = wheel_paths("..")
        components = [
            comp("JeepAssetsImplementation", JeepAssets=[f"./Accessories/{a[0]}" for a in ACCESSORIES]),
            comp("GPVehiclesWheelSelection", Wheel_FL=wheels["WheelFL"], Wheel_FR=wheels["WheelFR"],
                 Wheel_RR=wheels["WheelRR"], Wheel_RL=wheels["WheelRL"], Wheels=wheel_set_paths(sets)),
        ]
    return obj("Dressing", components, [accessories(index)])


def _body_named(node, name):
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "material" and isinstance(v, dict) and v.get("name") == name:
                node[k] = name
            else:
                _body_named(v, name)
    elif isinstance(node, list):
        for v in node:
            _body_named(v, name)


def paintable(prefab, index):
    """The prefab with every use of its body material naming the material's file instead."""
    out = copy.deepcopy(prefab)
    _body_named(out, body_material(index))
    return out


def body_material_file(index):
    return {"color": VEHICLES[index][1]}
