#!/usr/bin/env python3
"""Writes the task-list scene of the name-entry menu's path, content/scenes/LevelSelection.json.

    python3 tools/content/level_selection.py

The name-entry menu (MainMenuUI) loads this scene by name; build.json also lists it as "levels".
It offers the way on to the gameplay scene under its loader's name "TruckGamePlay" (the saved
task is played) and the way home; the task-list panels of the main scene are the task-list
script's.

    /Menu        SocailManager (the buttons' target)
    /MainCamera
    /Canvas      title, PLAY and HOME
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import Output  # noqa: E402
from truck.frontend import BLUE, GOLD, GREEN, GREY, WHITE, bind, button, canvas, comp, label, obj, rect, ui_camera  # noqa: E402


def level_selection_scene():
    go = lambda scene: bind("/Menu", "SocailManager", "gotoLevel", string=scene)  # noqa: E731
    return {"objects": [
        obj("Menu", [comp("SocailManager")]),
        ui_camera(),
        canvas("Canvas", [
            label("Title", "TASKS", 64, GOLD, r=rect((0.5, 1), (0, -40), (900, 90), pivot=(0.5, 1))),
            label("Hint", "Drive the task you chose last, or go back to the menu.", 26, WHITE,
                  r=rect((0.5, 0.5), (0, 80), (900, 40))),
            button("PlayButton", rect((0.5, 0.5), (0, -10), (320, 78)), "PLAY", go("TruckGamePlay"), GREEN, 32),
            button("HomeButton", rect((0, 0), (40, 40), (200, 64), pivot=(0, 0)), "HOME", go("MainMenu"), GREY),
        ]),
    ]}



def build(out):
    out.writer(__file__)("scenes/LevelSelection.json", level_selection_scene(), "The task-list scene of the name-entry menu.")


if __name__ == "__main__":
    sys.exit(Output.main(build))
