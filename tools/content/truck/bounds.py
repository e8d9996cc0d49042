"""What keeps a vehicle inside its world: barrier walls just inside the height field's edges, the
WorldBounds watcher that puts a vehicle that still gets out (or falls through the ground) back on
the nearest road, and the fade it uses."""
from scenelib import obj, comp, vec
from scenelib.ui import stretch, image

FADE = "/Canvas/RecoverFade"
WALL_THICKNESS = 4.0
WALL_INSET = 1.0  # the walls' inner faces stand this far inside the ground's edge


def world_bounds(field, roads):
    """The bounds object of a world whose ground is `field` and whose road strips are under the
    sibling object `roads`. Its walls reach from below the ground to well above its highest point."""
    half = field.extent / 2
    bottom, top = -10.0, max(field.heights) + 10.0
    height, mid_y = top - bottom, (top + bottom) / 2
    off = half - WALL_INSET + WALL_THICKNESS / 2
    length = field.extent + 2 * WALL_THICKNESS
    walls = [
        comp("BoxCollider", size=vec(WALL_THICKNESS, height, length), center=vec(sx * off, mid_y, 0)) for sx in (-1, 1)
    ] + [
        comp("BoxCollider", size=vec(length, height, WALL_THICKNESS), center=vec(0, mid_y, sz * off)) for sz in (-1, 1)
    ]
    watcher = comp("WorldBounds", extent=field.extent, floorHeight=-4, roads=f"../{roads}", vehicles="/Vehicles", fade=FADE,
                   fadeTime=0.3)
    return obj("Bounds", [watcher] + walls)


def fade_panel():
    """The full-screen black the bounds fade through; it never catches the pointer."""
    return obj("RecoverFade", [stretch(), image([0, 0, 0, 0], raycast=False)], active=False)
