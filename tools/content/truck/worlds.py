"""The two worlds of the gameplay scene: height-field ground flattened along the roads, the road
strips with their colliders, trees, houses, rocks and ramps. A road's centre line is a polyline of
(x, z) points in its world's own frame; the off-road world's root sits at OFFROAD_ORIGIN."""
import math

from scenelib import obj, comp, vec
from .looks import mesh, box, cylinder
from .bounds import world_bounds


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def dist_to_polyline(x, z, pts):
    best = 1e18
    for (ax, az), (bx, bz) in zip(pts, pts[1:]):
        dx, dz = bx - ax, bz - az
        L = dx * dx + dz * dz
        t = 0.0 if L == 0 else max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / L))
        px, pz = ax + t * dx, az + t * dz
        best = min(best, math.hypot(x - px, z - pz))
    return best


class HeightField:
    def __init__(self, extent, samples, fn, roads, flat=10.0, blend=45.0):
        self.extent, self.n = extent, samples
        self.heights = []
        for r in range(samples):
            z = (r / (samples - 1) - 0.5) * extent
            for c in range(samples):
                x = (c / (samples - 1) - 0.5) * extent
                d = min(dist_to_polyline(x, z, road) for road in roads) if roads else 1e9
                self.heights.append(round(fn(x, z) * smoothstep((d - flat) / blend), 2))

    def at(self, x, z):
        # Bilinear between samples, as the renderer's height field reads it.
        n = self.n
        u = max(0.0, min(n - 1.0, (x / self.extent + 0.5) * (n - 1)))
        v = max(0.0, min(n - 1.0, (z / self.extent + 0.5) * (n - 1)))
        c0, r0 = min(int(u), n - 2), min(int(v), n - 2)
        fu, fv = u - c0, v - r0
        h = lambda c, r: self.heights[r * n + c]
        near = h(c0, r0) + (h(c0 + 1, r0) - h(c0, r0)) * fu
        far = h(c0, r0 + 1) + (h(c0 + 1, r0 + 1) - h(c0, r0 + 1)) * fu
        return near + (far - near) * fv

    def renderer(self, mat):
        return mesh("heightfield", (self.extent, 1, self.extent), mat, columns=self.n, rows=self.n, heights=self.heights)


def yaw_between(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360


def along(pts, frac):
    """The point at `frac` (0..1) of a polyline's length, and the heading there."""
    segments = list(zip(pts, pts[1:]))
    lengths = [math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in segments]
    goal = frac * sum(lengths)
    for (a, b), L in zip(segments, lengths):
        if goal <= L and L > 0:
            t = goal / L
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), yaw_between(a, b)
        goal -= L
    return pts[-1], yaw_between(pts[-2], pts[-1])


# Hilly world, centred on the origin.
HILLY_LOOP = []
for i in range(48):
    a = 2 * math.pi * i / 48
    # A rounded square loop about 500 m across.
    cx, cz = math.cos(a), math.sin(a)
    k = 1.0 / max(abs(cx), abs(cz)) ** 0.35
    HILLY_LOOP.append((round(250 * cx * k * 0.82, 1), round(250 * cz * k * 0.82, 1)))
HILLY_LOOP.append(HILLY_LOOP[0])
HILLY_CROSS = [(-240.0 + 20 * i, 12 * math.sin(i / 3.0)) for i in range(25)]
HILLY_NORTH = [(10 * math.sin(i / 2.5), -240.0 + 20 * i) for i in range(25)]
HILLY_ROADS = [("MainLoop", HILLY_LOOP), ("CrossRoad", HILLY_CROSS), ("NorthRoad", HILLY_NORTH)]


def hilly_height(x, z):
    return (14 * (0.5 + 0.5 * math.sin(x / 70 + 0.3)) * (0.5 + 0.5 * math.cos(z / 85))
            + 4 * (0.5 + 0.5 * math.sin((x - z) / 45)) + 6 * smoothstep((math.hypot(x, z) - 300) / 80))


# Flat for 30 m each side of a road: every grid cell a road crosses has all four corners at road level.
HILLY = HeightField(800, 41, hilly_height, [p for _, p in HILLY_ROADS], flat=30.0, blend=45.0)

# Off-road world, centred on OFFROAD_ORIGIN (its root's position).
OFFROAD_ORIGIN = (1000.0, 0.0, 0.0)
OFFROAD_LOOP = []
for i in range(40):
    a = 2 * math.pi * i / 40
    rad = 190 + 35 * math.sin(3 * a) + 15 * math.cos(5 * a)
    OFFROAD_LOOP.append((round(rad * math.cos(a), 1), round(rad * math.sin(a), 1)))
OFFROAD_LOOP.append(OFFROAD_LOOP[0])
OFFROAD_SHORTCUT = [(-150.0 + 15 * i, 40 * math.sin(i / 4.0)) for i in range(21)]
OFFROAD_ROADS = [("TrackLoop", OFFROAD_LOOP), ("Shortcut", OFFROAD_SHORTCUT)]


def offroad_height(x, z):
    return (2.5 + 2.5 * math.sin(x / 23) * math.cos(z / 19) + 1.5 * (0.5 + 0.5 * math.sin((x + z) / 13))
            + 18 * smoothstep((math.hypot(x, z) - 245) / 45))


OFFROAD = HeightField(600, 31, offroad_height, [p for _, p in OFFROAD_ROADS], flat=30.0, blend=30.0)

ROAD_Y = 0.04  # road strips sit just above the flattened ground; their colliders' tops are there too
ROAD_SLAB = 2.0  # depth of a road segment's collider below the strip: deep enough that nothing pushed into it goes through


def road_strip(name, pts, mat, width, field):
    """A road: the drawn strip, and one thin box collider per segment under it (their tops meet
    at the strip's height, and each runs a little past its ends so the joints have no gap)."""
    points = [vec(x, field.at(x, z) + ROAD_Y, z) for x, z in pts]
    slabs = []
    for i, ((ax, az), (bx, bz)) in enumerate(zip(pts, pts[1:])):
        length = math.hypot(bx - ax, bz - az)
        if length < 1e-6:
            continue
        mx, mz = (ax + bx) / 2, (az + bz) / 2
        y = (field.at(ax, az) + field.at(bx, bz)) / 2 + ROAD_Y - ROAD_SLAB / 2
        slabs.append(obj(f"Segment{i}", [comp("BoxCollider", size=vec(width, ROAD_SLAB, length + 2))],
                         pos=(mx, y, mz), rot=(0, yaw_between((ax, az), (bx, bz)), 0)))
    return obj(name, [mesh("road", None, mat, points=points, width=width, textureLength=12)],
               [obj("Colliders", children=slabs)])


def ground(field, mat):
    """The world's ground: the drawn height field and the same grid as its collider."""
    return obj("Ground", [
        field.renderer(mat),
        comp("TerrainCollider", size=[field.extent, 1, field.extent], columns=field.n, rows=field.n, heights=field.heights),
    ], tag="terrain")


def clear_of(x, z, roads, gap):
    """(x, z) pushed straight away from the nearest road until it is `gap` metres from every road's centre line."""
    for _ in range(200):
        d = min(dist_to_polyline(x, z, r) for r in roads)
        if d >= gap:
            return round(x, 1), round(z, 1)
        # Step along the direction that grows the distance fastest.
        e = 0.5
        gx = min(dist_to_polyline(x + e, z, r) for r in roads) - min(dist_to_polyline(x - e, z, r) for r in roads)
        gz = min(dist_to_polyline(x, z + e, r) for r in roads) - min(dist_to_polyline(x, z - e, r) for r in roads)
        n = math.hypot(gx, gz) or 1.0
        x, z = x + 2 * gx / n, z + 2 * gz / n
    raise ValueError(f"cannot clear ({x}, {z}) of the roads")


# Trees, houses and rocks stand this far from every road's centre line: off the road and off the
# straight lines the missions' targets are joined by.
OBSTACLE_GAP = 14.0


def tree(name, x, z, field, s=1.0):
    y = field.at(x, z)
    return obj(name, [comp("CapsuleCollider", radius=0.3 * s, height=3 * s, center=[0, 1.5 * s, 0])], pos=(x, y, z), children=[
        cylinder("Trunk", 0.6 * s, 3 * s, (0, 1.5 * s, 0), "TreeTrunk"),
        obj("Crown", [mesh("sphere", (4 * s, 4 * s, 4 * s), "TreeCrown"), comp("SphereCollider", radius=2 * s)], pos=(0, 4.2 * s, 0)),
    ])


def house(name, x, z, yaw, field):
    y = field.at(x, z)
    return obj(name, [comp("BoxCollider", size=[8, 4.6, 6], center=[0, 2.3, 0])], pos=(x, y, z), rot=(0, yaw, 0), children=[
        box("Walls", (8, 4, 6), (0, 2, 0), "HouseWall"),
        box("Roof", (8.6, 0.6, 6.6), (0, 4.3, 0), "HouseRoof"),
    ])


HILLY_TREES = [clear_of(x, z, [p for _, p in HILLY_ROADS], OBSTACLE_GAP) for x, z in [
    (-120, -150), (-160, 90), (140, 160), (170, -120), (-60, 140), (60, -170), (-190, -30), (200, 40),
    (90, 90), (-90, -80), (120, -40), (-30, 200), (30, -110), (-200, 190), (210, -210), (-140, 30)]]
HILLY_HOMES = [(-40, 30, 0), (40, -30, 180), (-40, -40, 90), (45, 35, 270), (230, 100, 90), (-230, -120, 270)]


def hilly_env(homes):
    kids = [ground(HILLY, "Grass")]
    kids.append(obj("Roads", children=[road_strip(n, p, "Road", 10, HILLY) for n, p in HILLY_ROADS]))
    kids.append(obj("Trees", children=[tree(f"Tree{i}", x, z, HILLY, 1 + 0.15 * (i % 3)) for i, (x, z) in enumerate(HILLY_TREES)]))
    kids.append(obj("Homes", children=[house(f"House{i}", x, z, yaw, HILLY) for i, (x, z, yaw) in enumerate(homes)]))
    kids.append(world_bounds(HILLY, "Roads"))
    kids.append(obj("ParkingArea", [mesh("plane", (30, 1, 20), "ParkingArea")], pos=(0, HILLY.at(0, 60) + 0.05, 60)))
    return obj("HillyEnv", children=kids)


# Ramps on the off-road loop: (fraction of the loop, length, pitch in degrees). Each is a box
# tipped so its top surface starts at the track and rises in the loop's direction.
RAMPS = [(0.12, 6.0, 8.0), (0.45, 6.0, 8.0), (0.78, 6.0, 8.0)]
RAMP_WIDTH, RAMP_THICKNESS = 8.0, 0.6


def ramp_pose(frac, length, pitch):
    (x, z), yaw = along(OFFROAD_LOOP, frac)
    a = math.radians(pitch)
    y = OFFROAD.at(x, z) + ROAD_Y + (length / 2) * math.sin(a) - (RAMP_THICKNESS / 2) * math.cos(a)
    return (x, y, z), yaw


OFFROAD_ROCKS = []
for _i in range(12):
    _a = 2 * math.pi * _i / 12 + 0.2
    _x, _z = clear_of(120 * math.cos(_a) * (1 + 0.1 * (_i % 3)), 120 * math.sin(_a), [p for _, p in OFFROAD_ROADS], OBSTACLE_GAP)
    OFFROAD_ROCKS.append((_x, _z, 2 + (_i % 4)))


def offroad_env(rock_spots):
    field = OFFROAD
    kids = [ground(field, "Dirt")]
    kids.append(obj("Track", children=[road_strip(n, p, "DirtTrack", 12, field) for n, p in OFFROAD_ROADS]))
    ramps = []
    for i, (frac, length, pitch) in enumerate(RAMPS):
        (x, y, z), yaw = ramp_pose(frac, length, pitch)
        size = (RAMP_WIDTH, RAMP_THICKNESS, length)
        ramps.append(obj(f"Ramp{i}", [mesh("box", size, "Ramp"), comp("BoxCollider", size=vec(*size))],
                         pos=(x, y, z), rot=(-pitch, yaw, 0)))
    kids.append(obj("Ramps", children=ramps))
    rocks = []
    for i, (x, z, s) in enumerate(rock_spots):
        # A squashed sphere: the collider is the ball that fits inside it.
        rocks.append(obj(f"Rock{i}", [mesh("sphere", (s, s * 0.7, s), "Rock"), comp("SphereCollider", radius=0.35 * s)],
                         pos=(x, field.at(x, z) + s * 0.2, z)))
    kids.append(obj("Rocks", children=rocks))
    posts = []
    for i in range(18):
        (x, z), yaw = along(OFFROAD_LOOP, i / 18)
        side = 8.5 if i % 2 else -8.5
        px = x + side * math.cos(math.radians(yaw))
        pz = z - side * math.sin(math.radians(yaw))
        posts.append(obj(f"Post{i}", [mesh("cylinder", (0.3, 1.4, 0.3), "Marker")], pos=(px, field.at(px, pz) + 0.7, pz)))
    kids.append(obj("TrackMarkers", children=posts))
    kids.append(world_bounds(field, "Track"))
    return obj("OffroadTrack", children=kids, pos=OFFROAD_ORIGIN, active=False)


class Road:
    """A road's centre line in its world's own frame, walked by distance (a loop wraps round)."""

    def __init__(self, world, name, pts):
        self.world, self.name, self.pts = world, name, pts
        self.closed = pts[0] == pts[-1]
        self.cum = [0.0]
        for (ax, az), (bx, bz) in zip(pts, pts[1:]):
            self.cum.append(self.cum[-1] + math.hypot(bx - ax, bz - az))
        self.length = self.cum[-1]

    def at(self, s, direction=1):
        """The point `s` metres along, and the heading of travel there (the other way when direction is -1)."""
        if self.closed:
            s %= self.length
        elif not 0 <= s <= self.length:
            raise ValueError(f"{self.name}: {s:.0f} m is off the road ({self.length:.0f} m long)")
        for i in range(len(self.pts) - 1):
            if s <= self.cum[i + 1] or i == len(self.pts) - 2:
                a, b = self.pts[i], self.pts[i + 1]
                t = (s - self.cum[i]) / max(self.cum[i + 1] - self.cum[i], 1e-9)
                yaw = yaw_between(a, b) if direction > 0 else (yaw_between(a, b) + 180) % 360
                return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), yaw

    def nearest(self, x, z):
        """Distance along the road of the point nearest to (x, z)."""
        best, best_s = 1e18, 0.0
        for i, ((ax, az), (bx, bz)) in enumerate(zip(self.pts, self.pts[1:])):
            dx, dz = bx - ax, bz - az
            L = dx * dx + dz * dz
            t = 0.0 if L == 0 else max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / L))
            d = math.hypot(x - ax - t * dx, z - az - t * dz)
            if d < best:
                best, best_s = d, self.cum[i] + t * math.sqrt(L)
        return best_s

    def world_point(self, s, direction=1):
        """The point in scene space (the road's world offset added, standing on the road surface)."""
        (x, z), yaw = self.at(s, direction)
        field, origin = (OFFROAD, OFFROAD_ORIGIN) if self.world == "offroad" else (HILLY, (0.0, 0.0, 0.0))
        return (x + origin[0], field.at(x, z) + ROAD_Y, z + origin[2]), yaw


ROADS = {n: Road("hilly", n, p) for n, p in HILLY_ROADS}
ROADS.update({n: Road("offroad", n, p) for n, p in OFFROAD_ROADS})


def free_spawns():
    spawns = []
    for i in range(10):
        road = HILLY_ROADS[i % 3][1]
        (x, z), yaw = along(road, 0.04 + 0.095 * i)
        spawns.append(((x, HILLY.at(x, z) + ROAD_Y, z), yaw))
    return spawns


