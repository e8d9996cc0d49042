#!/usr/bin/env python3
"""Pictures of the four showroom vehicles in a row, drawn by the game itself (build/truckgame,
headless with offscreen rendering): the docs' looks-vehicles-*.png.

    python3 tools/vehicle_pictures.py CONTENT OUT.png WORK [CAMERA_JSON [FOV]]

CONTENT is a content folder (content/ of this checkout, or of an older one for a "before"
picture); WORK a scratch folder for the picture's own scene; CAMERA_JSON the camera's transform,
{"position": [...], "rotation": [...]}, side-on from the left by default."""
import json
import os
import shutil
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
content_src, out_png, mode = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
cam = json.loads(sys.argv[4]) if len(sys.argv) > 4 else {"position": [-46, 2.0, 11.6], "rotation": [1.5, 90, 0]}
fov = float(sys.argv[5]) if len(sys.argv) > 5 else 24
root = mode
if os.path.exists(root):
    raise SystemExit(f"{root}: give a folder that does not exist yet (it is filled with links and a scene)")
c = os.path.join(root, "content")
os.makedirs(os.path.join(c, "scenes"))
for f in ("prefabs", "models", "materials", "textures", "resources", "audio"):
    if os.path.exists(os.path.join(content_src, f)):
        os.symlink(os.path.join(content_src, f), os.path.join(c, f))
names = ["PlainTruck", "CrateTruck", "FlatbedTruck", "TipperTruck"]
objs = [{"name": "Floor", "transform": {"position": [0, -0.5, 12]}, "components": [{"type": "BoxCollider", "fields": {"size": [80, 1, 120]}}]},
        {"name": "Ground", "transform": {"position": [0, 0.0, 12]}, "components": [{"type": "MeshRenderer", "fields": {"mesh": {"kind": "plane", "size": [200, 1, 200]}, "material": {"name": "ShotGround", "color": [0.55, 0.6, 0.5, 1]}}}]},
        {"name": "Sky", "transform": {"rotation": [40, -120, 0]}, "components": [{"type": "Light"}, {"type": "Sky"}]},
        {"name": "Camera", "tag": "MainCamera", "transform": cam, "components": [{"type": "Camera", "fields": {"fieldOfView": fov}}]}]
for i, n in enumerate(names):
    objs.append({"prefab": f"prefabs/vehicles/{n}.json", "name": n, "transform": {"position": [0, 0, i * 7.8], "rotation": [0, 0, 0]}})
json.dump({"scenes": ["Shot"]}, open(os.path.join(c, "build.json"), "w"))
json.dump({"objects": objs}, open(os.path.join(c, "scenes", "Shot.json"), "w"))
env = dict(os.environ, TRUCK_CONTENT_DIR=c, SDL_VIDEODRIVER="offscreen")
data = os.path.join(root, "data")
p = subprocess.Popen([os.path.join(REPO, "build", "truckgame"), "--headless", "--automation", "--render", "offscreen", "--data-dir", data, "--seed", "7"],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)


def req(r):
    p.stdin.write(json.dumps(r) + "\n")
    p.stdin.flush()
    a = json.loads(p.stdout.readline())
    if not a.get("ok"):
        raise SystemExit(f"{r['op']}: {a}")
    return a


req({"op": "load", "scene": "Shot"})
req({"op": "step", "frames": 120})
a = req({"op": "screenshot", "file": "shot.png"})
req({"op": "quit"})
shutil.copy(a["file"], out_png)
