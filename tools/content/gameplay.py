#!/usr/bin/env python3
"""The gameplay scene, content/scenes/GamePlay.json, and the prefabs it places
(content/prefabs/vehicles/, content/prefabs/cargo/, content/prefabs/missions/).

Regenerate from the repository root after editing this script or what it uses under truck/:

    python3 tools/content/gameplay.py          this scene only
    python3 tools/content/build_all.py         every scene

The JSON it writes is committed and is what the game loads; the scripts are the authoring tool,
not a build step. They use the Python standard library only and give the same bytes on every run.

The scene's layout (what lives where, and how to add a task) is described in docs/content.md,
"The gameplay scene". In short:

    /GamePlayController   TruckGamePlay, with every reference below set; DrivenVehicle
    /GameSounds           SoundController (click, shutter)
    /AdRelay              AdInitializer + AdInitializerJS
    /RatingSystem         RatingSystem; its child canvas holds the hidden RateUsDialogue (truck/hud.py)
    /Sky                  sun, sky and fog
    /HillyEnv             hilly world: height-field ground, roads, trees, houses (truck/worlds.py)
    /OffroadTrack         off-road world (hidden until a task asks for it)
    /CameraPositions      where the camera rig waits in each world
    /CameraRig            the driving camera: Camera, VehicleCamera (the chase), VehicleCameraManager
    /Vehicles             the drivable vehicles, in showroom order (truck/vehicles.py)
    /StartPoints          Start0..Start19, where each task puts the vehicle
    /FreePositions        Spawn0..Spawn9, the free-drive spawn points
    /Tasks                Task0..Task19, the task roots (hidden; the controller shows one), each
                          with its checkpoints, objects and photo points (truck/tasks.py)
    /Task0OffroadTrigger  the task-0 crash trigger (fLevelTCollider); moves onto the chosen vehicle
    /AutoPassenger        the seated passenger figure used by the passenger tasks
    /BelowWorld           the ground below both worlds, tagged "GroundCollider": falling onto it fails
    /HelpPanels           the tutorial, help, map and topic help components (truck/help_panels.py)
    /Canvas               the HUD, the driving controls and the result and pause panels (truck/hud.py),
                          the help and map panels (truck/help_panels.py)

How to author a task's route and targets: docs/content.md, "Authoring a task".
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import obj, comp, place, Output  # noqa: E402
from truck.looks import mesh  # noqa: E402
from truck.names import CONTROLLER, GAMEPLAY, RIG  # noqa: E402
from truck import dressing, encounters, farm, help_panels, hud, panels, tasks, vehicles, world_presets, worlds  # noqa: E402
from truck.names import bind  # noqa: E402
from truck.tasks import TASKS, route_start, task_targets  # noqa: E402
from truck.vehicles import CARGO, VEHICLES  # noqa: E402
from truck.worlds import OFFROAD_ORIGIN  # noqa: E402


def task_root(i, p, yaw):
    components, extras = encounters.task_extras(i, p, yaw)
    return obj(f"Task{i}", components, tasks.mission_objects(i, p, yaw) + extras, pos=p, rot=(0, yaw, 0), active=False)


def gameplay_scene():
    starts = tasks.task_starts()
    spawns = worlds.free_spawns()
    records = []
    tasks.check_routes()
    for i, (flags, off, help_line, objective) in enumerate(TASKS):
        kinds = {k for k, _, _, _ in task_targets(i)}
        if kinds and kinds != set(flags):
            raise ValueError(f"task {i}: the record's flags {flags!r} do not match its targets {sorted(kinds)}")
        if route_start(i)[0].world != ("offroad" if off else "hilly"):
            raise ValueError(f"task {i} starts in the wrong world")
        r = {"RickShawPosition": f"/StartPoints/Start{i}", "selectedAssetsIndex": i % len(CARGO), "LTime": 90 + 10 * (i % 7)}
        if "O" in flags:
            r["isObjectCollection"] = True
        if "P" in flags:
            r["isPhotoCaptured"] = True
        if "C" in flags:
            r["isCheckpoint"] = True
        r["LevelHelpText"] = help_line
        r["ObjectiveText"] = objective
        if off:
            r["IsOffroadTrack"] = True
        records.append(r)

    hud_path = "/Canvas/HUD"
    controller = comp(
        GAMEPLAY,
        TLevels=[f"/Tasks/Task{i}" for i in range(len(TASKS))],
        RickShaws=[f"/Vehicles/{v[0]}" for v in VEHICLES],
        Levels=records,
        GameCompleteController="/Canvas/GameCompletePanel",
        GameOverController="/Canvas/GameOverPanel",
        ObjectiveText=f"{hud_path}/HelpTextController/HelpLine",
        MainObjectiveText=f"{hud_path}/ObjectivePanel/MainObjectiveText",
        PausedController="/Canvas/PausePanel",
        OutOfFuelController="/Canvas/OutOfFuelPanel",
        TimesUpController="/Canvas/TimesUpPanel",
        BlackOut="/Canvas/BlackOut",
        aListener="/CameraRig/MainCamera",
        GameSounds="/GameSounds",
        loading="/Canvas/Loading",
        ArrowIcon=f"{hud_path}/ControlSwitchButton/ArrowIcon",
        SteeringIcon=f"{hud_path}/ControlSwitchButton/SteeringIcon",
        Arrow="/Canvas/GameDriveControlls/Arrow",
        Steering="/Canvas/GameDriveControlls/Steering",
        TargetText=f"{hud_path}/CargoCounter/TargetText",
        EarnedCoinText="/Canvas/GameCompletePanel/Window/EarnedCoinText",
        targetController=f"{hud_path}/CargoCounter",
        assetsIcon=[f"{hud_path}/CargoCounter/CargoIcons/Icon{k}" for k in range(len(CARGO))],
        fLevelTCollider="/Task0OffroadTrigger",
        gameCompleteStars="/Canvas/GameCompletePanel/Window/gameCompleteStars",
        TimeObj=f"{hud_path}/TimerHUD",
        GameDriveControlls="/Canvas/GameDriveControlls",
        cameraSelection="/CameraRig",
        AutoPassenger="/AutoPassenger",
        timerControler=f"{hud_path}/TimerHUD",
        pakingController=f"{hud_path}/ParkingHUD",
        HelpTextController=f"{hud_path}/HelpTextController",
        ObjectTarget=f"{hud_path}/ObjectCounter",
        PhotoTarget=f"{hud_path}/PhotoCounter",
        CheckPointTarget=f"{hud_path}/CheckpointCounter",
        flash="/Canvas/Flash",
        FreePositions=[f"/FreePositions/Spawn{i}" for i in range(10)],
        help=f"{hud_path}/HelpHint",
        OffroadTrack="/OffroadTrack",
        HillyEnv="/HillyEnv",
        Environmen1CamPos="/CameraPositions/HillyEnvCamPos",
        Environmen2CamPos="/CameraPositions/OffroadTrackCamPos",
    )

    canvas = canvas_with_exit_dialogue()
    objects = [
        # DrivenVehicle: the one vehicle in play takes the controls, the camera and the HUD.
        obj("GamePlayController", [controller, comp("DrivenVehicle", Camera=RIG)], tag="GameController"),
        obj("GameSounds", [comp("SoundController", ButtonAudioClip="click", photoAudioClip="shutter")]),
        obj("AdRelay", [comp("AdInitializer"), comp("AdInitializerJS")]),
        hud.rating_system(),
        obj("Sky", [
            comp("Light", type="Directional", intensity=1.1, shadows="Soft"),
            comp("Sky", TimeOfDay=11),
            comp("SceneRenderSettings", fog=True, fogMode="Linear", fogStartDistance=150, fogEndDistance=650,
                 fogColor=[0.72, 0.8, 0.88, 1], ambientLight=[0.42, 0.45, 0.5, 1]),
        ], rot=(50, -30, 0)),
        worlds.hilly_env(tasks.all_homes()),
        worlds.offroad_env(tasks.all_rocks()),
        # Low enough that the chase camera's height damping, starting from here, keeps the horizon in view.
        obj("CameraPositions", children=[
            obj("HillyEnvCamPos", pos=(0, 5, -60)),
            obj("OffroadTrackCamPos", pos=(OFFROAD_ORIGIN[0], 5, -60)),
        ]),
        # The rig is the driving camera itself: the chase camera needs the Camera on its own object,
        # and the vehicles hand their distance and height to the chase camera on the main camera.
        obj("CameraRig", [
            comp("Camera", fieldOfView=50, farClipPlane=1200, backgroundColor=[0.55, 0.7, 0.88, 1]),
            comp("VehicleCamera"),
            comp("VehicleCameraManager"),
            comp("CameraShake"),
            # The capture tool runs only in a game started with --dev-tools (README, "Controls").
            comp("ScreenShotScript"),
            comp("DeveloperOnly", Tool="."),
        ], [
            obj("MainCamera", [comp("AudioListener")]),
        ], pos=(0, 5, -60), rot=(12, 0, 0), tag="MainCamera"),
        obj("Vehicles", children=[place(f"prefabs/vehicles/{v[0]}.json", active=False, overrides=hud.vehicle_overrides(),
                                        children=[dressing.vehicle_dressing(i, "/WheelSets")]) for i, v in enumerate(VEHICLES)]),
        dressing.wheel_sets(),
        # The farm task starts on foot: its start point is where the chosen truck waits, parked
        # behind the work vehicles.
        obj("StartPoints", children=[obj(f"Start{i}", pos=p, rot=(0, yaw, 0)) for i, (p, yaw) in
                                     enumerate(farm.truck_bay() if i == farm.FARM_TASK else s for i, s in enumerate(starts))]),
        obj("FreePositions", children=[obj(f"Spawn{i}", pos=p, rot=(0, yaw, 0)) for i, (p, yaw) in enumerate(spawns)]),
        obj("Tasks", children=[task_root(i, p, yaw) for i, (p, yaw) in enumerate(starts)]),
        # Task 0's crash trigger: rides over the chosen vehicle's cab, so it meets the ground only
        # when the vehicle rolls over; the level controller shows it on task 0 alone.
        obj("Task0OffroadTrigger", [
            comp("BoxCollider", isTrigger=True, size=[2.0, 0.8, 3.0], center=[0, 0, 0]),
            comp("FirstLevelTruckCollision", tGP=CONTROLLER),
            comp("RideWithPlayer", Offset=[0, 2.5, 0.5]),
        ], active=False),
        obj("AutoPassenger", [mesh("capsule", (0.5, 1.5, 0.5), "Passenger")], active=False),
        # Whatever falls off the edge of a world lands here; a vehicle that does fails its task.
        obj("BelowWorld", [comp("BoxCollider", size=[4000, 2, 4000])], pos=(500, -40, 0), tag="GroundCollider"),
        # The back key opens the exit dialogue, a copy of the hidden template on the canvas.
        obj("BackKey", [comp("GamePlaySceneBackHandler", ExitDialogue="/Canvas/ExitDialogue")]),
        help_panels.controller(),
        canvas,
    ] + world_presets.objects()
    return {"objects": objects}


def canvas_with_exit_dialogue():
    """The HUD canvas with the exit dialogue template on top; yes takes the player home through
    the level controller (time scale 1, loading overlay, "MainMenu")."""
    canvas = hud.canvas()
    # Under the HUD's own panels, so the result, pause and exit panels cover the help.
    canvas["children"][:0] = help_panels.canvas_children([f"/Vehicles/{v[0]}" for v in VEHICLES])
    # The topic help opens from the pause panel, so it lies over it (and under the exit dialogue).
    pause = next(i for i, c in enumerate(canvas["children"]) if c.get("name") == "PausePanel")
    canvas["children"].insert(pause + 1, help_panels.topic_help())
    canvas["children"].append(panels.exit_dialog(
        "/Canvas", "ExitButtonGameplayHandler", "LEAVE THE TASK?", "Your progress in this task will be lost.",
        yes=[bind("HomeClick")]))
    return canvas


def build(out):
    """Writes the scene and the prefabs it places into `out` (a scenelib.Output)."""
    write = out.writer(__file__)
    for rel, make, what in ((tasks.CHECKPOINT_PREFAB, tasks.checkpoint_prefab, "A checkpoint"),
                            (tasks.COLLECTABLE_PREFAB, tasks.collectable_prefab, "An object to collect"),
                            (tasks.PHOTO_POINT_PREFAB, tasks.photo_point_prefab, "A photo point and its camera")):
        write(rel, make(), what + "; the scene sets its chain and references.")
    for name, kind, count in CARGO:
        write(f"prefabs/cargo/{name}.json", vehicles.cargo_prefab(name, kind, count),
              f"Cargo group: {count} items, counted by the level controller.")
    for i, v in enumerate(VEHICLES):
        write(f"prefabs/vehicles/{v[0]}.json", dressing.paintable(vehicles.vehicle_prefab(i, *v), i),
              f"Vehicle {i} of the showroom order.")
        write(f"materials/{dressing.body_material(i)}.json", dressing.body_material_file(i),
              f"Vehicle {i}'s body: the paint shop recolours it for the rest of the run.")
    write("scenes/GamePlay.json", gameplay_scene(), "The gameplay scene: every task, vehicle and HUD panel.")


if __name__ == "__main__":
    sys.exit(Output.main(build))
