#!/usr/bin/env python3
"""Writes the second main-menu layout, content/scenes/MainMenuTest.json (the Test component).

    python3 tools/content/menu_test.py

Its buttons grow under the pointer, its settings are a quality button and a sound icon, and play
or free drive open the showroom (truck/panels.py) on its own canvas; the showroom leads on to the
task list and the loading panel as in the main menu scene.

    /MenuController   Test, MainMenuHandler, SocailManager
    /GameSounds       the menu's audio source (muted by the loading panel) and the click
    /MainCamera       the view behind the menu
    /ShowroomStage    the showroom vehicles and the showroom camera (jeepCam, hidden until play),
                      which glides to the vehicle on show
    /Canvas           MenuPanel (the Test's MainMenu, with its Settings), LevelSelection (the task list),
                      Loading, BlackOut
    /VehicleCanvas    the showroom's canvas: BusSelection
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import Output  # noqa: E402
from truck.frontend import (BLUE, GOLD, GREEN, GREY, PANEL, WHITE, bind, black_out, button, canvas,  # noqa: E402
                            comp, image, label, obj, rect, stretch, ui_camera)
from truck import panels  # noqa: E402  (the showroom stage and panel, the task list)

MENU = "/MenuController"
PANEL_PATH = "/Canvas/MenuPanel"
STAGE = "/ShowroomStage"
VEHICLE_CANVAS = "/VehicleCanvas"
SHOWROOM = VEHICLE_CANVAS + "/BusSelection"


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
        # The settings go away with the menu, clear of the showroom's coin box.
        settings_panel(),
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


def loading_panel():
    """The loading panel: mutes the menu sound, then loads the gameplay scene a second later."""
    return obj("Loading", [stretch(), image([0.02, 0.03, 0.05, 0.96])], [
        label("Label", "LOADING...", 44, WHITE, r=rect((0.5, 0.5), (0, 40), (600, 60))),
        obj("Spinner", [rect((0.5, 0.5), (0, -60), (60, 60)), image(GOLD, raycast=False),
                        comp("LoadingSpin", GameSounds="/GameSounds", rotationDirection=[0, 0, -180])]),
    ], active=False)


def menu_test_scene():
    settings = PANEL_PATH + "/Settings/SoundButton"
    stage = panels.showroom_stage(STAGE[1:], camera_shown=False)
    # The showroom camera glides to the viewpoint of the vehicle on show (its CameraMovement);
    # Test aims it at the stored vehicle on the first frame, before the showroom opens.
    # The showroom's buttons live on their own canvas (VehicleCanvas), over the 3D stage.
    showroom = panels.showroom_panel(VEHICLE_CANVAS, STAGE, "/Canvas/BlackOut", "/Canvas/Loading",
                                     "/Canvas/LevelSelection", PANEL_PATH, "/GameSounds", name="BusSelection")
    return {"objects": [
        obj("MenuController", [
            comp("Test", BusSelection=SHOWROOM, jeepCam=STAGE + "/ShowroomCamera", MainMenu=PANEL_PATH,
                 blackOut="/Canvas/BlackOut", GameSounds="/GameSounds", VehicleCanvas=VEHICLE_CANVAS,
                 soundOnIcon=settings + "/SoundOnIcon", soundOffIcon=settings + "/SoundOffIcon",
                 QualitySettingsText=PANEL_PATH + "/Settings/QualityButton/Label"),
            comp("MainMenuHandler"),
            comp("SocailManager"),
        ]),
        obj("GameSounds", [comp("AudioSource", clip="click", playOnAwake=False), comp("SoundController", ButtonAudioClip="click")]),
        ui_camera(pos=(7.5, 3.4, 8.5), rot=(12, 200, 0)),
        stage,
        canvas("Canvas", [
            menu_panel(),
            panels.task_list_panel("/Canvas", SHOWROOM, "/Canvas/Loading", "/Canvas/BlackOut", "/GameSounds",
                                   name="LevelSelection"),
            loading_panel(), black_out(),
        ]),
        canvas(VEHICLE_CANVAS[1:], [showroom], order=1),
    ]}


def build(out):
    out.writer(__file__)("scenes/MainMenuTest.json", menu_test_scene(), "The second main-menu layout (Test).")


if __name__ == "__main__":
    sys.exit(Output.main(build))
