#!/usr/bin/env python3
"""Writes the main menu scene, content/scenes/MainMenu.json.

    python3 tools/content/main_menu.py

One scene, many panels: each panel below has one function, and main_menu_scene() puts them under
the canvas. The showroom (BusSelection), task list (LevelSelection) and environment panels
(EnvSelection, EnvironmentSelection), the store and the gift card come from truck/panels.py and
truck/store_panels.py.

    /MenuController   MainMenu (references every panel), MainMenuHandler, FullScreenOption, SocailManager
    /GameSounds       the menu's sound object: its audio source (muted by the loading panel) and the click
    /Music            MusicManager: the start scene's music carries on; this copy removes itself
    /RateUs           RateUsDialogueDisplay: the rate-us dialogue on the first and every third menu visit
    /MainCamera       clears the screen; the audio listener
    /ShowroomStage    the showroom vehicles on their turntables, and jeepCam, the showroom camera
                      (hidden until Play) (truck/panels.py)
    /Store            ProductsPurchaseHandler (the store's items) and the store, gift-card and
                      environment-panel switches (truck/store_panels.py)
    /BackKey          MainMenuBackHandler: the back key opens the exit dialogue
    /Canvas           MainMenuPanel, SettingController, BusSelection, LevelSelection, EnvSelection,
                      EnvironmentSelection, StoreScreen, GiftCard, BlackOut, Loading, LoadError,
                      RateUsDialogue
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import Output  # noqa: E402
from truck.frontend import (BLUE, DIM, GOLD, GREEN, GREY, ORANGE, PANEL, RED, WHITE, bind, black_out,  # noqa: E402
                            button, canvas, comp, image, label, load_error, obj, pulse, rect, stretch, ui_camera)

from truck import panels  # noqa: E402  (the showroom, the task list, the exit dialogue)
from truck import store_panels  # noqa: E402  (the environment panels, the store, the gift card)

MENU = "/MenuController"
STAGE = "/ShowroomStage"
CANVAS = "/Canvas"
PROMOTION_LINK = "https://play.example.com/store/apps/truck-missions-2"


def menu(method, **arg):
    return bind(MENU, "MainMenu", method, **arg)


def settings(method):
    return bind(CANVAS + "/SettingController", "GameplaySettings", method)


def main_menu_panel():
    def big(name, y, caption, method, colour, hide_menu=False):
        # Play and free drive also put the menu away: the showroom lies over the 3D stage, not over it.
        binding = [menu(method), bind(CANVAS + "/MainMenuPanel", "BlackOutControll", "hide")] if hide_menu else menu(method)
        return button(name, rect((0.5, 0.5), (0, y), (360, 78)), caption, binding, colour, 32)

    def small(name, x, caption, binding, colour):
        return button(name, rect((0.5, 0), (x, 40), (220, 60), pivot=(0.5, 0)), caption, binding, colour, 22)

    return obj("MainMenuPanel", [stretch(), comp("BlackOutControll")], [
        label("Title", "TRUCK MISSIONS", 72, GOLD, r=rect((0.5, 1), (0, -40), (1000, 100), pivot=(0.5, 1))),
        obj("Coins", [rect((1, 1), (-30, -30), (240, 56), pivot=(1, 1)), image([0.05, 0.07, 0.1, 0.8])], [
            obj("CoinIcon", [rect((0, 0.5), (32, 0), (34, 34)), image(GOLD, raycast=False)], rot=(0, 0, 45)),
            label("TotalCoins", "0", 30, GOLD, r=rect((0, 0.5), (70, 0), (160, 50), pivot=(0, 0.5)), align="MiddleLeft"),
        ]),
        # The older numbered-level path opens from here: its start menu is a scene of its own.
        button("LevelsButton", rect((0, 1), (30, -100), (200, 56), pivot=(0, 1)), "LEVELS",
               bind(MENU, "SocailManager", "gotoLevel", string="StartMenu"), GREY, 22),
        # The player's name is entered in the name-entry layout; its MENU button comes back here.
        button("NameButton", rect((0, 1), (30, -168), (200, 56), pivot=(0, 1)), "YOUR NAME",
               bind(MENU, "SocailManager", "gotoLevel", string="MainMenuUI"), GREY, 22),
        big("PlayButton", 90, "PLAY", "PlayClick", GREEN, hide_menu=True),
        big("FreeDriveButton", -5, "FREE DRIVE", "FreeClick", BLUE, hide_menu=True),
        big("SettingsButton", -100, "SETTINGS", "SettingClick", GREY),
        obj("Bottom", [stretch()], [
            small("EnvironmentButton", -480, "ENVIRONMENT", menu("EnvSelectionButtonOnClick"), GREY),
            small("WatchVideoButton", -240, "+500 VIDEO", menu("WatchVideoAd"), ORANGE),
            small("MoreAppsButton", 0, "MORE GAMES", menu("MoreAppsClick"), GREY),
            small("PromotionButton", 240, "TRUCK 2", menu("GamePromotionLink", string=PROMOTION_LINK), BLUE),
            small("QuitButton", 480, "QUIT", bind(MENU, "SocailManager", "quitGame"), RED),
        ]),
        store_panels.store_button(),
    ])


def settings_panel():
    path = CANVAS + "/SettingController/Window"
    return obj("SettingController", [stretch(), image(DIM),
                                     comp("GameplaySettings", soundOnIcon=path + "/SoundButton/SoundOnIcon",
                                          soundOffIcon=path + "/SoundButton/SoundOffIcon",
                                          QualitySettingsText=path + "/QualityButton/Label")], [
        obj("Window", [rect(size=(640, 460)), image(PANEL)], [
            label("Title", "SETTINGS", 44, WHITE, r=rect((0.5, 1), (0, -26), (560, 60), pivot=(0.5, 1))),
            label("QualityCaption", "GRAPHICS", 22, [0.8, 0.85, 0.9, 1], r=rect((0.5, 0.5), (-150, 80), (240, 30))),
            button("QualityButton", rect((0.5, 0.5), (-150, 30), (220, 64)), "低", settings("QualitySettingsButtonPressed"), BLUE, 30),
            label("SoundCaption", "SOUND", 22, [0.8, 0.85, 0.9, 1], r=rect((0.5, 0.5), (150, 80), (240, 30))),
            button("SoundButton", rect((0.5, 0.5), (150, 30), (220, 64)), "", settings("SoundSettings"), BLUE, 26, children=[
                label("SoundOnIcon", "ON", 28, [0.5, 1, 0.55, 1]),
                label("SoundOffIcon", "OFF", 28, [1, 0.5, 0.45, 1], active=False),
            ]),
            button("SoundOnButton", rect((0.5, 0.5), (-110, -70), (200, 56)), "SOUND ON", menu("SoundON"), GREEN, 22),
            button("SoundOffButton", rect((0.5, 0.5), (110, -70), (200, 56)), "SOUND OFF", menu("SoundOFF"), GREY, 22),
            button("CloseButton", rect((0.5, 0), (0, 26), (200, 60), pivot=(0.5, 0)), "CLOSE", menu("CloseSettings"), GREY),
        ]),
    ], active=False)


def placeholder_panel(name, title, children=None, components=None):
    """A panel another script fills (showroom, task list, environment); hidden at start."""
    return obj(name, [stretch(), image([0.04, 0.06, 0.09, 0.96])] + (components or []), [
        label("Title", title, 44, WHITE, r=rect((0.5, 1), (0, -30), (900, 60), pivot=(0.5, 1))),
    ] + (children or []), active=False)


def loading_panel():
    return obj("Loading", [stretch(), image([0.02, 0.03, 0.05, 0.96]),
                           comp("LoadFailureNotice", ErrorPanel=CANVAS + "/LoadError", Message=CANVAS + "/LoadError/Window/Message")], [
        label("Label", "LOADING...", 44, WHITE, r=rect((0.5, 0.5), (0, 40), (600, 60))),
        obj("Spinner", [rect((0.5, 0.5), (0, -60), (60, 60)), image(GOLD, raycast=False),
                        comp("LoadingSpin", GameSounds="/GameSounds", rotationDirection=[0, 0, -180])]),
        label("Hint", "Tip: the handbrake turns the truck tighter on the hairpins.", 22, [0.8, 0.85, 0.9, 1],
              r=rect((0.5, 0), (0, 60), (1000, 34), pivot=(0.5, 0))),
    ], active=False)


def rate_us_dialogue():
    """Shown by RateUsDialogueDisplay; its buttons close it (the rating record lives with RatingSystem)."""
    return obj("RateUsDialogue", [stretch(), image(DIM), comp("BlackOutControll")], [
        obj("Window", [rect(size=(660, 360)), image(PANEL)], [
            label("Title", "Enjoying the game?", 40, GOLD, r=rect((0.5, 1), (0, -28), (600, 56), pivot=(0.5, 1))),
            label("Message", "If you like driving these trucks, please rate us in the store. Thank you!", 24, WHITE,
                  r=rect((0.5, 0.5), (0, 20), (580, 110))),
            button("RateButton", rect((0.5, 0), (-120, 36), (200, 64), pivot=(0.5, 0)), "RATE NOW",
                   [bind(MENU, "SocailManager", "openThisLink", string=PROMOTION_LINK.replace("-2", "")),
                    bind(CANVAS + "/RateUsDialogue", "BlackOutControll", "hide")], GREEN, 24),
            button("LaterButton", rect((0.5, 0), (120, 36), (200, 64), pivot=(0.5, 0)), "LATER",
                   bind(CANVAS + "/RateUsDialogue", "BlackOutControll", "hide"), GREY, 24),
        ]),
    ], active=False)


def showroom_with_worlds():
    """The showroom, with the button to the environment panel at its bottom left."""
    showroom = panels.showroom_panel(CANVAS, STAGE, CANVAS + "/BlackOut", CANVAS + "/Loading", CANVAS + "/LevelSelection",
                                     CANVAS + "/MainMenuPanel", "/GameSounds", name="BusSelection")
    showroom["children"].append(store_panels.env_button())
    return showroom


def main_menu_scene():
    return {"objects": [
        obj("MenuController", [
            comp("MainMenu", BusSelection=CANVAS + "/BusSelection", EnvSelection=CANVAS + "/EnvSelection",
                 LevelSelection=CANVAS + "/LevelSelection", blackOut=CANVAS + "/BlackOut", Loading=CANVAS + "/Loading",
                 TotalCoins=CANVAS + "/MainMenuPanel/Coins/TotalCoins", SettingController=CANVAS + "/SettingController",
                 EnvironmentSelection=CANVAS + "/EnvironmentSelection", jeepCam=STAGE + "/ShowroomCamera", GameSounds="/GameSounds"),
            comp("MainMenuHandler"),
            comp("FullScreenOption"),
            comp("SocailManager"),
        ]),
        obj("GameSounds", [comp("AudioSource", clip="click", playOnAwake=False), comp("SoundController", ButtonAudioClip="click")]),
        obj("Music", [comp("AudioSource", clip="menu_music", loop=True, volume=0.6), comp("MusicManager")]),
        obj("RateUs", [comp("RateUsDialogueDisplay", Dialogue=CANVAS + "/RateUsDialogue")]),
        # Behind the menu, the showroom vehicle on its turntable, seen from the showroom viewpoint.
        ui_camera(pos=(7.5, 3.4, 8.5), rot=(12, 200, 0)),
        panels.showroom_stage(STAGE[1:], camera_shown=False),
        store_panels.switches("Store", CANVAS, CANVAS + "/BlackOut", CANVAS + "/BusSelection"),
        obj("BackKey", [comp("MainMenuBackHandler", ExitDialogue=CANVAS + "/ExitDialogue")]),
        canvas("Canvas", [
            main_menu_panel(),
            settings_panel(),
            showroom_with_worlds(),
            panels.task_list_panel(CANVAS, CANVAS + "/BusSelection", CANVAS + "/Loading", CANVAS + "/BlackOut",
                                   "/GameSounds", name="LevelSelection"),
            store_panels.env_panel(CANVAS, CANVAS + "/BusSelection", CANVAS + "/Loading", CANVAS + "/BlackOut"),
            store_panels.env_dialog(CANVAS, CANVAS + "/LevelSelection", CANVAS + "/Loading"),
            store_panels.store_panel(CANVAS),
            store_panels.gift_card(CANVAS),
            black_out(),
            loading_panel(),
            load_error(CANVAS + "/Loading"),
            rate_us_dialogue(),
            panels.exit_dialog(CANVAS, "ExitButtonMainMenuHandler", "QUIT?", "Do you want to leave the game?"),
        ]),
    ]}



def build(out):
    out.writer(__file__)("scenes/MainMenu.json", main_menu_scene(), "The main menu scene: the menu and its panels.")


if __name__ == "__main__":
    sys.exit(Output.main(build))
