#!/usr/bin/env python3
"""Writes the name-entry menu layout, content/scenes/MainMenuUI.json (the MainMenuUI component).

    python3 tools/content/menu_ui.py

A greeting or a small name field, a full-screen name dialogue on the first visit (with on-screen
keys for devices without a keyboard), a saved sound toggle, and PLAY, which loads the task-list
scene "LevelSelection".

    /MenuController   MainMenuUI; SocailManager (MENU loads "MainMenu")
    /GameSounds       the click (SoundController)
    /MainCamera       the audio listener; the audio source beside it is what the toggle mutes
    /Canvas           MenuPanel (greeting, name field, PLAY, SETTINGS, MENU), Setting (sound toggle),
                      EnterNameFullScreen (field, on-screen keys, OK, close), Loading
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import Output  # noqa: E402
from truck.frontend import (BLUE, DIM, GOLD, GREEN, GREY, PANEL, RED, WHITE, bind, button, canvas,  # noqa: E402
                            comp, image, label, obj, rect, stretch)

MENU = "/MenuController"
SMALL = "/Canvas/MenuPanel/NameField"
FULL = "/Canvas/EnterNameFullScreen/Window"


def ui(method):
    return bind(MENU, "MainMenuUI", method)


def name_field(name, r, path, limit=16, on_end=None):
    """An InputField with its text and a placeholder; `path` is where it sits in the scene."""
    fields = {"textComponent": path + "/Text", "placeholder": path + "/Placeholder", "characterLimit": limit}
    if on_end:
        fields["onEndEdit"] = on_end
    return obj(name, [r, image([0.12, 0.14, 0.19, 1]), comp("InputField", **fields)], [
        obj("Placeholder", [stretch(12), comp("Text", text="Your name", fontSize=26, color=[0.55, 0.58, 0.64, 1],
                                              alignment="MiddleLeft")]),
        obj("Text", [stretch(12), comp("Text", text="", fontSize=28, color=WHITE, alignment="MiddleLeft")]),
    ])


def menu_panel():
    return obj("MenuPanel", [stretch()], [
        label("Title", "TRUCK MISSIONS", 72, GOLD, r=rect((0.5, 1), (0, -40), (1000, 100), pivot=(0.5, 1))),
        label("HelloNameText", "Hello  driver", 34, WHITE, r=rect((0.5, 1), (0, -150), (800, 50), pivot=(0.5, 1))),
        obj("NameField", [rect((0.5, 1), (0, -150), (620, 70), pivot=(0.5, 1))], [
            name_field("Input", rect((0, 0.5), (0, 0), (440, 60), pivot=(0, 0.5)), SMALL + "/Input"),
            button("SaveButton", rect((1, 0.5), (0, 0), (160, 60), pivot=(1, 0.5)), "SAVE", ui("NameController"), GREEN),
        ]),
        button("PlayButton", rect((0.5, 0.5), (0, -20), (360, 78)), "PLAY", ui("PlayClick"), GREEN, 32),
        button("SettingsButton", rect((0.5, 0.5), (0, -115), (360, 78)), "SETTINGS", ui("SettingClick"), GREY, 32),
        # Back to the main path's menu (reached from its YOUR NAME button).
        button("MenuButton", rect((0, 1), (30, -30), (200, 56), pivot=(0, 1)), "MENU",
               bind(MENU, "SocailManager", "gotoLevel", string="MainMenu"), GREY, 22),
    ])


def settings_panel():
    return obj("Setting", [stretch(), image(DIM)], [
        obj("Window", [rect(size=(520, 320)), image(PANEL)], [
            label("Title", "SETTINGS", 44, WHITE, r=rect((0.5, 1), (0, -26), (480, 60), pivot=(0.5, 1))),
            obj("SoundToggle", [rect((0.5, 0.5), (0, 10), (260, 70)), image(BLUE),
                                comp("Toggle", onValueChanged=[ui("SoundToggleClick")])], [
                label("SOn", "SOUND ON", 28, [0.6, 1, 0.6, 1]),
                label("SOff", "SOUND OFF", 28, [1, 0.55, 0.5, 1], active=False),
            ]),
            button("BackButton", rect((0.5, 0), (0, 26), (200, 60), pivot=(0.5, 0)), "BACK", ui("BackClick"), GREY),
        ]),
    ], active=False)


KEY_ROWS = ["QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"]


def on_screen_keys(field_path):
    """Letter keys, space and backspace that type into the field at `field_path`."""
    def key(name, caption, x, y, method, arg=None, w=58):
        b = bind(field_path, "InputField", method, **({"string": arg} if arg is not None else {}))
        return button(name, rect((0.5, 0.5), (x, y), (w, 54)), caption, b, GREY, 24)

    keys = []
    for row, letters in enumerate(KEY_ROWS):
        y = 40 - row * 62
        x0 = -((len(letters) - 1) * 64) / 2
        for i, ch in enumerate(letters):
            keys.append(key("Key" + ch, ch, x0 + i * 64, y, "Append", ch))
    keys.append(key("KeySpace", "SPACE", -60, 40 - 3 * 62, "Append", " ", w=250))
    keys.append(key("KeyBackspace", "DEL", 150, 40 - 3 * 62, "Backspace", w=130))
    return obj("Keys", [rect((0.5, 0.5), (0, -70), (700, 260))], keys)


def name_dialogue():
    field = FULL + "/Input"
    return obj("EnterNameFullScreen", [stretch(), image([0.02, 0.03, 0.05, 0.97])], [
        obj("Window", [rect(size=(820, 620)), image(PANEL)], [
            label("Title", "WHAT IS YOUR NAME?", 40, GOLD, r=rect((0.5, 1), (0, -24), (760, 56), pivot=(0.5, 1))),
            name_field("Input", rect((0.5, 1), (-80, -100), (520, 64), pivot=(0.5, 1)), field),
            button("OkButton", rect((0.5, 1), (270, -100), (140, 64), pivot=(0.5, 1)), "OK",
                   ui("FullScreenNameController"), GREEN, 28),
            on_screen_keys(field),
            button("CrossButton", rect((1, 1), (-12, -12), (56, 56), pivot=(1, 1)), "X", ui("Cross"), RED, 28),
        ]),
    ], active=False)


def menu_ui_scene():
    return {"objects": [
        obj("MenuController", [
            comp("MainMenuUI", GameSounds="/GameSounds", Setting="/Canvas/Setting",
                 soundToggle="/Canvas/Setting/Window/SoundToggle", aListener="/MainCamera",
                 SOn="/Canvas/Setting/Window/SoundToggle/SOn", SOff="/Canvas/Setting/Window/SoundToggle/SOff",
                 InputText=SMALL + "/Input/Text", HelloNameText="/Canvas/MenuPanel/HelloNameText", NameField=SMALL,
                 EnterNameFullScreen="/Canvas/EnterNameFullScreen", InputTextFullScreen=FULL + "/Input/Text",
                 loading="/Canvas/Loading"),
            comp("SocailManager"),
        ]),
        obj("GameSounds", [comp("SoundController", ButtonAudioClip="click")]),
        obj("MainCamera", [comp("Camera", backgroundColor=[0.05, 0.07, 0.1, 1]), comp("AudioListener"),
                           comp("AudioSource", clip="menu_music", loop=True, volume=0.6)]),
        canvas("Canvas", [
            menu_panel(),
            settings_panel(),
            name_dialogue(),
            obj("Loading", [stretch(), image([0.02, 0.03, 0.05, 0.96])], [label("Label", "LOADING...", 44, WHITE)],
                active=False),
        ]),
    ]}



def build(out):
    out.writer(__file__)("scenes/MainMenuUI.json", menu_ui_scene(), "The name-entry main-menu layout (MainMenuUI).")


if __name__ == "__main__":
    sys.exit(Output.main(build))
