"""The gameplay scene's UI: the HUD canvas (counters, timer, driving controls, the result and pause
panels) and the rating prompt's dialogue."""
from scenelib import obj, comp
from scenelib.ui import rect, stretch, image, label, button, WHITE
from .looks import PANEL, HUD_BG, DIM, GREEN, BLUE, GREY, GOLD, panel_window
from .bounds import fade_panel
from .readouts import empty_panel_hider, guide_arrow, speedometer
from .names import CONTROLLER, RIG, DRIVE, HUD as HUD_PATH, bind
from .help_panels import TOPICS_SWITCH

def counter(name, y, caption, icon_color, count_name="CountText", icons=None):
    kids = icons or [obj("Icon", [rect((0, 0.5), (10, 0), (44, 44)), image(icon_color, raycast=False)])]
    kids = kids + [
        label("Caption", caption, 16, [0.8, 0.85, 0.9, 1], "UpperLeft", r=rect((0, 1), (64, -6), (170, 22), pivot=(0, 1))),
        label(count_name, "0 / 0", 28, WHITE, "LowerLeft", r=rect((0, 0), (64, 4), (170, 34), pivot=(0, 0))),
    ]
    return obj(name, [rect((1, 1), (-24, y), (240, 62)), image(HUD_BG, raycast=False)], kids)


def hud():
    cargo_icons = obj("CargoIcons", [rect((0, 0.5), (10, 0), (44, 44), pivot=(0, 0.5))], [
        obj(f"Icon{k}", [stretch(), image(c, raycast=False)], active=(k == 0))
        for k, c in enumerate(([0.66, 0.47, 0.25, 1], [0.2, 0.36, 0.62, 1], [0.83, 0.76, 0.58, 1]))
    ])
    timer = obj("TimerHUD", [
        rect((0.5, 1), (0, -24), (220, 84)), image(HUD_BG, raycast=False),
        comp("Timer", MaxTime=3600, TimerText="./TimerText", gController=CONTROLLER, HurryText="./HurryText"),
    ], [
        label("TimerText", "-- : --", 44, WHITE),
        label("HurryText", "HURRY UP!", 30, [1, 0.3, 0.25, 1], r=rect((1, 0.5), (14, 0), (220, 50), pivot=(0, 0.5)), active=False),
    ])
    return obj("HUD", [stretch(), empty_panel_hider(HUD_PATH)], [
        button("PauseButton", rect((0, 1), (24, -24), (84, 84)), "II", bind("PausedClick"), GREY, 34),
        # Shows the other control set and switches the vehicle's steering to it (through the chase camera).
        button("ControlSwitchButton", rect((0, 1), (24, -124), (100, 70)), "", [bind("ControllSwitch"), bind("ControlSwitch", RIG, "VehicleCamera")],
               GREY, children=[
            # The vehicle's TruckControlSwich shows here the steering it offers next.
            obj("SwitchIcon", [rect((0, 0.5), (6, 0), (44, 44), pivot=(0, 0.5)), image(WHITE, raycast=False)]),
            label("ArrowIcon", "< >", 22, WHITE, r=rect((1, 0.5), (-4, 0), (52, 60), pivot=(1, 0.5))),
            label("SteeringIcon", "WHEEL", 14, WHITE, r=rect((1, 0.5), (-4, 0), (52, 60), pivot=(1, 0.5)), active=False),
        ]),
        obj("ObjectivePanel", [rect((0, 1), (124, -24), (390, 84)), image(HUD_BG, raycast=False)], [
            label("Heading", "OBJECTIVE", 14, GOLD, "UpperLeft", r=rect((0, 1), (12, -6), (366, 18), pivot=(0, 1))),
            label("MainObjectiveText", "", 18, WHITE, "UpperLeft", r=rect((0, 1), (12, -26), (366, 54), pivot=(0, 1))),
        ]),
        timer,
        obj("HelpTextController", [rect((0.5, 1), (0, -120), (600, 48)), image(HUD_BG, raycast=False)], [
            label("HelpLine", "", 22, WHITE),
        ]),
        obj("ParkingHUD", [rect((0.5, 1), (0, -180), (520, 48)), image([0.85, 0.6, 0.1, 0.85], raycast=False)], [
            label("Label", "Park inside the marked bay", 22, [0.1, 0.08, 0.02, 1]),
        ]),
        button("CameraButton", rect((1, 1), (-24, -24), (84, 84)), "CAM", [bind("CameraSwitch"), bind("Switch", RIG, "VehicleCameraManager")],
               GREY, 22),
        # Stands a stopped vehicle back on its wheels.
        button("ResetButton", rect((1, 1), (-124, -24), (84, 84)), "RESET", bind("ResetJeep", RIG, "VehicleCamera"), GREY, 18),
        obj("HelpHint", [rect((1, 1), (-24, -116), (300, 64)), image([1, 0.85, 0.2, 0.95], raycast=False)], [
            label("Label", "Tap the camera button above to change the view", 19, [0.1, 0.08, 0.02, 1]),
        ]),
        counter("CargoCounter", -196, "CARGO", None, "TargetText", icons=[cargo_icons]),
        counter("ObjectCounter", -266, "OBJECTS", [0.95, 0.6, 0.2, 1]),
        counter("PhotoCounter", -336, "PHOTOS", [0.4, 0.75, 0.95, 1]),
        counter("CheckpointCounter", -406, "CHECKPOINTS", [0.3, 0.85, 0.4, 1]),
    ])


def pedal(name, r, colour, caption, size):
    """A press-and-hold control the vehicle controller reads (PedalButton)."""
    return obj(name, [r, image(colour), comp("PedalButton")], [label("Label", caption, size)])


def drive_controls():
    race = obj("RaceButton", [
        rect((1, 0), (-30, 30), (160, 160)), image([0.25, 0.7, 0.3, 0.9]),
        comp("EventTrigger", triggers=[
            {"eventID": "PointerDown", "callback": [bind("RacePressed")]},
            {"eventID": "PointerUp", "callback": [bind("RaceUnPressed")]},
        ]),
    ], [label("Label", "RACE", 30)])
    # The lit letter is the gear the vehicle is in (its VehicleCameraConfig shows one of the two).
    gear = button("GearButton", rect((1, 0), (-210, 150), (150, 70)), "", bind("TgleGear"), GREY, children=[
        label("FwdDrive", "D", 34, GOLD, r=rect((0.5, 0.5), (-30, 0), (60, 60))),
        label("BwdDrive", "R", 34, GOLD, r=rect((0.5, 0.5), (30, 0), (60, 60)), active=False),
    ])
    return obj("GameDriveControlls", [stretch()], [
        # The first children carry the pedal buttons the vehicle controller reads.
        pedal("LeftArrow", rect((0, 0), (30, 30), (130, 130)), GREY, "<", 56),
        pedal("RightArrow", rect((0, 0), (180, 30), (130, 130)), GREY, ">", 56),
        pedal("Handbrake", rect((1, 0), (-210, 30), (150, 100)), [0.75, 0.25, 0.2, 0.9], "BRAKE", 24),
        pedal("Boost", rect((1, 0), (-390, 30), (150, 100)), [0.92, 0.55, 0.15, 0.9], "BOOST", 24),
        race,
        gear,
        # The arrow set the level controller shows in arrow mode: the arrows that steer are the
        # pedals above, shown in every mode, so it draws nothing of its own (a second pair of
        # arrows here would be pictures no finger can steer with).
        obj("Arrow", [rect((0, 0), (30, 190), (280, 110))], active=False),
        # The on-screen steering wheel: a finger turns the rim; the vehicle controller reads its angle.
        obj("Steering", [rect((0, 0), (40, 190), (220, 220))], [
            obj("Rim", [rect(size=(170, 170)), image([0.12, 0.12, 0.14, 0.9]), comp("SteeringWheelControl", maximumAngle=180)], [
                obj("Spoke", [rect(size=(150, 18)), image([0.5, 0.52, 0.56, 1], raycast=False)]),
                obj("Hub", [rect(size=(60, 60)), image([0.5, 0.52, 0.56, 1], raycast=False)]),
                obj("TopMark", [rect((0.5, 1), (0, -10), (16, 22)), image(GOLD, raycast=False)]),
            ]),
            label("Label", "STEER", 18, WHITE, r=rect((0.5, 0), (0, -4), (200, 24), pivot=(0.5, 0))),
        ], active=False),
        speedometer(),
        guide_arrow(),
    ])


def vehicle_overrides():
    """What each vehicle is wired to in this scene: its pedals, steering wheel and gear lights."""
    return {"": {"components": {
        "VehicleController": {
            "leftArrow": f"{DRIVE}/LeftArrow", "rightArrow": f"{DRIVE}/RightArrow",
            "handbrakeButton": f"{DRIVE}/Handbrake", "boostButton": f"{DRIVE}/Boost",
            "steeringWheel": f"{DRIVE}/Steering/Rim",
        },
        "VehicleCameraConfig": {"FwdDrive": f"{DRIVE}/GearButton/FwdDrive", "BwdDrive": f"{DRIVE}/GearButton/BwdDrive"},
        "GroundCollider": {"gp": CONTROLLER},
        "TruckControlSwich": {"switchBTN": f"{HUD_PATH}/ControlSwitchButton/SwitchIcon",
                              "steeringWheel": "icon_steering_wheel", "arrowBTN": "icon_arrows"},
    }}}


STAR_SLOT = [0.16, 0.18, 0.22, 1]


def star_rect(i):
    """The i-th of three star places, the middle one raised a little and larger."""
    size = 84 if i == 1 else 72
    return rect((0.5, 0.5), ((i - 1) * 104, 8 if i == 1 else 0), (size, size))


def star_image(color):
    """A star sprite tinted `color` that lets the pointer through."""
    return comp("Image", color=color, sprite="star", raycastTarget=False)


def result_panels():
    stars = obj("gameCompleteStars", [rect((0.5, 0.5), (0, 52), (360, 100))], [
        obj(f"Star{i + 1}", [star_rect(i), star_image(GOLD)]) for i in range(3)
    ])
    # Always shown behind the stars, so a task with fewer than three shows its missing ones.
    slots = obj("StarSlots", [rect((0.5, 0.5), (0, 52), (360, 100))], [
        obj(f"Slot{i + 1}", [star_rect(i), star_image(STAR_SLOT)]) for i in range(3)
    ])
    complete = panel_window("GameCompletePanel", "TASK COMPLETE", [0.45, 0.95, 0.5, 1], [
        ("HomeButton", "HOME", bind("HomeClick"), GREY),
        ("RestartButton", "RESTART", bind("RestartClick"), BLUE),
        ("NextButton", "NEXT", bind("NextClick"), GREEN),
    ], body=[
        slots,
        stars,
        label("CoinsCaption", "COINS EARNED", 18, [0.8, 0.85, 0.9, 1], r=rect((0.5, 0.5), (0, -20), (300, 26))),
        label("EarnedCoinText", "0", 40, GOLD, r=rect((0.5, 0.5), (0, -56), (300, 48))),
    ])
    restart_home = [("RestartButton", "RESTART", bind("RestartClick"), BLUE), ("HomeButton", "HOME", bind("HomeClick"), GREY)]

    def failure(name, title, message):
        return panel_window(name, title, [1, 0.4, 0.35, 1], restart_home, body=[
            label("Message", message, 24, WHITE, r=rect((0.5, 0.5), (0, 30), (520, 120))),
        ], size=(560, 360))

    return [
        complete,
        failure("GameOverPanel", "GAME OVER", "The task has failed. Try again!"),
        failure("TimesUpPanel", "TIME'S UP", "You ran out of time."),
        failure("OutOfFuelPanel", "OUT OF FUEL", "The tank is empty."),
        panel_window("PausePanel", "PAUSED", WHITE, [
            ("ResumeButton", "RESUME", bind("ResumedClick"), GREEN),
            ("RestartButton", "RESTART", bind("RestartClick"), BLUE),
            ("HomeButton", "HOME", bind("HomeClick"), GREY),
        ], body=[
            # The topic help list (truck/help_panels.py), drawn over this panel.
            button("HelpTopicsButton", rect((1, 1), (-16, -16), (60, 60), pivot=(1, 1)), "?",
                   {"target": TOPICS_SWITCH, "component": "PanelSwitch", "method": "Open"}, BLUE, 30),
        ], size=(620, 320)),
    ]


def canvas():
    return obj("Canvas", [stretch(), comp("Canvas", referenceResolution=[1280, 720])], [
        hud(),
        drive_controls(),
    ] + result_panels() + [
        obj("Flash", [stretch(), image([1, 1, 1, 0.85], raycast=False)], active=False),
        obj("BlackOut", [stretch(), image([0, 0, 0, 1])], active=False),
        fade_panel(),
        obj("Loading", [stretch(), image([0.02, 0.03, 0.05, 0.94])], [label("Label", "LOADING...", 44, WHITE)], active=False),
    ])


# Rating prompt: the events the ad placements report and how many reports make the prompt due.
RATE_EVENTS = [("GameStart", 5), ("GameComplete", 3), ("GameFail", 4), ("StartButtonPress", 5),
               ("MainMenuExit", 3), ("GameplayExit", 3)]
DIALOGUE = "/RatingSystem/RateUsCanvas/RateUsDialogue"


def rating_system():
    def dialogue_button(name, caption, method, colour, x):
        return button(name, rect((0.5, 0), (x, 36), (180, 64), pivot=(0.5, 0)), caption,
                      bind(method, DIALOGUE, "RatingDialogueHandler"), colour, 24)

    dialogue = obj("RateUsDialogue", [stretch(), image(DIM), comp("RatingDialogueHandler")], [
        obj("Window", [rect(size=(660, 380)), image(PANEL)], [
            label("Title", "Enjoying the game?", 40, GOLD, r=rect((0.5, 1), (0, -28), (600, 56), pivot=(0.5, 1))),
            label("Message", "If you like driving these trucks, please take a moment to rate us in the store. Thank you!",
                  24, WHITE, r=rect((0.5, 0.5), (0, 24), (580, 120))),
            obj("Buttons", [stretch()], [
                dialogue_button("RateButton", "RATE NOW", "RateButtonPressed", GREEN, -204),
                dialogue_button("RemindLaterButton", "LATER", "RemindMeLatterButtonPressed", BLUE, 0),
                dialogue_button("NotNowButton", "NO, THANKS", "NotNowButtonPressed", GREY, 204),
            ]),
        ]),
    ], active=False)
    events = [{"RateEventName": n, "RateEventLimit": k} for n, k in RATE_EVENTS]
    return obj("RatingSystem", [comp("RatingSystem", RatingEvents=events, RatingDialogueInstance=DIALOGUE)], [
        obj("RateUsCanvas", [stretch(), comp("Canvas", referenceResolution=[1280, 720], sortingOrder=50)], [dialogue]),
    ])


