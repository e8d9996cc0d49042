"""Pieces the front-end scenes share (start, loading and menu scenes): the canvas and camera of a
menu scene, a pulsing mark, the black-out overlay and the load-error panel. The names the scene
scripts use from the library and the look are re-exported here, so a script imports one module."""
from scenelib import bind, comp, obj  # noqa: F401
from scenelib.ui import WHITE, button, image, label, rect, stretch, text  # noqa: F401
from truck.looks import BLUE, DIM, GOLD, GREEN, GREY, ORANGE, PANEL, RED  # noqa: F401


def canvas(name, children, order=0):
    fields = {"referenceResolution": [1280, 720]}
    if order:
        fields["sortingOrder"] = order
    return obj(name, [stretch(), comp("Canvas", **fields)], children)


def ui_camera(colour=(0.05, 0.07, 0.1, 1), pos=None, rot=None):
    """The scene's own camera; placed (pos, rot) where a scene has something to show behind its menu."""
    extra = {k: v for k, v in (("pos", pos), ("rot", rot)) if v is not None}
    return obj("MainCamera", [comp("Camera", backgroundColor=list(colour)), comp("AudioListener")], **extra)


def pulse(name, r, colour=GOLD, seconds=1.0, active=True):
    """A square that swells and shrinks once a second: its Animation's default clip loops."""
    clip = {"name": "Pulse", "length": seconds, "wrapMode": "Loop", "curves": [
        {"path": "", "component": "Transform", "field": "localScale",
         "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": seconds / 2, "value": [1.35, 1.35, 1]},
                  {"time": seconds, "value": [1, 1, 1]}]}]}
    return obj(name, [r, image(colour, raycast=False), comp("Animation", clip="Pulse", clips=[clip])],
               rot=(0, 0, 45), active=active)


def black_out(name="BlackOut", seconds=0.5):
    """A full-screen black overlay that fades out when shown and then hides itself (its clip's last event)."""
    clip = {"name": "FadeOut", "length": seconds, "wrapMode": "Once",
            "events": [{"time": seconds, "method": "hide"}],
            "curves": [{"path": "", "component": "Image", "field": "color",
                        "keys": [{"time": 0, "value": [0, 0, 0, 1]}, {"time": seconds, "value": [0, 0, 0, 0]}]}]}
    return obj(name, [stretch(), image([0, 0, 0, 1], raycast=False), comp("Animation", clip="FadeOut", clips=[clip]),
                      comp("BlackOutControll")], active=False)


def load_error(path_prefix, name="LoadError"):
    """The message a loading overlay leaves when its scene load fails (LoadFailureNotice)."""
    return obj(name, [stretch(), image(DIM)], [
        obj("Window", [rect(size=(760, 300)), image(PANEL)], [
            label("Message", "LOADING FAILED", 24, [1, 0.55, 0.5, 1], r=rect((0.5, 0.5), (0, 40), (700, 180))),
            button("OkButton", rect((0.5, 0), (0, 30), (180, 64), pivot=(0.5, 0)), "OK",
                   bind(path_prefix, "LoadFailureNotice", "Dismiss"), GREY),
        ]),
    ], active=False)
