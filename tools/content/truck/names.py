"""Paths of the gameplay scene's objects that other objects refer to, and its bindings' default
target: the level controller."""
from scenelib import bind as _bind

CONTROLLER = "/GamePlayController"
GAMEPLAY = "TruckGamePlay"
RIG = "/CameraRig"
HUD = "/Canvas/HUD"
TIMER = f"{HUD}/TimerHUD"
DRIVE = "/Canvas/GameDriveControlls"


def bind(method, target=CONTROLLER, component=GAMEPLAY, **arg):
    """A binding to `method`, by default of the level controller."""
    return _bind(target, component, method, **arg)
