"""The numbered levels' world dressing (the "LevelPlay" scene): every start of the scene within one
run alternates the levels between a snow and a green world (EnviormentSetting), the road takes a
random one of three textures with its ground tint (TrackChange), and the roadside trees, hidden in
the file, come up 0.3 s after the start (ObjectsForcFullyEnable). The trees carry the scatter
settings they were placed with (TerrainRand).

    /WorldPresets   EnviormentSetting, TrackChange, ObjectsForcFullyEnable
    /Scenery        TerrainRand; TreeTemplate (hidden) and four trees beside each level's road
    /Snowfall       the snow effect the snow world shows
    Canvas/Maps/GreenMap, Canvas/Maps/SnowMap    the map backdrops of the two worlds
    Canvas/BlackOut                              the fade each change starts with
"""
from scenelib import comp, obj
from scenelib.ui import image, rect
from .frontend import black_out
from .looks import material, mesh

# The surfaces each world gives, by EnviormentSetting's object lists: (list, green, snow).
SURFACES = [("Road", "Road", "SnowRoad"), ("Ground", "Grass", "SnowGround"), ("Trees", "TreeCrown", "SnowTreeCrown"),
            ("Wood", "TreeTrunk", "SnowTreeTrunk"), ("ParkingArea", "ParkingArea", "SnowParkingArea"),
            ("Rocks", "Ramp", "SnowRamp")]
ROAD_TEXTURES = ["road", "track", "dirt"]
TREE_SIDES = [(-9, 8), (9, 20), (-9, 32), (9, 44)]  # (x, z) from a level's start


def tree(name, pos, active=True):
    return obj(name, [], [
        obj("Trunk", [mesh("cylinder", (0.5, 2.4, 0.5), "TreeTrunk")], pos=(0, 1.2, 0)),
        obj("Crown", [mesh("sphere", (2.6, 3.2, 2.6), "TreeCrown")], pos=(0, 3.6, 0)),
    ], pos=pos, active=active)


def scenery(levels, spacing):
    trees = [tree(f"Tree{i + 1}_{k}", (i * spacing + x, 0, z)) for i in range(levels) for k, (x, z) in enumerate(TREE_SIDES)]
    return obj("Scenery", [comp("TerrainRand", prefab="/Scenery/TreeTemplate", count=len(trees), randomRotationY=360)],
               [tree("TreeTemplate", (0, 0, 0), active=False)] + trees, active=False)


def tree_paths(levels, part):
    return [f"/Scenery/Tree{i + 1}_{k}/{part}" for i in range(levels) for k in range(len(TREE_SIDES))]


def presets(levels, cones):
    """`cones`: how many cones each level's road has (its Rocks)."""
    lists = {
        "Road": [f"/Levels/Level{i + 1}/Road" for i in range(levels)],
        "Ground": ["/Ground"],
        "Trees": tree_paths(levels, "Crown"),
        "Wood": tree_paths(levels, "Trunk"),
        "ParkingArea": [f"/Levels/Level{i + 1}/Destination" for i in range(levels)],
        "RoadEnd": [],
        "Rocks": [f"/Levels/Level{i + 1}/Cone{k}" for i in range(levels) for k in range(cones)],
        "Homes": [],
    }
    fields = {}
    for lst, green, snow in SURFACES:
        fields[f"Green{lst}"] = material(green)
        fields[f"Snow{lst}"] = material(snow)
    fields.update(lists)
    fields.update(GreenMap="/Canvas/Maps/GreenMap", SnowMap="/Canvas/Maps/SnowMap", Snow="/Snowfall",
                  BlackOut="/Canvas/BlackOut")
    return obj("WorldPresets", [
        comp("EnviormentSetting", **fields),
        comp("TrackChange", GroundMat=material("Grass"), RoadMat=material("Road"), RoadTexture=ROAD_TEXTURES),
        comp("ObjectsForcFullyEnable", ObjectsToEnable=["/Scenery"]),
    ])


def snowfall():
    return obj("Snowfall", [comp("ParticleEmitter", kind="Snow", maxParticles=900, area=[30, 14, 30], speed=1.4,
                                 size=0.1, color=[1, 1, 1, 0.9])], active=False)


def map_backdrops():
    """Under the level maps in the corner (same rect): a green field or a snow field."""
    def r():
        return rect((1, 1), (-20, -20), (180, 180), pivot=(1, 1))
    return [obj("GreenMap", [r(), image([0.2, 0.45, 0.2, 1], raycast=False)], active=False),
            obj("SnowMap", [r(), image([0.85, 0.9, 0.98, 1], raycast=False)], active=False)]


def fade():
    return black_out("BlackOut", 0.5)
