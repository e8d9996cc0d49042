"""The showroom, the task list and the exit dialogues, as pieces that a scene script adds to its
scene; and the "LevelSelection" scene's task list.

Paths: every function takes the absolute paths of the objects it points at outside itself, so the
same panel works in the main-menu scene and in the test scenes (tests/fixtures/frontend/).

    showroom_stage(name)          3D: the turntable with one showroom vehicle per vehicle index
                                  (the gameplay prefabs, bodies kinematic), and the showroom camera
    showroom_panel(...)           UI: BusSelection with coins, arrows, select button, dialogs
    task_list_panel(...)          UI: TaskSelection, tasks 0-9 on page one, 10-19 on page two
    exit_dialog(...)              UI: an exit dialogue template (hidden; its back handler copies it)
    level_selection_list(...)     UI: SelectionUI with the lock rule of "lockFrom"

The paint, wheel and accessory shops (truck/shops.py) are panels of the showroom; what they dress
the vehicles with is in truck/dressing.py.
"""
import math

from scenelib import obj, comp, place, bind
from scenelib.ui import rect, stretch, image, label, button, text, WHITE
from .looks import PANEL, DIM, GREEN, BLUE, GREY, GOLD, RED, ORANGE, panel_window
from .vehicles import VEHICLES
from . import dressing, shops

# Vehicle prices in coins, by vehicle index; vehicle 0 is free (unlocked in the scene).
VEHICLE_PRICES = [0, 1500, 3000, 4500]
# Purchase record of vehicle i: "<i>Vehicle0" (vehicle number, prefix, id).
VEHICLE_LOCK_PREFIX = "Vehicle"
STAR_GREY = [0.35, 0.37, 0.42, 1]
WINDOW = [0.09, 0.11, 0.16, 1]
TASKS_PER_PAGE = 10
TASK_COUNT = 20
REF = [1280, 720]
# The showroom camera's viewpoint of vehicle i: on a circle round the turntable, 20 degrees further
# round for each vehicle, so the arrows glide the camera to a new angle on the next vehicle.
VIEW_RADIUS = math.hypot(7.5, 8.5)
VIEW_HEIGHT = 3.4
VIEW_STEP = 20


def camera_point(i):
    """Position and rotation (Euler degrees) of vehicle i's camera point."""
    a = math.atan2(7.5, 8.5) - math.radians(VIEW_STEP * i)
    return ((round(VIEW_RADIUS * math.sin(a), 3), VIEW_HEIGHT, round(VIEW_RADIUS * math.cos(a), 3)),
            (14, 221 - VIEW_STEP * i, 0))


def showroom_stage(name="ShowroomStage", camera_shown=True):
    """The showroom floor with one vehicle per vehicle index, each on its own turntable (only the
    first shown), and the showroom camera orbiting the vehicle on show. A vehicle's first child is
    the camera's viewpoint; the model turns on the turntable under it, the viewpoint stays. The
    camera (depth 1, over the scene's own camera) starts hidden unless `camera_shown`: the main
    menu's play button shows it."""
    vehicles = []
    for i, v in enumerate(VEHICLES):
        vname = f"Vehicle{i}"
        base = f"/{name}/Vehicles/{vname}"
        lock = comp("VehicleLockController", price=VEHICLE_PRICES[i], islocked=VEHICLE_PRICES[i] > 0,
                    prefix=VEHICLE_LOCK_PREFIX, id=0, jeepNumer=i, LockIcon=f"{base}/LockBadge")
        model = f"{base}/Turntable/Model"
        wheels = dressing.wheel_paths(model)
        vehicles.append(obj(vname, [lock, comp("VehicleWheelsController", wheelCamera=f"{base}/WheelCamera",
                                               Wheel_FL=wheels["WheelFL"], Wheel_FR=wheels["WheelFR"],
                                               Wheel_RR=wheels["WheelRR"], Wheel_RL=wheels["WheelRL"]),
                                    comp("JeepAssetsImplementation", JeepAssets=dressing.accessory_paths(model))], [
            obj("CameraPoint", pos=camera_point(i)[0], rot=camera_point(i)[1]),
            obj("Turntable", [comp("MeshRenderer", mesh={"kind": "cylinder", "size": [8.5, 0.16, 8.5]},
                                   material={"name": "Turntable", "color": [0.45, 0.47, 0.52, 1]}),
                              comp("Turntable", degreesPerSecond=18)], [
                place(f"prefabs/vehicles/{v[0]}.json", name="Model", pos=(0, 0.08, 0),
                      overrides={"": {"components": {"Rigidbody": {"isKinematic": True, "useGravity": False}}}},
                      children=[dressing.vehicle_dressing(i)]),
            ]),
            obj("LockBadge", [comp("MeshRenderer", mesh={"kind": "box", "size": [0.6, 0.7, 0.2]},
                                   material={"name": "LockBadge", "color": ORANGE})], pos=(0, 3.8, 0),
                active=VEHICLE_PRICES[i] > 0),
            # The wheel shop's view: low beside the vehicle, the wheels passing as the turntable turns.
            obj("WheelCamera", [comp("Camera", fieldOfView=40, depth=2, backgroundColor=[0.1, 0.12, 0.16, 1])],
                pos=(12.0, 2.5, 0), rot=(13, 270, 0), active=False),
        ], active=i == 0))
    return obj(name, children=[
        obj("Floor", [comp("MeshRenderer", mesh={"kind": "box", "size": [60, 0.2, 60]},
                           material={"name": "ShowroomFloor", "color": [0.11, 0.12, 0.15, 1]})], pos=(0, -0.1, 0)),
        obj("Vehicles", children=vehicles),
        dressing.wheel_sets(),
        obj("ShowroomLight", [comp("Light", type="Directional", intensity=1.2, shadows="Soft"),
                              comp("SceneRenderSettings", ambientLight=[0.5, 0.52, 0.58, 1])], rot=(45, -40, 0)),
        # The showroom's arrows point CameraMovement at the vehicle's camera point and the camera
        # glides there; CameraMovement switches the drag orbit off on its first frame, so the orbit
        # (whose target the showroom still keeps on the vehicle) never places the camera as well.
        obj("ShowroomCamera", [comp("Camera", fieldOfView=45, depth=1, backgroundColor=[0.1, 0.12, 0.16, 1]),
                               comp("DragMouseOrbit", distance=12, yMinLimit=5, yMaxLimit=40, distanceMin=7,
                                    distanceMax=18, targetOffset=[0, 1.2, 0]),
                               comp("CameraMovement", target=f"/{name}/Vehicles/Vehicle0/CameraPoint")],
            pos=camera_point(0)[0], rot=camera_point(0)[1], active=camera_shown),
    ])


def _face(name, caption, colour, size=30, active=True):
    return obj(name, [stretch(), image(colour, raycast=False)], [label("Label", caption, size, WHITE)], active=active)


def _dialog(name, title, message, buttons, size=(560, 320)):
    """A hidden modal dialogue: dimmed backdrop, window, title, message, a row of buttons."""
    return panel_window(name, title, GOLD, buttons, body=[
        label("Message", message, 24, WHITE, r=rect((0.5, 0.5), (0, 20), (size[0] - 60, 90)))], size=size)


def showroom_panel(parent, stage, black_out, loading_spin, task_list, main_menu, sounds, name="Showroom"):
    """The showroom panel (BusSelection), to be placed under the canvas at path `parent`. `stage`
    is the path of showroom_stage(); the others are the paths of the black-out overlay, the loading
    panel, the task-list panel, the main-menu panel and the object that takes "ButtonClick". The
    panel starts hidden: the main menu opens it."""
    me = f"{parent}/{name}"

    def showroom(method, **arg):
        return bind(me, "BusSelection", method, **arg)

    select = obj("SelectButton", [rect((0.5, 0), (0, 40), (300, 84), pivot=(0.5, 0)), image(GREEN),
                                  comp("Button", onClick=[showroom("SelectBtnClick")])], [
        # child 0 shows while the vehicle is locked, child 1 reads the price or "下一个", child 2
        # shows while it is unlocked
        obj("LockedFace", [stretch(), image(ORANGE, raycast=False)], active=False),
        label("Caption", "下一个", 34, WHITE),
        obj("UnlockedFace", [rect((1, 0.5), (-30, 0), (26, 26)), image([1, 1, 1, 0.9], raycast=False)]),
    ])
    coins = obj("CoinBox", [rect((1, 1), (-24, -20), (250, 60), pivot=(1, 1)), image(PANEL)], [
        obj("CoinIcon", [rect((0, 0.5), (34, 0), (36, 36)), image(GOLD, raycast=False)]),
        label("Coins", "0", 32, GOLD, r=rect((0, 0.5), (150, 0), (170, 50), pivot=(0.5, 0.5))),
    ])
    fields = dict(
        BlackOut=black_out, TotalCoins={"ref": f"{me}/CoinBox/Coins", "component": "Text"},
        LoadingSpin=loading_spin, levelSelection=task_list, GameSounds=sounds, MainMenu=main_menu,
        Vehicles=[f"{stage}/Vehicles/Vehicle{i}" for i in range(len(VEHICLES))],
        SelectBtn=f"{me}/SelectButton", VehicleLockIcon=f"{me}/LockedBadge",
        AreYouSureDialog=f"{me}/AreYouSureDialog", NotEnoughCoinsDialog=f"{me}/NotEnoughCoinsDialog",
        NextVehicleBtn=f"{me}/NextVehicle", PrevVehicleBtn=f"{me}/PrevVehicle", cam=f"{stage}/ShowroomCamera",
        VehicleAssets=f"{me}/ExtrasShop", VehicleColors=f"{me}/PaintShop", VehicleWheels=f"{me}/WheelShop",
        ColorButton=f"{me}/PaintButton", StickerButton=f"{me}/ExtrasButton", WheelButton=f"{me}/WheelsButton")
    return obj(name, [stretch(), comp("BusSelection", **fields)], [
        label("Title", "SHOWROOM", 44, WHITE, r=rect((0.5, 1), (0, -24), (600, 60), pivot=(0.5, 1))),
        button("BackButton", rect((0, 1), (24, -20), (150, 60), pivot=(0, 1)), "BACK", showroom("Close"), GREY, 26),
        coins,
        obj("LockedBadge", [rect((0.5, 1), (0, -96), (220, 44), pivot=(0.5, 1)), image(RED, raycast=False)],
            [label("Label", "LOCKED", 26, WHITE)], active=False),
        button("PrevVehicle", rect((0, 0.5), (40, 0), (90, 120), pivot=(0, 0.5)), "<", showroom("PrevVehicle"), BLUE, 60),
        button("NextVehicle", rect((1, 0.5), (-40, 0), (90, 120), pivot=(1, 0.5)), ">", showroom("NextVehicle"), BLUE, 60),
        select,
        *shops.open_buttons(me),
        *shops.panels(me, stage, len(VEHICLES)),
        *shops.dialogs(me),
        _dialog("AreYouSureDialog", "BUY THIS TRUCK?", "The price is on the button.",
                [("YesButton", "YES", showroom("YesClick"), GREEN), ("NoButton", "NO", showroom("NoClick"), GREY)]),
        _dialog("NotEnoughCoinsDialog", "NOT ENOUGH COINS", "Finish tasks to earn more coins.",
                [("OkButton", "OK", showroom("OkClick"), BLUE)]),
    ], active=False)


def _stars(name, size=26, gap=32):
    return obj(name, [rect((0.5, 0), (0, 14), (3 * gap, size), pivot=(0.5, 0))], [
        obj(f"Star{k}", [rect((0.5, 0.5), ((k - 1) * gap, 0), (size, size)), image(STAR_GREY, raycast=False)],
            rot=(0, 0, 45))
        for k in range(3)
    ])


def _task_button(n, x, y, on_click, on_enter=None, on_exit=None, locked_caption="LOCKED"):
    """A task button: child 0 its number, 1 the highlight, 2 the unlocked face, 3 the lock
    overlay, 4 its star row."""
    comps = [rect((0.5, 0.5), (x, y), (190, 150)), image([0.16, 0.2, 0.28, 1]), comp("Button", onClick=[on_click])]
    if on_enter:
        comps.append(comp("EventTrigger", triggers=[{"eventID": "PointerEnter", "callback": [on_enter]},
                                                    {"eventID": "PointerExit", "callback": [on_exit]}]))
    return obj(f"Task{n}", comps, [
        label("Number", str(n + 1), 46, WHITE, r=rect((0.5, 1), (0, -12), (170, 64), pivot=(0.5, 1))),
        obj("Highlight", [stretch()], [
            obj(side, [rect(anchor, (0, 0), size, anchor_max=amax), image(GOLD, raycast=False)])
            for side, anchor, amax, size in (("Top", (0, 1), (1, 1), (0, 6)), ("Bottom", (0, 0), (1, 0), (0, 6)),
                                             ("Left", (0, 0), (0, 1), (6, 0)), ("Right", (1, 0), (1, 1), (6, 0)))
        ], active=False),
        obj("Face", [rect((0.5, 1), (0, -80), (150, 4), pivot=(0.5, 1)), image(GREEN, raycast=False)]),
        obj("Lock", [stretch(), image([0, 0, 0, 0.7], raycast=False)], [label("Label", locked_caption, 26, WHITE)],
            active=False),
        _stars("Stars"),
    ])


def _grid(n_first, count, per_row=5):
    """Positions of `count` buttons in rows of `per_row`, numbered from n_first."""
    for k in range(count):
        row, col = divmod(k, per_row)
        yield n_first + k, (col - (per_row - 1) / 2) * 220, 90 - row * 180


def task_list_panel(parent, showroom, loading_spin, black_out, sounds, name="TaskList"):
    """The task list (TaskSelection) under the canvas at `parent`: tasks 0-9 on FirstPanel, 10-19 on
    SecondPanel, a page arrow on each, back (to the showroom at `showroom`) and play (the loading
    panel at `loading_spin`). Starts hidden; the showroom opens it."""
    me = f"{parent}/{name}"

    def tasks(method, **arg):
        return bind(me, "TaskSelection", method, **arg)

    def page(pname, first, arrow):
        buttons = [_task_button(n, x, y, tasks("SelectLevelNum", int=n),
                                tasks("OnPointerEnterCalled", int=n), tasks("OnPointerExitCalled", int=n))
                   for n, x, y in _grid(first, TASKS_PER_PAGE)]
        return obj(pname, [stretch()], buttons + [arrow], active=first == 0)

    def task_path(n):
        return f"{me}/{'FirstPanel' if n < TASKS_PER_PAGE else 'SecondPanel'}/Task{n}"

    fields = dict(BlackOut=black_out, BusSelection=showroom, LoadingSpin=loading_spin, GameSounds=sounds,
                  Tasks=[task_path(n) for n in range(TASK_COUNT)],
                  LevelStars=[task_path(n) + "/Stars" for n in range(TASK_COUNT)],
                  FirstPanel=f"{me}/FirstPanel", SecondPanel=f"{me}/SecondPanel")
    return obj(name, [stretch(), image([0.05, 0.07, 0.1, 0.96]), comp("TaskSelection", **fields)], [
        label("Title", "CHOOSE A TASK", 44, WHITE, r=rect((0.5, 1), (0, -24), (600, 60), pivot=(0.5, 1))),
        button("BackButton", rect((0, 1), (24, -20), (150, 60), pivot=(0, 1)), "BACK", tasks("Close"), GREY, 26),
        page("FirstPanel", 0, button("NextPage", rect((1, 0.5), (-24, 0), (70, 120), pivot=(1, 0.5)), ">",
                                     tasks("NextClick"), GREY, 50)),
        page("SecondPanel", TASKS_PER_PAGE, button("PrevPage", rect((0, 0.5), (24, 0), (70, 120), pivot=(0, 0.5)),
                                                   "<", tasks("PrevClick"), GREY, 50)),
        button("PlayButton", rect((0.5, 0), (0, 30), (260, 76), pivot=(0.5, 0)), "PLAY", tasks("LevelSelected"),
               GREEN, 34),
    ], active=False)


def exit_dialog(parent, handler, title, message, yes=None, no=None, name="ExitDialogue"):
    """An exit dialogue template: hidden, with the dialogue component `handler`; its yes and no
    buttons call the copy's own handler (references inside a template point into each copy), plus
    the further bindings in `yes` / `no`. It goes under the canvas at `parent`; the scene's back
    handler copies it beside itself and shows the copy."""
    path = f"{parent}/{name}"
    return obj(name, [stretch(), image(DIM), comp(handler)], [
        obj("Window", [rect(size=(600, 340)), image(WINDOW)], [
            label("Title", title, 42, GOLD, r=rect((0.5, 1), (0, -26), (560, 60), pivot=(0.5, 1))),
            label("Message", message, 26, WHITE, r=rect((0.5, 0.5), (0, 24), (540, 90))),
            obj("Buttons", [stretch()], [
                button("YesButton", rect((0.5, 0), (-110, 36), (180, 66), pivot=(0.5, 0)), "YES",
                       [bind(path, handler, "ExitGameplayYesPressed")] + (yes or []), RED, 28),
                button("NoButton", rect((0.5, 0), (110, 36), (180, 66), pivot=(0.5, 0)), "NO",
                       [bind(path, handler, "ExitGameplayNoPressed")] + (no or []), GREY, 28),
            ]),
        ]),
    ], active=False)


def level_selection_list(parent, loading, sounds, listener, name="LevelList", count=TASK_COUNT):
    """The "LevelSelection" scene's task list (SelectionUI) under the canvas at `parent`: one
    button per task in rows of five (child 0 its number, child 1 the lock overlay, child 2 its
    stars), home and play buttons. `sounds` is the SoundController's object, `listener` the
    AudioListener's (its AudioSource is muted when sound is off)."""
    me = f"{parent}/{name}"

    def ui(method, **arg):
        return bind(me, "SelectionUI", method, **arg)

    levels = []
    for n in range(count):
        row, col = divmod(n, 5)
        levels.append(obj(f"Level{n}", [rect((0.5, 1), ((col - 2) * 210, -20 - row * 180), (180, 160), pivot=(0.5, 1)),
                                        image([0.16, 0.2, 0.28, 1]), comp("Button", onClick=[ui("LevelBPressed", int=n)])], [
            label("Number", str(n + 1), 46, WHITE, r=rect((0.5, 1), (0, -12), (160, 64), pivot=(0.5, 1))),
            obj("Lock", [stretch(), image([0, 0, 0, 0.72], raycast=False)], [label("Label", "LOCKED", 26, WHITE)]),
            _stars("Stars"),
        ]))
    rows = (count + 4) // 5
    content = obj("Levels", [rect((0.5, 1), (0, 0), (1060, 40 + rows * 180), pivot=(0.5, 1))], levels)
    fields = dict(Levels=[f"{me}/Scroll/Viewport/Levels/Level{n}" for n in range(count)],
                  LevelStars=[f"{me}/Scroll/Viewport/Levels/Level{n}/Stars" for n in range(count)],
                  loading=loading, GameSounds={"ref": sounds, "component": "SoundController"},
                  aListener={"ref": listener, "component": "AudioListener"})
    return obj(name, [stretch(), image([0.05, 0.07, 0.1, 1]), comp("SelectionUI", **fields)], [
        label("Title", "SELECT A LEVEL", 44, WHITE, r=rect((0.5, 1), (0, -20), (600, 60), pivot=(0.5, 1))),
        button("HomeButton", rect((0, 1), (24, -20), (150, 60), pivot=(0, 1)), "HOME", ui("HomeClick"), GREY, 26),
        # Four rows of levels are taller than the screen: the list scrolls (drag, wheel, arrow
        # and page keys, or the bar at its right) inside a clipped viewport.
        obj("Scroll", [rect((0.5, 0.5), (0, -10), (1100, 540)),
                       comp("ScrollRect", content={"ref": f"{me}/Scroll/Viewport/Levels", "component": "RectTransform"},
                            viewport={"ref": f"{me}/Scroll/Viewport", "component": "RectTransform"},
                            verticalScrollbar=f"{me}/Scroll/Scrollbar")], [
            obj("Viewport", [stretch(), comp("RectMask")], [content]),
            obj("Scrollbar", [rect((1, 0.5), (14, 0), (22, 540), pivot=(0, 0.5)), image(DIM),
                              comp("Scrollbar", handleRect="./Handle", direction="TopToBottom")], [
                obj("Handle", [stretch(), image(GREY, raycast=False)]),
            ]),
        ]),
        button("PlayButton", rect((0.5, 0), (0, 16), (240, 56), pivot=(0.5, 0)), "PLAY", ui("NextClick"), GREEN, 30),
    ])
