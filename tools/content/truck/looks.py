"""The game's look: named materials, the UI colours and the modal panel every screen uses."""
from scenelib import obj, mesh as _mesh
from scenelib.ui import rect, stretch, image, label, button

# Materials: named and shared, so every renderer naming one draws with the same object.
MATERIALS = {
    "Grass": {"color": [0.42, 0.62, 0.3, 1], "mainTexture": "grass"},
    "Road": {"color": [0.55, 0.55, 0.55, 1], "mainTexture": "road"},
    "Dirt": {"color": [0.62, 0.48, 0.33, 1], "mainTexture": "dirt"},
    "DirtTrack": {"color": [0.78, 0.72, 0.66, 1], "mainTexture": "track"},
    # One texture tile is one 3 m x 6.7 m bay on the 30 m x 20 m area.
    "ParkingArea": {"color": [0.9, 0.9, 0.92, 1], "mainTexture": "parking", "mainTextureScale": [10, 3]},
    "TreeTrunk": {"color": [0.4, 0.27, 0.16, 1]},
    "TreeCrown": {"color": [0.18, 0.45, 0.2, 1]},
    "HouseWall": {"color": [0.86, 0.8, 0.68, 1]},
    "HouseRoof": {"color": [0.6, 0.22, 0.18, 1]},
    "Rock": {"color": [0.5, 0.48, 0.45, 1]},
    "Ramp": {"color": [0.7, 0.55, 0.2, 1]},
    "Tyre": {"color": [0.08, 0.08, 0.08, 1]},
    "Rim": {"color": [0.7, 0.7, 0.72, 1]},
    "Glass": {"color": [0.25, 0.35, 0.45, 1]},
    "WindowGlass": {"color": [0.06, 0.08, 0.11, 1]},
    "Chassis": {"color": [0.15, 0.15, 0.16, 1]},
    "Headlight": {"color": [1.0, 0.97, 0.8, 1], "emission": [0.9, 0.85, 0.65, 1]},
    # Light thrown ahead of the vehicle: invisible itself (alpha 0), it only adds its glow.
    "HeadlightBeam": {"color": [1, 1, 1, 0], "emission": [0.32, 0.3, 0.22, 1]},
    "Crate": {"color": [0.66, 0.47, 0.25, 1]},
    "Barrel": {"color": [0.2, 0.36, 0.62, 1]},
    "Sack": {"color": [0.83, 0.76, 0.58, 1]},
    "Passenger": {"color": [0.85, 0.6, 0.45, 1]},
    "Marker": {"color": [0.9, 0.2, 0.15, 1]},
    "Checkpoint": {"color": [0.25, 0.95, 0.35, 0.35]},
    "CheckpointPost": {"color": [0.95, 0.95, 0.95, 1]},
    "CheckpointBanner": {"color": [0.2, 0.75, 0.3, 1]},
    "ObjectGlow": {"color": [1.0, 0.62, 0.15, 0.4]},
    "FuelCan": {"color": [0.85, 0.12, 0.1, 1]},
    "PhotoSpot": {"color": [0.3, 0.65, 1.0, 0.35]},
    "Sign": {"color": [0.95, 0.95, 0.9, 1]},
    # The snow world of the numbered levels (EnviormentSetting): the same surfaces under snow.
    "SnowRoad": {"color": [0.82, 0.85, 0.9, 1], "mainTexture": "snow"},
    "SnowGround": {"color": [0.95, 0.96, 1, 1], "mainTexture": "snow"},
    "SnowParkingArea": {"color": [0.86, 0.9, 0.96, 1], "mainTexture": "parking", "mainTextureScale": [10, 3]},
    "SnowTreeCrown": {"color": [0.86, 0.92, 0.94, 1]},
    "SnowTreeTrunk": {"color": [0.42, 0.36, 0.32, 1]},
    "SnowRamp": {"color": [0.78, 0.8, 0.86, 1]},
    "SignPost": {"color": [0.35, 0.35, 0.38, 1]},
}


def material(name):
    m = {"name": name}
    m.update(MATERIALS[name])
    return m


def mesh(kind, size=None, material_name=None, **extra):
    """A MeshRenderer; `material_name` names one of MATERIALS, or is a material record itself."""
    mat = None
    if material_name:
        mat = material(material_name) if isinstance(material_name, str) else material_name
    return _mesh(kind, size, mat, **extra)


def box(name, size, pos, mat, rot=None, children=None):
    return obj(name, [mesh("box", size, mat)], children, pos=pos, rot=rot)


def cylinder(name, diameter, height, pos, mat, rot=None):
    return obj(name, [mesh("cylinder", (diameter, height, diameter), mat)], pos=pos, rot=rot)


# UI colours.
PANEL = [0.07, 0.09, 0.13, 0.92]
HUD_BG = [0.05, 0.07, 0.1, 0.7]
DIM = [0, 0, 0, 0.6]
GREEN = [0.2, 0.62, 0.3, 1]
BLUE = [0.2, 0.45, 0.8, 1]
RED = [0.8, 0.22, 0.2, 1]
ORANGE = [0.92, 0.55, 0.15, 1]
GREY = [0.3, 0.33, 0.38, 0.9]
GOLD = [1.0, 0.8, 0.15, 1]


def panel_window(name, title, title_color, buttons, body=None, size=(600, 420)):
    """A modal panel: a dimmed full-screen backdrop (it keeps taps off the HUD) and a centred window
    with a title, `body`, and a row of `buttons`, each (name, caption, binding, colour)."""
    w, h = size
    row = []
    n = len(buttons)
    gap, bw = 24, 168
    x0 = -((n - 1) * (bw + gap)) / 2
    for i, (bname, caption, binding, colour) in enumerate(buttons):
        row.append(button(bname, rect((0.5, 0), (x0 + i * (bw + gap), 36), (bw, 64), pivot=(0.5, 0)), caption, binding, colour))
    window = obj("Window", [rect(size=size), image(PANEL)], [
        label("Title", title, 44, title_color, r=rect((0.5, 1), (0, -28), (w - 40, 60), pivot=(0.5, 1))),
    ] + (body or []) + [obj("Buttons", [stretch()], row)])
    return obj(name, [stretch(), image(DIM)], [window], active=False)
