#!/usr/bin/env python3
"""Writes the second main-menu layout, content/scenes/MainMenuTest.json (the Test component).

    python3 tools/content/menu_test.py

Its buttons grow under the pointer, its settings are a quality button and a sound icon, and play
or free drive open the showroom with the vehicle canvas (the showroom itself is the garage
script's; here BusSelection and VehicleCanvas are the objects Test refers to, and the canvas's
DRIVE button goes straight to the gameplay scene).

    /MenuController   Test, MainMenuHandler, SocailManager
    /GameSounds       the click (SoundController)
    /MainCamera, /ShowroomCamera (jeepCam, hidden)
    /Canvas           MenuPanel (the Test's MainMenu), Settings, BusSelection, VehicleCanvas, BlackOut
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import Output  # noqa: E402
from truck.frontend import (BLUE, GOLD, GREEN, GREY, PANEL, WHITE, bind, black_out, button, canvas,  # noqa: E402
                            comp, image, label, obj, rect, stretch, ui_camera)

MENU = "/MenuController"
PANEL_PATH = "/Canvas/MenuPanel"


def test(method, **arg):
    return bind(MENU, "Test", method, **arg)


def hover(path):
    """Pointer enter and exit grow and shrink the button at `path`."""
    return comp("EventTrigger", triggers=[
        {"eventID": "PointerEnter", "callback": [test("OnPointerEnterCalled", object=path)]},
        {"eventID": "PointerExit", "callback": [test("OnPointerExitCalled", object=path)]},
    ])


def menu_panel():
    def big(name, y, caption, method, colour):
        path = f"{PANEL_PATH}/{name}"
        return button(name, rect((0.5, 0.5), (0, y), (360, 78)), caption, test(method), colour, 32, extra=[hover(path)])

    return obj("MenuPanel", [stretch()], [
        label("Title", "TRUCK MISSIONS", 72, GOLD, r=rect((0.5, 1), (0, -40), (1000, 100), pivot=(0.5, 1))),
        big("PlayButton", 60, "PLAY", "PlayClick", GREEN),
        big("FreeDriveButton", -40, "FREE DRIVE", "FreeClick", BLUE),
    ])


def settings_panel():
    return obj("Settings", [rect((1, 1), (-24, -24), (260, 170), pivot=(1, 1)), image(PANEL)], [
        button("QualityButton", rect((0.5, 1), (0, -16), (220, 64), pivot=(0.5, 1)), "低", test("QualitySettingsButtonPressed"),
               BLUE, 30),
        button("SoundButton", rect((0.5, 0), (0, 16), (220, 64), pivot=(0.5, 0)), "", test("SoundSettings"), GREY, 26, children=[
            label("SoundOnIcon", "SOUND ON", 24, [0.5, 1, 0.55, 1]),
            label("SoundOffIcon", "SOUND OFF", 24, [1, 0.5, 0.45, 1], active=False),
        ]),
    ])


def showroom_objects():
    return [
        obj("BusSelection", [stretch(), image([0.04, 0.06, 0.09, 0.96])], [
            label("Title", "SHOWROOM", 44, WHITE, r=rect((0.5, 1), (0, -30), (900, 60), pivot=(0.5, 1))),
        ], active=False),
        obj("VehicleCanvas", [stretch()], [
            button("DriveButton", rect((1, 0), (-40, 40), (240, 72), pivot=(1, 0)), "DRIVE",
                   bind(MENU, "SocailManager", "gotoLevel", string="GamePlay"), GREEN, 30),
        ]),
    ]


def menu_test_scene():
    settings = "/Canvas/Settings/SoundButton"
    return {"objects": [
        obj("MenuController", [
            comp("Test", BusSelection="/Canvas/BusSelection", jeepCam="/ShowroomCamera", MainMenu=PANEL_PATH,
                 blackOut="/Canvas/BlackOut", GameSounds="/GameSounds", VehicleCanvas="/Canvas/VehicleCanvas",
                 soundOnIcon=settings + "/SoundOnIcon", soundOffIcon=settings + "/SoundOffIcon",
                 QualitySettingsText="/Canvas/Settings/QualityButton/Label"),
            comp("MainMenuHandler"),
            comp("SocailManager"),
        ]),
        obj("GameSounds", [comp("SoundController", ButtonAudioClip="click")]),
        ui_camera(),
        obj("ShowroomCamera", [comp("Camera", fieldOfView=45)], pos=(0, 2.2, -7), active=False),
        canvas("Canvas", [menu_panel(), settings_panel()] + showroom_objects() + [black_out()]),
    ]}



def build(out):
    out.writer(__file__)("scenes/MainMenuTest.json", menu_test_scene(), "The second main-menu layout (Test).")


if __name__ == "__main__":
    sys.exit(Output.main(build))
