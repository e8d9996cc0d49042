"""HUD readouts: the speedometer with the gear letters it keeps honest, and the hider of empty panels."""
from scenelib import obj, comp
from scenelib.ui import rect, image, label, WHITE
from .looks import HUD_BG
from .names import DRIVE


def speedometer():
    """Bottom centre of the driving controls: the vehicle's speed, and the gear letters it keeps honest."""
    return obj("Speedometer", [
        rect((0.5, 0), (0, 30), (220, 70), pivot=(0.5, 0)), image(HUD_BG, raycast=False),
        comp("DriveReadout", vehicles="/Vehicles", SpeedText="./SpeedText",
             FwdDrive=f"{DRIVE}/GearButton/FwdDrive", BwdDrive=f"{DRIVE}/GearButton/BwdDrive"),
    ], [label("SpeedText", "0 km/h", 34, WHITE)])


def empty_panel_hider(hud_path):
    """Hides the objective and help boxes while they have nothing to say (free drive)."""
    return comp("EmptyPanelHider",
                panels=[f"{hud_path}/ObjectivePanel", f"{hud_path}/HelpTextController"],
                texts=[f"{hud_path}/ObjectivePanel/MainObjectiveText", f"{hud_path}/HelpTextController/HelpLine"])
