"""The world presets of the gameplay scene: the weather effects (hidden until a preset shows them)
and the preset controller that picks a surface set, a time of day and a weather when the scene
starts. Task 0 always gets a clear summer afternoon; other tasks a random preset."""
from scenelib import obj, comp
from .looks import material

WEATHER = "/Weather"


def weather():
    """Rain and snow fall in a box that follows the camera; dust is kicked up behind the player's
    vehicle; the storm flashes and thunders. The budgets keep a 1280 x 720 frame on a software
    rasteriser at 60 fps or more."""
    return obj("Weather", children=[
        obj("Rain", [comp("ParticleEmitter", kind="Rain", maxParticles=1200, area=[36, 18, 36], speed=12,
                          size=0.025, length=0.7, color=[0.75, 0.8, 0.9, 0.45])], active=False),
        obj("Snowfall", [comp("ParticleEmitter", kind="Snow", maxParticles=900, area=[30, 14, 30], speed=1.4,
                              size=0.1, color=[1, 1, 1, 0.9])], active=False),
        # Paler than the dirt it rises from, so that it shows against it.
        obj("Dust", [comp("ParticleEmitter", kind="Dust", maxParticles=90, speed=2.5, size=0.9,
                          color=[0.86, 0.78, 0.64, 0.6], emitRate=30, lifetime=1.6, followTag="Player")], active=False),
        obj("ThunderStorm", [comp("LightningFlash", minInterval=6, maxInterval=14),
                             comp("AudioSource", clip="thunder", volume=0.9, playOnAwake=False)], active=False),
        obj("FallingLeaves", active=False),
    ])


def presets():
    """The preset controller. The scene's shared materials are the ones it dresses: the hilly
    world's grass and road, the house walls and the tree crowns (there are no cliffs). Textures are
    the renderer's own ground textures."""
    w = WEATHER
    return obj("WorldPresets", [comp(
        "SelectionMenuController",
        sky="/Sky",
        RainParticles=f"{w}/Rain", SnowParticles=f"{w}/Snowfall", FallingLeafParticles=f"{w}/FallingLeaves",
        DirtParticles=f"{w}/Dust", ThunderStorm=f"{w}/ThunderStorm",
        # Written in full (as looks.MATERIALS has them) so the reference does not depend on which
        # renderer defines the shared material first.
        Trees=[material("TreeCrown")], WallMaterial=material("HouseWall"), GroundMat=material("Grass"),
        RoadMat=material("Road"),
        GenericWallTexture="",
        SummerRoadTexture=["road", "road", "road"], SummerGroundTexture="grass", SummerCliffTexture="grass",
        SummerTrees=[""],
        DirtRoadTexture="track", DirtGroundTexture="dirt", DirtCliffTexture="dirt",
        SnowWallTexture="snow", SnowRoadTexture="snow", SnowGroundTexture="snow", SnowCliffTexture="snow",
        SnowTrees=["snow"],
    )])


def objects():
    """The scene's root objects of this module, in order."""
    return [weather(), presets()]
