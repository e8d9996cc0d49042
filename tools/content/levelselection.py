#!/usr/bin/env python3
"""The "LevelSelection" scene (content/scenes/LevelSelection.json): the task list of the menu
variant that loads it, with the lock rule of "lockFrom" (SelectionUI, truck/panels.py).

    python3 tools/content/levelselection.py     this scene only
    python3 tools/content/build_all.py          every scene

    /GameSounds   SoundController (the click)
    /MainCamera   Camera, AudioListener and the scene's music source (muted when sound is off)
    /BackKey      SelectionScreenBackHandler: the back key returns to "MainMenu"
    /Canvas       the list (LevelList, scrolling when it is taller than the screen) and the loading overlay
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import obj, comp, Output  # noqa: E402
from scenelib.ui import stretch, image, label, WHITE  # noqa: E402
from truck import panels  # noqa: E402


def level_selection_scene():
    return {"objects": [
        obj("GameSounds", [comp("SoundController", ButtonAudioClip="click")]),
        obj("MainCamera", [comp("Camera", backgroundColor=[0.05, 0.07, 0.1, 1]), comp("AudioListener"),
                           comp("AudioSource", clip="menu_music", loop=True, playOnAwake=True)]),
        obj("AdLayer", [comp("AdInitializer")]),
        obj("BackKey", [comp("SelectionScreenBackHandler")]),
        obj("Canvas", [stretch(), comp("Canvas", referenceResolution=panels.REF)], [
            panels.level_selection_list("/Canvas", "/Canvas/Loading", "/GameSounds", "/MainCamera"),
            obj("Loading", [stretch(), image([0.02, 0.03, 0.05, 0.94])], [label("Label", "LOADING...", 44, WHITE)],
                active=False),
        ]),
    ]}


def build(out):
    write = out.writer(__file__)
    write("scenes/LevelSelection.json", level_selection_scene(), "The task-list scene of the menu variant that loads it.")


if __name__ == "__main__":
    sys.exit(Output.main(build))
