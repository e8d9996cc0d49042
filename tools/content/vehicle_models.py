#!/usr/bin/env python3
"""Writes the vehicles' glTF models: content/models/<Name>.glb for each vehicle of the showroom and each work vehicle of the farm, and
content/models/WheelSets.glb for the wheel shop's sets.

    python3 tools/content/vehicle_models.py [--out DIR]

The shapes are made in tools/content/models/trucks.py from the vehicles' measures in
tools/content/truck/vehicles.py, so a wheel node sits where that vehicle's wheel collider holds it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import Output  # noqa: E402
from scenelib.output import script_name  # noqa: E402
from truck.vehicles import VEHICLES, vehicle_model  # noqa: E402
from truck.dressing import wheel_sets_model  # noqa: E402
from truck.farm import KINDS as FARM_KINDS, work_vehicle_model  # noqa: E402
from models.trucks import triangles  # noqa: E402

# Triangles a vehicle may have: a few thousand keep a road full of trucks cheap to draw.
MAX_TRIANGLES = 4000


def build(out):
    models = [vehicle_model(i) for i in range(len(VEHICLES))] + [work_vehicle_model(i) for i in range(len(FARM_KINDS))]
    for name, data, _ in models:
        if triangles(data) > MAX_TRIANGLES:
            raise SystemExit(f"models/{name}: {triangles(data)} triangles, more than {MAX_TRIANGLES}")
        out.write_bytes(f"models/{name}", data, script_name(__file__))
    name, data = wheel_sets_model()
    out.write_bytes(f"models/{name}", data, script_name(__file__))


if __name__ == "__main__":
    sys.exit(Output.main(build))
