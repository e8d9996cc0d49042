"""The gameplay scene's help: the tutorial steps, the help panel that opens on arrival, the map
panel with its top-down drawing of the worlds, and the five topic help panels.

    /Canvas/TutorialUI      TutotialManager's steps (each confirmed with its OK button)
    /Canvas/HelpMenu        GPHelpController's panel (clips DialogAnimShow / DialogAnimHide)
    /Canvas/HelpButton, /Canvas/HelpClose
    /Canvas/MapMenu         GPMapController's panel (animator flag "showMap") and MapView's drawing:
                            one sheet per world with its roads, the vehicle and the task's targets
    /Canvas/MapButton, /Canvas/MapMenu/MapClose
    /Canvas/TopicHelp       HelpController's five panels, hidden on arrival, and the Topics list that
                            the pause panel's "?" opens (one PanelSwitch per panel under /HelpPanels)
"""
import math

from scenelib import bind, comp, obj
from scenelib.ui import WHITE, button, image, label, rect, stretch
from .looks import BLUE, DIM, GOLD, GREEN, GREY, PANEL, RED, panel_window
from .tasks import CHAIN, task_targets
from .worlds import HILLY_ROADS, OFFROAD_ORIGIN, OFFROAD_ROADS

CANVAS = "/Canvas"
HELP = "/HelpPanels"
MAP_SIZE = 210        # canvas units a sheet measures across
METRES_ACROSS = 820   # world metres a sheet shows
STEPS = [(1.5, "Hold RACE to drive; the arrows steer."),
         (0.5, "The map shows your truck and the next target."),
         (4.0, "Touch no traffic and stay on the road.")]
TOPICS = [("RaceHelp", "RACE", "Race your opponent to the flag; first across wins."),
          ("ExcavatorModeSwitchHelp", "EXCAVATOR MODE", "Switch between driving and digging with the mode button."),
          ("ExGearBoxHelp", "EXCAVATOR GEARS", "D drives forward, R backs up; the excavator changes gear at rest."),
          ("TruckGearBoxHelp", "TRUCK GEARS", "The gear button toggles forward and reverse."),
          ("AboutDirtHelp", "DIRT", "Loose dirt slows the wheels: keep your speed up on it.")]
TOPIC_METHODS = ["RaceButton", "ExcavatorModeSwitchButton", "ExGearBoxButton", "TruckGearBoxButton", "AboutDirtButton"]
TOPICS_SWITCH = f"{HELP}/TopicsSwitch"
OPEN = [1, 1, 1]
SHUT = [0, 0, 1]


def scale_clip(name, a, b, seconds, fade=False):
    """Scales the panel from `a` to `b`; with `fade` its canvas group's alpha follows (0 when shut),
    so nothing of a shut panel is drawn or catches the pointer."""
    curves = [{"path": "", "component": "Transform", "field": "localScale",
               "keys": [{"time": 0, "value": a}, {"time": seconds, "value": b}]}]
    if fade:
        curves.append({"path": "", "component": "CanvasGroup", "field": "alpha",
                       "keys": [{"time": 0, "value": float(a[0])}, {"time": seconds, "value": float(b[0])}]})
    return {"name": name, "length": seconds, "wrapMode": "Once", "curves": curves}


def tutorial():
    steps = [obj(f"Step{i}", [rect((0.5, 0), (0, 240), (540, 80), pivot=(0.5, 0)), image(PANEL)], [
        label("Text", text, 21, WHITE, r=rect((0, 0.5), (16, 0), (400, 70), pivot=(0, 0.5)), align="MiddleLeft"),
        button("OkButton", rect((1, 0.5), (-12, 0), (100, 56), pivot=(1, 0.5)), "OK",
               bind(HELP, "TutotialManager", "TutorialHelpDidCompleted", int=i), GREEN, 22),
    ], active=False) for i, (_, text) in enumerate(STEPS)]
    return obj("TutorialUI", [stretch()], steps, active=False)


def help_menu():
    clips = [scale_clip("DialogAnimShow", SHUT, OPEN, 0.3, True), scale_clip("DialogAnimHide", OPEN, SHUT, 0.3, True)]
    return obj("HelpMenu", [rect((0.5, 0.5), (0, 80), (560, 220)), image(PANEL), comp("CanvasGroup"),
                            comp("Animation", clip="DialogAnimShow", clips=clips, playAutomatically=False)], [
        label("Title", "HOW TO PLAY", 34, GOLD, r=rect((0.5, 1), (0, -36), (520, 50))),
        label("Body", "RACE drives, BRAKE stops, the arrows steer.\nFollow the map to each target before the "
                      "timer runs out.", 22, WHITE, r=rect((0.5, 0.5), (0, -20), (500, 120))),
    ], active=False)


def segment_images(pts, width, centre, colour, scale):
    """A road polyline as thin rotated images on a sheet centred on the world point `centre`."""
    out = []
    for i, ((ax, az), (bx, bz)) in enumerate(zip(pts, pts[1:])):
        length = math.hypot(bx - ax, bz - az)
        if length < 1e-6:
            continue
        mx, mz = (ax + bx) / 2 - centre[0], (az + bz) / 2 - centre[1]
        angle = math.degrees(math.atan2(bz - az, bx - ax))
        out.append(obj(f"S{i}", [rect((0.5, 0.5), (round(mx * scale, 1), round(mz * scale, 1)),
                                      (round(length * scale + 1, 1), max(2.0, round(width * scale, 1)))),
                                 image(colour, raycast=False)], rot=(0, 0, round(angle, 2))))
    return out


def sheet(name, roads, origin, width, colour):
    scale = MAP_SIZE / METRES_ACROSS
    roads_drawn = [obj(road, [stretch()], segment_images([(x + origin[0], z + origin[2]) for x, z in pts], width,
                                                         (origin[0], origin[2]), colour, scale))
                   for road, pts in roads]
    return obj(name, [stretch(), image([0.16, 0.3, 0.16, 0.9] if name == "Hilly" else [0.35, 0.27, 0.16, 0.9],
                                       raycast=False)], roads_drawn)


def target_paths():
    """Every task's targets, as the scene names them (see tasks.mission_objects)."""
    out = []
    for task in range(20):
        count = {}
        for kind, _, _, _ in task_targets(task):
            count[kind] = count.get(kind, 0) + 1
            handler, prefix, _ = CHAIN[kind]
            out.append((kind, f"/Tasks/Task{task}/{handler}/{prefix}{count[kind]}"))
    return out


def map_menu(vehicle_paths):
    marks = target_paths()
    colours = {"C": GOLD, "O": [0.3, 0.85, 0.95, 1], "P": [0.95, 0.45, 0.85, 1]}
    path = f"{CANVAS}/MapMenu"
    markers = [obj(f"Target{k}", [rect(size=(10, 10)), image(colours[kind], raycast=False)], active=False)
               for k, (kind, _) in enumerate(marks)]
    vehicle = obj("Vehicle", [rect(size=(14, 18)), image(RED, raycast=False)], [
        obj("Nose", [rect((0.5, 1), (0, 0), (6, 8), pivot=(0.5, 0)), image(WHITE, raycast=False)])], active=False)
    states = [{"name": "Open", "motion": scale_clip("Open", OPEN, OPEN, 0.01)},
              {"name": "Closed", "motion": scale_clip("Closed", SHUT, SHUT, 0.01)}]
    transitions = [{"from": "Open", "to": "Closed", "parameter": "showMap", "value": False, "duration": 0.4},
                   {"from": "Closed", "to": "Open", "parameter": "showMap", "value": True, "duration": 0.4}]
    return obj("MapMenu", [
        rect((0, 1), (24, -206), (MAP_SIZE, MAP_SIZE), pivot=(0, 1)), image(DIM, raycast=False),
        comp("Animator", parameters={"showMap": True}, states=states, transitions=transitions),
        comp("MapView", sheets=[f"{path}/Sheets/Hilly", f"{path}/Sheets/Offroad"],
             sheetCentres=[[0, 0, 0], list(OFFROAD_ORIGIN)], metresAcross=METRES_ACROSS, mapSize=MAP_SIZE,
             vehicles=vehicle_paths, vehicleMarker=f"{path}/Markers/Vehicle",
             targets=[p for _, p in marks], targetMarkers=[f"{path}/Markers/Target{k}" for k in range(len(marks))]),
    ], [
        obj("Sheets", [stretch(), comp("RectMask")], [
            sheet("Hilly", HILLY_ROADS, (0, 0, 0), 10, [0.7, 0.7, 0.7, 1]),
            sheet("Offroad", OFFROAD_ROADS, OFFROAD_ORIGIN, 12, [0.8, 0.65, 0.4, 1]),
        ]),
        obj("Markers", [stretch()], markers + [vehicle]),
        button("MapClose", rect((1, 1), (-4, -4), (40, 40), pivot=(1, 1)), "X", bind(HELP, "GPMapController", "MapClick"),
               RED, 20),
    ])


def topic_help():
    """The topic list and the five topic panels. They lie over the pause panel: each is a dimmed
    full-screen backdrop with its window, so nothing under it takes a tap while it is open."""
    topic = f"{CANVAS}/TopicHelp"
    panels = [obj(name, [stretch(), image(DIM)], [
        obj("Window", [rect((0.5, 0.5), (0, 0), (560, 240)), image(PANEL)], [
            label("Title", title, 30, GOLD, r=rect((0.5, 1), (0, -34), (520, 44))),
            label("Body", body, 22, WHITE, r=rect((0.5, 0.5), (0, 4), (500, 90))),
            button("CloseButton", rect((0.5, 0), (0, 16), (160, 52), pivot=(0.5, 0)), "GOT IT",
                   bind(HELP, "HelpController", method), BLUE, 22),
        ]),
    ]) for (name, title, body), method in zip(TOPICS, TOPIC_METHODS)]
    choices = [button(f"{name}Button", rect((0.5, 1), (0, -96 - i * 62), (420, 52), pivot=(0.5, 1)), title,
                      bind(f"{HELP}/{name}Switch", "PanelSwitch", "Open"), GREY, 22)
               for i, (name, title, _) in enumerate(TOPICS)]
    topics = panel_window("Topics", "HELP", GOLD, [("BackButton", "BACK", bind(TOPICS_SWITCH, "PanelSwitch", "Close"), BLUE)],
                          body=choices, size=(560, 520))
    return obj("TopicHelp", [stretch()], [topics] + panels)


def controller():
    """The object carrying the four help components, with every reference set."""
    topic = f"{CANVAS}/TopicHelp"
    return obj("HelpPanels", [
        comp("TutotialManager", EnableTutorial=True, TutorialUIParent=f"{CANVAS}/TutorialUI",
             Tutorial=[{"HelpGO": f"{CANVAS}/TutorialUI/Step{i}", "Delay": d} for i, (d, _) in enumerate(STEPS)]),
        comp("GPHelpController", HelpMenu=f"{CANVAS}/HelpMenu", HelpBtn=f"{CANVAS}/HelpButton", CloseBtn=f"{CANVAS}/HelpClose"),
        comp("GPMapController", MapMenu=f"{CANVAS}/MapMenu", MapBtn=f"{CANVAS}/MapButton",
             CloseBtn=f"{CANVAS}/MapMenu/MapClose", animator=f"{CANVAS}/MapMenu"),
        comp("HelpController", **{name: f"{topic}/{name}" for name, _, _ in TOPICS}),
    ], [
        obj("TopicsSwitch", [comp("PanelSwitch", Panel=f"{topic}/Topics")]),
    ] + [obj(f"{name}Switch", [comp("PanelSwitch", Panel=f"{topic}/{name}", Hide=f"{topic}/Topics")])
         for name, _, _ in TOPICS])


def canvas_children(vehicle_paths):
    """What the help adds to the HUD canvas, in drawing order."""
    return [
        map_menu(vehicle_paths),
        button("MapButton", rect((0, 1), (134, -124), (90, 70), pivot=(0, 1)), "MAP",
               bind(HELP, "GPMapController", "MapClick"), GREY, 22),
        button("HelpButton", rect((0, 1), (234, -124), (70, 70), pivot=(0, 1)), "?",
               bind(HELP, "GPHelpController", "HelpClick"), GREY, 26),
        help_menu(),
        button("HelpClose", rect((0.5, 0.5), (256, 170), (48, 48)), "X", bind(HELP, "GPHelpController", "HelpClick"), RED, 20),
        tutorial(),
    ]
