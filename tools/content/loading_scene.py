#!/usr/bin/env python3
"""Writes the loading scene, content/scenes/TAVOInGameLoadingAnimated.json.

    python3 tools/content/loading_scene.py

A caller saves a scene name under "TAVOSceneToLoadName" and loads this scene; on its first frame
LoadCustomSceneOnStart hands the name to the ASyncSceneLoader, which fades the loading screen in,
waits a second and shows the load's progress as a fill and a percentage.

    /Loader                 LoadCustomSceneOnStart + ASyncSceneLoader (+ SocailManager for the error's way out)
    /Canvas/LoadingScreen   HDK_UIFade + CanvasGroup (starts transparent and hidden); bar, percentage,
                            pulsing circle, one of three hints (LoadingHelpHandler)
    /Canvas/BlackGui        HDK_UIFade + CanvasGroup over everything
    /Canvas/LoadError       shown when the load fails, with a way back to the menu
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import Output  # noqa: E402
from truck.frontend import (BLUE, DIM, GOLD, GREY, PANEL, WHITE, bind, button, canvas, comp,  # noqa: E402
                            image, label, obj, pulse, rect, stretch, ui_camera)

SCREEN = "/Canvas/LoadingScreen"
HINTS = ["Tip: keep off the traffic; a touch fails the task.",
         "Tip: the handbrake turns the truck tighter on the hairpins.",
         "Tip: every finished task pays 500 coins for the garage."]


def loading_screen():
    hints = [label(f"Help{i + 1}", h, 24, WHITE, r=rect((0.5, 0), (0, 60), (1000, 40), pivot=(0.5, 0)))
             for i, h in enumerate(HINTS)]
    return obj("LoadingScreen", [stretch(), image([0.03, 0.04, 0.07, 1]), comp("CanvasGroup", alpha=0),
                                 comp("HDK_UIFade"), comp("LoadFailureNotice", ErrorPanel="/Canvas/LoadError", Message="/Canvas/LoadError/Window/Message"),
                                 comp("LoadingHelpHandler", Help1=SCREEN + "/Help1", Help2=SCREEN + "/Help2",
                                      Help3=SCREEN + "/Help3")], [
        label("Title", "LOADING", 56, GOLD, r=rect((0.5, 0.5), (0, 120), (800, 80))),
        pulse("Circle", rect((0.5, 0.5), (0, 20), (64, 64))),
        obj("Bar", [rect((0.5, 0.5), (0, -80), (640, 28)), image([0.15, 0.17, 0.22, 1], raycast=False)], [
            obj("Fill", [stretch(), comp("Image", color=GOLD, raycastTarget=False, fillMethod="Horizontal", fillAmount=0)]),
        ]),
        label("Percentage", "0", 30, WHITE, r=rect((0.5, 0.5), (0, -130), (200, 40))),
    ] + hints, active=False)


def load_error():
    return obj("LoadError", [stretch(), image(DIM)], [
        obj("Window", [rect(size=(760, 320)), image(PANEL)], [
            label("Message", "LOADING FAILED", 24, [1, 0.55, 0.5, 1], r=rect((0.5, 0.5), (0, 50), (700, 180))),
            button("MenuButton", rect((0.5, 0), (0, 30), (220, 64), pivot=(0.5, 0)), "MAIN MENU",
                   bind("/Loader", "SocailManager", "gotoLevel", string="MainMenu"), BLUE),
        ]),
    ], active=False)


def loading_scene():
    return {"objects": [
        obj("Loader", [
            comp("ASyncSceneLoader", CircleLoadingEffect=SCREEN + "/Circle", BlackGui="/Canvas/BlackGui",
                 LoadingScreen=SCREEN, LoadingScaleImage=SCREEN + "/Bar/Fill", LoadingPercentage=SCREEN + "/Percentage"),
            comp("LoadCustomSceneOnStart", Loader="/Loader"),
            comp("SocailManager"),
        ]),
        ui_camera((0.02, 0.03, 0.05, 1)),
        canvas("Canvas", [
            loading_screen(),
            load_error(),
            obj("BlackGui", [stretch(), image([0, 0, 0, 0.35], raycast=False), comp("CanvasGroup", alpha=0, blocksRaycasts=False),
                             comp("HDK_UIFade")]),
        ]),
    ]}



def build(out):
    out.writer(__file__)("scenes/TAVOInGameLoadingAnimated.json", loading_scene(),
          "The loading scene: loads the scene saved under TAVOSceneToLoadName, with progress.")


if __name__ == "__main__":
    sys.exit(Output.main(build))
