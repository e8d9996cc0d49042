"""Simple meshes made from parametric parts, and the binary glTF 2.0 file (.glb) that holds them.

A `MeshBuilder` collects triangles with flat or given normals; every part is added with the
direction its faces look, so a triangle's corners always turn counter-clockwise seen from outside
(glTF's front face). `glb(...)` packs meshes, materials and a node tree into one file: the same
input gives the same bytes."""
import json
import math
import struct


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _norm(a):
    n = math.sqrt(_dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


class MeshBuilder:
    def __init__(self):
        self.positions = []
        self.normals = []
        self.indices = []
        self._index = {}  # (position, normal) -> vertex: corners that agree share one vertex

    def _vertex(self, p, n):
        p = tuple(round(float(v), 5) + 0.0 for v in p)
        n = tuple(round(v, 4) + 0.0 for v in _norm(n))
        key = (p, n)
        if key not in self._index:
            self._index[key] = len(self.positions)
            self.positions.append(p)
            self.normals.append(n)
        return self._index[key]

    def tri(self, a, b, c, out, normals=None):
        """A triangle facing `out` (its corners are reordered if they turn the other way); flat
        unless `normals` gives one per corner."""
        face = _cross(_sub(b, a), _sub(c, a))
        if _dot(face, face) < 1e-14:
            return
        if normals is None:
            normals = [_norm(face)] * 3
        if _dot(face, out) < 0:
            b, c = c, b
            normals = [normals[0], normals[2], normals[1]]
            face = (-face[0], -face[1], -face[2])
        self.indices += [self._vertex(p, n) for p, n in zip((a, b, c), normals)]

    def quad(self, a, b, c, d, out, normals=None):
        self.tri(a, b, c, out, normals and [normals[0], normals[1], normals[2]])
        self.tri(a, c, d, out, normals and [normals[0], normals[2], normals[3]])

    def _convex(self, faces, centre):
        """Faces of a convex solid (lists of corners, in order round the face), each looking away
        from `centre`."""
        for f in faces:
            mid = tuple(sum(p[i] for p in f) / len(f) for i in range(3))
            out = _sub(mid, centre)
            for k in range(1, len(f) - 1):
                self.tri(f[0], f[k], f[k + 1], out)

    def box(self, centre, size):
        """An axis-aligned box."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        c = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        faces = [[c[0], c[1], c[3], c[2]], [c[4], c[5], c[7], c[6]], [c[0], c[1], c[5], c[4]],
                 [c[2], c[3], c[7], c[6]], [c[0], c[2], c[6], c[4]], [c[1], c[3], c[7], c[5]]]
        self._convex(faces, centre)

    def prism(self, profile, x0, x1, bevel=0.0):
        """A convex side profile [(z, y), ...] stretched across x from x0 to x1. With `bevel` the
        edges round the two side faces are chamfered by that much."""
        zc = sum(p[0] for p in profile) / len(profile)
        yc = sum(p[1] for p in profile) / len(profile)
        centre = ((x0 + x1) / 2, yc, zc)
        inner = inset(profile, bevel) if bevel > 0 else profile
        rings = [(x0, inner), (x0 + bevel, profile), (x1 - bevel, profile), (x1, inner)] if bevel > 0 else \
            [(x0, profile), (x1, profile)]
        n = len(profile)
        faces = [[(rings[0][0], y, z) for z, y in rings[0][1]], [(rings[-1][0], y, z) for z, y in rings[-1][1]]]
        for (xa, pa), (xb, pb) in zip(rings, rings[1:]):
            if xb - xa < 1e-9:
                continue
            for k in range(n):
                j = (k + 1) % n
                faces.append([(xa, pa[k][1], pa[k][0]), (xa, pa[j][1], pa[j][0]),
                              (xb, pb[j][1], pb[j][0]), (xb, pb[k][1], pb[k][0])])
        self._convex(faces, centre)

    def lathe(self, profile, segments, centre=(0.0, 0.0, 0.0)):
        """A surface turned about the x axis through `centre`: `profile` is [(x, radius), ...] along
        the outer surface, so that each edge's outside is to its left ((-dr, dx) in (x, r))."""
        cx, cy, cz = centre
        for (xa, ra), (xb, rb) in zip(profile, profile[1:]):
            nx, nr = -(rb - ra), xb - xa
            for s in range(segments):
                t0 = 2 * math.pi * s / segments
                t1 = 2 * math.pi * (s + 1) / segments
                ring = []
                for x, r, t in ((xa, ra, t0), (xa, ra, t1), (xb, rb, t1), (xb, rb, t0)):
                    ring.append((cx + x, cy + r * math.cos(t), cz + r * math.sin(t)))
                ns = [(nx, nr * math.cos(t), nr * math.sin(t)) for t in (t0, t1, t1, t0)]
                tm = (t0 + t1) / 2
                out = (nx, nr * math.cos(tm), nr * math.sin(tm))
                self.tri(ring[0], ring[1], ring[2], out, [ns[0], ns[1], ns[2]])
                self.tri(ring[0], ring[2], ring[3], out, [ns[0], ns[2], ns[3]])

    def triangles(self):
        return len(self.indices) // 3


def inset(profile, d):
    """A convex polygon [(z, y), ...] with every edge moved inward by `d`."""
    n = len(profile)
    area = sum(profile[k][0] * profile[(k + 1) % n][1] - profile[(k + 1) % n][0] * profile[k][1] for k in range(n))
    turn = 1 if area > 0 else -1  # counter-clockwise: the inside is to the left of each edge
    lines = []
    for k in range(n):
        (za, ya), (zb, yb) = profile[k], profile[(k + 1) % n]
        ez, ey = zb - za, yb - ya
        length = math.hypot(ez, ey)
        nz, ny = -ey / length * turn, ez / length * turn
        lines.append(((za + nz * d, ya + ny * d), (ez, ey)))
    out = []
    for k in range(n):
        (p, e), (q, f) = lines[k - 1], lines[k]
        den = e[0] * f[1] - e[1] * f[0]
        if abs(den) < 1e-12:
            out.append(q)
            continue
        t = ((q[0] - p[0]) * f[1] - (q[1] - p[1]) * f[0]) / den
        out.append((p[0] + e[0] * t, p[1] + e[1] * t))
    return out


def _pad(data, fill):
    return data + fill * ((4 - len(data) % 4) % 4)


def glb(meshes, materials, nodes, generator):
    """The bytes of a .glb file. `meshes`: [(name, MeshBuilder, material index)]; `materials`:
    [(name, rgba)]; `nodes`: [{"name", "mesh"?, "translation"?, "rotation"? (x, y, z, w),
    "children"?}], the roots being the nodes no other node names as a child."""
    binary = bytearray()
    views, accessors, gltf_meshes = [], [], []

    def add(data, target, accessor):
        while len(binary) % 4:
            binary.append(0)
        views.append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(data), "target": target})
        binary.extend(data)
        accessor["bufferView"] = len(views) - 1
        accessors.append(accessor)
        return len(accessors) - 1

    for name, m, material in meshes:
        count = len(m.positions)
        lo = [min(p[i] for p in m.positions) for i in range(3)]
        hi = [max(p[i] for p in m.positions) for i in range(3)]
        pos = add(b"".join(struct.pack("<3f", *p) for p in m.positions), 34962,
                  {"componentType": 5126, "count": count, "type": "VEC3",
                   "min": [round(v, 5) for v in lo], "max": [round(v, 5) for v in hi]})
        nor = add(b"".join(struct.pack("<3f", *n) for n in m.normals), 34962,
                  {"componentType": 5126, "count": count, "type": "VEC3"})
        wide = count > 65535
        idx = add(struct.pack(f"<{len(m.indices)}{'I' if wide else 'H'}", *m.indices), 34963,
                  {"componentType": 5125 if wide else 5123, "count": len(m.indices), "type": "SCALAR"})
        gltf_meshes.append({"name": name, "primitives": [
            {"attributes": {"POSITION": pos, "NORMAL": nor}, "indices": idx, "material": material}]})
    children = {c for n in nodes for c in n.get("children", [])}
    doc = {
        "asset": {"version": "2.0", "generator": generator},
        "scene": 0,
        "scenes": [{"nodes": [i for i in range(len(nodes)) if i not in children]}],
        "nodes": nodes,
        "meshes": gltf_meshes,
        "materials": [{"name": n, "pbrMetallicRoughness": {"baseColorFactor": list(c), "metallicFactor": 0.0}}
                      for n, c in materials],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(binary)}],
    }
    text = _pad(json.dumps(doc, sort_keys=True, separators=(",", ":")).encode("utf-8"), b" ")
    data = _pad(bytes(binary), b"\0")
    out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(data))
    out += struct.pack("<II", len(text), 0x4E4F534A) + text
    out += struct.pack("<II", len(data), 0x004E4942) + data
    return out
