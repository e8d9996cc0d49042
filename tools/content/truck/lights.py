"""The vehicles' rear lamps and their crash response: tail lamps always on, the lit brake and reversing
lamps VehicleLights shows, and the ImpactResponse that bounces, sounds and shakes the camera."""
from scenelib import obj, comp
from .looks import box

TAIL = {"name": "TailLight", "color": [0.45, 0.05, 0.05, 1]}
# The materials have no emission: colours above 1 keep the lit lamps bright on the shaded back of a vehicle.
BRAKE = {"name": "BrakeLight", "color": [2.6, 0.25, 0.15, 1]}
REVERSE = {"name": "ReverseLight", "color": [2.4, 2.4, 2.3, 1]}


def rear_lamps(half):
    """Boxes on the back of a vehicle `2 × half` long: they stand a few millimetres proud of the
    tailgate so they draw on top of it, the lit ones proud of the tail lamps."""
    z = -half - 0.01
    lamps = [box(f"TailLight{s}", (0.32, 0.2, 0.05), (x, 1.05, z), TAIL) for s, x in (("L", -0.8), ("R", 0.8))]
    lamps.append(obj("BrakeLights", children=[
        box(f"Lamp{s}", (0.34, 0.22, 0.05), (x, 1.05, z - 0.02), BRAKE) for s, x in (("L", -0.8), ("R", 0.8))]))
    lamps.append(obj("ReverseLights", children=[
        box(f"Lamp{s}", (0.16, 0.14, 0.05), (x, 1.05, z - 0.01), REVERSE) for s, x in (("L", -0.45), ("R", 0.45))]))
    return lamps


def rear_components():
    return [
        comp("VehicleLights", brakeLights="./Body/Shell/BrakeLights", reverseLights="./Body/Shell/ReverseLights"),
        comp("ImpactResponse"),
    ]
