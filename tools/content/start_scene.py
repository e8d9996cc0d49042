#!/usr/bin/env python3
"""Writes the start scene, content/scenes/Start.json: the splash the game opens with.

    python3 tools/content/start_scene.py

    /Splash          TAVOStartLoading: "MainMenu" 1.2 s after the first frame
    /Music           MusicManager and the looping menu music (kept in the first two scenes)
    /AppSingleton    the scene-persistent single instance
    /StoragePath     PersistanceStoragePath
    /MainCamera      clears the screen; the audio listener
    /Canvas          title, a pulsing mark and a progress line
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import Output  # noqa: E402
from truck.frontend import GOLD, WHITE, canvas, comp, label, obj, pulse, rect, ui_camera  # noqa: E402


def start_scene():
    return {"objects": [
        obj("Splash", [comp("TAVOStartLoading")]),
        obj("Music", [comp("AudioSource", clip="menu_music", loop=True, volume=0.6), comp("MusicManager")]),
        obj("AppSingleton", [comp("AppSingleton")]),
        obj("StoragePath", [comp("PersistanceStoragePath")]),
        ui_camera((0.04, 0.05, 0.08, 1)),
        canvas("Canvas", [
            label("Title", "TRUCK MISSIONS", 84, GOLD, r=rect((0.5, 0.5), (0, 90), (1000, 120))),
            label("Subtitle", "twenty tasks on the hill roads", 28, WHITE, r=rect((0.5, 0.5), (0, 10), (800, 40))),
            pulse("Mark", rect((0.5, 0.5), (0, -110), (56, 56))),
        ]),
    ]}



def build(out):
    out.writer(__file__)("scenes/Start.json", start_scene(), "The start scene: splash, menu music, then the main menu.")


if __name__ == "__main__":
    sys.exit(Output.main(build))
