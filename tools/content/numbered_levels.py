#!/usr/bin/env python3
"""Writes the numbered-level path: content/scenes/StartMenu.json, levels.json, loading.json and
LevelPlay.json.

    python3 tools/content/numbered_levels.py

    StartMenu   the start menu with the vehicle picker (SelectionManager): three trucks cycled with
                the arrows; a truck's SELECT stores "selectedJET" and opens "levels". "startMenu"
                is an alias of this scene in build.json.
    levels      ten level buttons (LevelLockManager); levels two to ten carry a lock icon until
                their saved flag is 1. A button sets the current level and loads "loading".
    loading     the slider loading panel (LoadingManager) that leads to LevelPlay.
    LevelPlay   ten short levels side by side: a road strip, cones and a destination trigger each,
                and a map per level. PlayerPositionManager keeps the current one and places the
                truck (driven with the keyboard) at its start; GameManager runs the menus. Each
                start alternates the world between snow and green (truck/level_presets.py).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import comp, obj, place  # noqa: E402
from truck.frontend import (BLUE, DIM, GOLD, GREEN, GREY, PANEL, RED, WHITE, bind, button, canvas,  # noqa: E402
                            image, label, rect, stretch, ui_camera)
from truck.looks import mesh  # noqa: E402
from truck import level_presets  # noqa: E402

LEVELS = 10
SPACING = 80       # metres between two levels' starts along x
ROAD_LENGTH = 60   # each level's road, from its start along +z
DEST_Z = 45        # the destination trigger's distance from the start
CONE_SIDES = [-1, 1, -1, 1]
CONES = len(CONE_SIDES)

TRUCKS = [("RED HAULER", [0.85, 0.2, 0.18, 1], "Light and quick off the line."),
          ("CRATE CARRIER", [0.2, 0.45, 0.85, 1], "Steady under load, slow to turn."),
          ("FLATBED", [0.25, 0.7, 0.35, 1], "Long bed, long brakes.")]


def start_menu():
    menu = "/Menu"
    jets = []
    for i, (name, colour, _) in enumerate(TRUCKS):
        jets.append(obj(f"Jet{i}", [rect((0.5, 0.5), (0, 40), (520, 300)), image(PANEL)], [
            obj("Body", [rect((0.5, 0.5), (-30, 40), (300, 110)), image(colour, raycast=False)]),
            obj("Cab", [rect((0.5, 0.5), (150, 60), (90, 150)), image(colour, raycast=False)]),
            obj("WheelL", [rect((0.5, 0.5), (-120, -40), (60, 60)), image([0.1, 0.1, 0.1, 1], raycast=False)]),
            obj("WheelR", [rect((0.5, 0.5), (120, -40), (60, 60)), image([0.1, 0.1, 0.1, 1], raycast=False)]),
            label("Name", name, 30, GOLD, r=rect((0.5, 1), (0, -30), (500, 40))),
            button("SelectButton", rect((0.5, 0), (0, 20), (220, 60), pivot=(0.5, 0)), "SELECT",
                   bind(menu, "SelectionManager", "jetSelection", int=i), GREEN),
        ], active=i == 0))
    abouts = [label(f"About{i}", text, 24, WHITE, r=rect((0.5, 0.5), (0, -150), (700, 40)), active=i == 0)
              for i, (_, _, text) in enumerate(TRUCKS)]
    return {"objects": [
        obj("Menu", [comp("SelectionManager", jets=[f"/Canvas/Jets/Jet{i}" for i in range(3)],
                          descriptions=[f"/Canvas/Abouts/About{i}" for i in range(3)]),
                     comp("SocailManager")]),
        ui_camera(),
        canvas("Canvas", [
            obj("Background", [stretch(), image([0.06, 0.08, 0.12, 1], raycast=False)]),
            label("Title", "TRUCK LEVELS", 56, GOLD, r=rect((0.5, 1), (0, -60), (900, 80))),
            obj("Jets", [stretch()], jets),
            obj("Abouts", [stretch()], abouts),
            button("LeftButton", rect((0.5, 0.5), (-360, 40), (90, 90)), "<", bind(menu, "SelectionManager", "moveLeft"), GREY, 48),
            button("RightButton", rect((0.5, 0.5), (360, 40), (90, 90)), ">", bind(menu, "SelectionManager", "moveRight"), GREY, 48),
            button("MainMenuButton", rect((0, 0), (30, 30), (220, 64), pivot=(0, 0)), "MAIN MENU",
                   bind(menu, "SocailManager", "gotoLevel", string="MainMenu"), BLUE),
        ]),
    ]}


def level_button(i):
    """Level i's button (0-based); child 0 of levels two to ten is the lock icon."""
    kids = [label("Label", str(i + 1), 40, WHITE)]
    if i > 0:
        kids.insert(0, obj("Lock", [rect((1, 1), (-8, -8), (36, 36), pivot=(1, 1)), image(RED, raycast=False)], [
            label("Label", "LOCK", 10, WHITE)]))
    return obj(f"Level{i + 1}", [rect((0, 0.5), (20 + i * 122, 0), (110, 110), pivot=(0, 0.5)), image(BLUE),
                                 comp("Button", onClick=[bind("/LevelMenu", "LevelLockManager", "startLevel", int=i)])], kids)


def level_list():
    lists = "/Canvas/List"
    return {"objects": [
        obj("LevelMenu", [comp("LevelLockManager", viewSlider=f"{lists}/Scrollbar", slideValue=0.25,
                               buttons=[f"{lists}/Buttons/Level{i + 1}" for i in range(1, LEVELS)])]),
        ui_camera(),
        canvas("Canvas", [
            obj("Background", [stretch(), image([0.06, 0.08, 0.12, 1], raycast=False)]),
            label("Title", "SELECT LEVEL", 52, GOLD, r=rect((0.5, 1), (0, -70), (900, 80))),
            obj("List", [rect((0.5, 0.5), (0, 0), (1260, 240)), image(PANEL, raycast=False)], [
                obj("Buttons", [stretch()], [level_button(i) for i in range(LEVELS)]),
                obj("Scrollbar", [rect((0.5, 0), (0, -40), (900, 18)), image(DIM, raycast=False),
                                  comp("Scrollbar", handleRect="./Handle", size=0.25)], [
                    obj("Handle", [stretch(), image(GOLD, raycast=False)]),
                ]),
            ]),
            button("LeftButton", rect((0.5, 0), (-200, 60), (120, 70), pivot=(0.5, 0)), "<",
                   bind("/LevelMenu", "LevelLockManager", "moveLeft"), GREY, 40),
            button("RightButton", rect((0.5, 0), (200, 60), (120, 70), pivot=(0.5, 0)), ">",
                   bind("/LevelMenu", "LevelLockManager", "moveRight"), GREY, 40),
            button("BackButton", rect((0, 0), (30, 30), (200, 64), pivot=(0, 0)), "BACK",
                   bind("/LevelMenu", "LevelLockManager", "backToMain"), BLUE),
        ]),
    ]}


def loading():
    return {"objects": [
        obj("Loading", [comp("LoadingManager", LevelName="LevelPlay", loadingSlider="/Canvas/Slider")]),
        ui_camera((0.02, 0.03, 0.05, 1)),
        canvas("Canvas", [
            label("Title", "LOADING", 56, GOLD, r=rect((0.5, 0.5), (0, 80), (800, 80))),
            obj("Slider", [rect((0.5, 0.5), (0, -40), (640, 28)), image([0.15, 0.17, 0.22, 1], raycast=False),
                           comp("Slider", fillRect="./Fill")], [
                obj("Fill", [stretch(), image(GOLD, raycast=False)]),
            ]),
        ]),
    ]}


def level_items(i):
    x = i * SPACING
    cones = [obj(f"Cone{k}", [mesh("cylinder", (0.6, 1, 0.6), "Ramp")], pos=(side * 6, 0.5, 10 + k * 8))
             for k, side in enumerate(CONE_SIDES)]
    return obj(f"Level{i + 1}", [], [
        obj("Road", [mesh("box", (10, 0.1, ROAD_LENGTH), "Road")], pos=(0, 0.05, ROAD_LENGTH / 2 - 5)),
        obj("Destination", [mesh("box", (10, 0.2, 4), "ParkingArea"), comp("BoxCollider", isTrigger=True, size=[10, 4, 4]),
                            comp("DestinationManager", Tag="Player")], pos=(0, 0.1, DEST_Z)),
    ] + cones, pos=(x, 0, 0), active=False)


def level_map(i):
    """The level's map: its road, the destination and the start, drawn top-down in the corner."""
    scale = 2.4  # canvas units per metre
    return obj(f"Map{i + 1}", [rect((1, 1), (-20, -20), (180, 180), pivot=(1, 1)), image([0, 0, 0, 0.55], raycast=False)], [
        obj("Road", [rect((0.5, 0), (0, 12 + 0), (10 * scale, ROAD_LENGTH * scale), pivot=(0.5, 0)),
                     image([0.6, 0.6, 0.6, 1], raycast=False)]),
        obj("Destination", [rect((0.5, 0), (0, 12 + (DEST_Z + 5 - 2) * scale), (10 * scale, 4 * scale), pivot=(0.5, 0)),
                            image(GOLD, raycast=False)]),
        obj("Start", [rect((0.5, 0), (0, 12 + 5 * scale - 6), (12, 12)), image(GREEN, raycast=False)]),
        label("Name", f"LEVEL {i + 1}", 16, WHITE, r=rect((0.5, 0), (0, -4), (170, 22), pivot=(0.5, 1))),
    ], active=False)


def panel(name, title, buttons):
    return obj(name, [stretch(), image(DIM)], [
        obj("Window", [rect(size=(620, 300)), image(PANEL)], [
            label("Title", title, 40, GOLD, r=rect((0.5, 1), (0, -50), (560, 60))),
        ] + [button(b, rect((0.5, 0), ((k - (len(buttons) - 1) / 2) * 190, 40), (170, 64), pivot=(0.5, 0)), caption,
                    bind("/GameController", "GameManager", method), colour)
             for k, (b, caption, method, colour) in enumerate(buttons)]),
    ])


def level_play():
    gm = "GameManager"
    return {"objects": [
        obj("GameController", [
            comp(gm, pauseMenu="/Canvas/PauseMenu", levelFailedMenu="/Canvas/LevelFailedMenu",
                 levelCompleteMenu="/Canvas/LevelCompleteMenu", levelCompleteSound="shutter", levelFailSound="hit"),
            comp("PlayerPositionManager", playerPositions=[f"/Starts/Start{i + 1}" for i in range(LEVELS)],
                 levelItems=[f"/Levels/Level{i + 1}" for i in range(LEVELS)],
                 maps=[f"/Canvas/Maps/Map{i + 1}" for i in range(LEVELS)], playerHolder="/PlayerHolder"),
            comp("AudioSource", playOnAwake=False),
        ]),
        obj("Sun", [comp("Light", intensity=1.0)], rot=(50, -30, 0)),
        obj("Ground", [mesh("box", (SPACING * LEVELS + 200, 1, 300), "Grass"), comp("BoxCollider", size=[SPACING * LEVELS + 200, 1, 300])],
            pos=(SPACING * (LEVELS - 1) / 2, -0.5, 40)),
        obj("Levels", children=[level_items(i) for i in range(LEVELS)]),
        level_presets.scenery(LEVELS, SPACING),
        level_presets.snowfall(),
        level_presets.presets(LEVELS, CONES),
        obj("Starts", children=[obj(f"Start{i + 1}", pos=(i * SPACING, 1.2, 0)) for i in range(LEVELS)]),
        obj("PlayerHolder", children=[
            place("prefabs/vehicles/PlainTruck.json", "Truck", pos=(0, 0, 0),
                  overrides={"": {"components": {"VehicleController": {"inputMode": "Keyboard"}}}}),
            obj("MainCamera", [comp("Camera", fieldOfView=60), comp("AudioListener")], pos=(0, 9, -16), rot=(22, 0, 0),
                tag="MainCamera"),
        ]),
        canvas("Canvas", [
            obj("Maps", [stretch()], level_presets.map_backdrops() + [level_map(i) for i in range(LEVELS)]),
            label("Hint", "W / S  drive     A / D  steer     reach the gold pad", 20, WHITE,
                  r=rect((0.5, 0), (0, 20), (900, 30), pivot=(0.5, 0))),
            button("PauseButton", rect((0, 1), (20, -20), (120, 60), pivot=(0, 1)), "PAUSE", bind("/GameController", gm, "pauseGame"), GREY, 22),
            panel("PauseMenu", "PAUSED", [("ResumeButton", "RESUME", "resumeGame", GREEN),
                                          ("RestartButton", "RESTART", "restartGame", BLUE),
                                          ("HomeButton", "HOME", "backToMain", GREY)]),
            panel("LevelFailedMenu", "LEVEL FAILED", [("RestartButton", "RESTART", "restartGame", BLUE),
                                                      ("HomeButton", "HOME", "backToMain", GREY)]),
            panel("LevelCompleteMenu", "LEVEL COMPLETE", [("NextButton", "NEXT", "nextLevel", GREEN),
                                                          ("RestartButton", "RESTART", "restartGame", BLUE),
                                                          ("HomeButton", "HOME", "backToMain", GREY)]),
            level_presets.fade(),
        ]),
    ]}


def build(out):
    w = out.writer(__file__)
    w("scenes/StartMenu.json", start_menu(), "The numbered-level start menu with its vehicle picker.")
    w("scenes/levels.json", level_list(), "The numbered level list: ten buttons, nine of them locked until won.")
    w("scenes/loading.json", loading(), "The numbered path's loading scene: a slider panel that loads LevelPlay.")
    w("scenes/LevelPlay.json", level_play(), "The numbered play scene: ten short levels, one kept per visit.")


if __name__ == "__main__":
    from scenelib import Output
    sys.exit(Output.main(build))
