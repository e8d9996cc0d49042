"""The wheel shop's wheel sets as one model (content/models/WheelSets.glb).

Each set is made for a left wheel: the axle along x, the rim's face and cap on the outside (-x),
centred on the axle. Its nodes are named after the set: <Set>Tyre, <Set>Rim and <Set>Cap, and
<Set>Spokes for a set with spokes; tread blocks are part of the tyre."""
import math

from .gltf import MeshBuilder, glb

FILE = "WheelSets.glb"


def _tyre(d, w, rim_d, tread):
    r, h, inner = d / 2, w / 2, rim_d / 2
    t = MeshBuilder()
    t.lathe([(-h, inner), (-h, r * 0.86), (-h * 0.9, r * 0.97), (-h * 0.7, r), (h * 0.7, r), (h * 0.9, r * 0.97), (h, r * 0.86),
             (h, inner)], 24)
    if tread:  # blocks standing out of the tread, ten round the tyre
        for k in range(10):
            a = 2 * math.pi * k / 10
            c, s = math.cos(a), math.sin(a)
            # A block is a box turned to face out at angle a: its corners worked out one by one.
            corners = []
            for dx in (-h - 0.02, h + 0.02):
                for dr in (r - 0.02, r + 0.05):
                    for dt in (-0.09, 0.09):
                        corners.append((dx, dr * c - dt * s, dr * s + dt * c))
            mid = (0.0, (r + 0.015) * c, (r + 0.015) * s)
            faces = [[0, 1, 3, 2], [4, 5, 7, 6], [0, 1, 5, 4], [2, 3, 7, 6], [0, 2, 6, 4], [1, 3, 7, 5]]
            t._convex([[corners[i] for i in f] for f in faces], mid)
    return t


def _rim(w, rim_d):
    r, h = rim_d / 2, w / 2
    m = MeshBuilder()
    m.lathe([(-h + 0.01, 0.12), (-h + 0.03, r * 0.8), (-h - 0.005, r * 0.94), (-h - 0.005, r), (h, r), (h, 0.0)], 20)
    return m


def _cap(w):
    h = w / 2
    m = MeshBuilder()
    m.lathe([(-h - 0.06, 0.0), (-h - 0.06, 0.09), (-h - 0.03, 0.13), (-h + 0.01, 0.13)], 16)
    return m


def _spokes(w, rim_d):
    h = w / 2
    m = MeshBuilder()
    for k in range(5):
        a = 2 * math.pi * k / 5
        c, s = math.cos(a), math.sin(a)
        corners = []
        for dx in (-h - 0.03, -h + 0.02):
            for dr in (0.1, rim_d / 2 * 0.92):
                for dt in (-0.04, 0.04):
                    corners.append((dx, dr * c - dt * s, dr * s + dt * c))
        mid = (-h, 0.3 * rim_d * c, 0.3 * rim_d * s)
        faces = [[0, 1, 3, 2], [4, 5, 7, 6], [0, 1, 5, 4], [2, 3, 7, 6], [0, 2, 6, 4], [1, 3, 7, 5]]
        m._convex([[corners[i] for i in f] for f in faces], mid)
    return m


def wheel_sets_model(sets):
    """`sets`: [(name, tyre diameter, tyre width, tyre colour, rim colour, rim diameter, cap colour,
    has tread, has spokes)]. The .glb bytes."""
    meshes, materials, nodes = [], [], []

    def add(node, mesh, colour):
        materials.append((node, tuple(colour)))
        meshes.append((node, mesh, len(materials) - 1))
        nodes.append({"name": node, "mesh": len(meshes) - 1})

    for name, d, w, tyre, rim, rim_d, cap, tread, spokes in sets:
        add(f"{name}Tyre", _tyre(d, w, rim_d, tread), tyre)
        add(f"{name}Rim", _rim(w, rim_d), rim)
        add(f"{name}Cap", _cap(w), cap)
        if spokes:
            add(f"{name}Spokes", _spokes(w, rim_d), (0.1, 0.1, 0.1, 1))
    return glb(meshes, materials, nodes, "tools/content/models")
