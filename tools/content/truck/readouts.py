"""HUD readouts: the speedometer with the gear letters it keeps honest, the guide arrow to the
task's target, and the hider of empty panels."""
from scenelib import obj, comp
from scenelib.ui import rect, image, label, WHITE
from .looks import HUD_BG, GOLD
from .names import DRIVE


def speedometer():
    """Bottom centre of the driving controls: the vehicle's speed, and the gear letters it keeps honest."""
    return obj("Speedometer", [
        rect((0.5, 0), (-75, 30), (200, 70), pivot=(0.5, 0)), image(HUD_BG, raycast=False),
        comp("DriveReadout", vehicles="/Vehicles", SpeedText="./SpeedText",
             FwdDrive=f"{DRIVE}/GearButton/FwdDrive", BwdDrive=f"{DRIVE}/GearButton/BwdDrive"),
    ], [label("SpeedText", "0 km/h", 34, WHITE)])


def empty_panel_hider(hud_path):
    """Hides the objective and help boxes while they have nothing to say (free drive)."""
    return comp("EmptyPanelHider",
                panels=[f"{hud_path}/ObjectivePanel", f"{hud_path}/HelpTextController"],
                texts=[f"{hud_path}/ObjectivePanel/MainObjectiveText", f"{hud_path}/HelpTextController/HelpLine"])


def guide_arrow():
    """Above the speedometer: the arrow to the chain's target shown now, and its distance."""
    return obj("GuideArrow", [
        rect((0.5, 0), (-75, 108), (130, 130), pivot=(0.5, 0)),
        comp("GuideArrow", tasks="/Tasks", vehicles="/Vehicles", pointer="./Pointer", DistanceText="./DistanceText"),
    ], [
        obj("Pointer", [rect((0.5, 0.5), (0, 12), (90, 90))], [
            obj("Shaft", [rect((0.5, 0.5), (0, -14), (20, 46)), image(GOLD, raycast=False)]),
            obj("Head", [rect((0.5, 0.5), (0, 14), (40, 40)), image(GOLD, raycast=False)], rot=(0, 0, 45)),
        ]),
        label("DistanceText", "", 20, WHITE, r=rect((0.5, 0), (0, 0), (130, 26), pivot=(0.5, 0))),
    ])
