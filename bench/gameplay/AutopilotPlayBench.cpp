// Headless play of the real GamePlay scene with the in-process autopilot at the wheel: it presses
// the on-screen race, gear and arrow buttons through the event system, as the mission tests and
// bots do over the wire, so every system the player runs (UI, behaviours, physics, the task's own
// scripts and its AI vehicles) is in the loop. The figure is game seconds per wall second at the
// game's 60 frames a game second, so it is a ratio of two times taken in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/CarAIControl.h"
#include "engine/vehicle/VehicleController.h"
#include "game/framework/RatingSystem.h"
#include "game/play/CheckPointController.h"
#include "game/play/ObjectController.h"
#include "game/play/PhotoController.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Content() { return fs::path(TRUCK_SOURCE_DIR) / "content"; }

const std::string kDrive = "/Canvas/GameDriveControlls";

// The task's targets in the order they hand over: the one shown at start, then each successor.
std::vector<eng::Vec3> TaskChain(int task) {
  const std::string root = "/Tasks/Task" + std::to_string(task) + "/";
  std::vector<eng::GameObject*> all;
  auto collect = [&](auto* c) {
    if (c->gameObject().Path().rfind(root, 0) == 0) all.push_back(&c->gameObject());
  };
  for (auto* c : eng::FindObjectsOfType<CheckPointController>(true)) collect(c);
  for (auto* c : eng::FindObjectsOfType<ObjectController>(true)) collect(c);
  for (auto* c : eng::FindObjectsOfType<PhotoController>(true)) collect(c);
  eng::GameObject* at = nullptr;
  for (eng::GameObject* o : all)
    if (o->activeInHierarchy()) at = o;
  std::vector<eng::Vec3> points;
  for (size_t guard = 0; at && guard <= all.size(); ++guard) {
    points.push_back(at->transform().GetPosition());
    eng::GameObject* next = nullptr;
    if (auto* c = at->GetComponent<CheckPointController>()) next = c->NextCheckPoint.get();
    else if (auto* c = at->GetComponent<ObjectController>()) next = c->NextObject.get();
    else if (auto* c = at->GetComponent<PhotoController>()) next = c->NextPhoto.get();
    at = next;
  }
  return points;
}

struct Play {
  explicit Play(int task) : dir(fs::temp_directory_path() / ("truckgame-bench-autopilot-" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    RatingSystem::Instance = nullptr;
    engine = std::make_unique<eng::Engine>(eng::EngineConfig{.dataDir = dir, .contentDir = Content(), .seed = 1, .seeded = true});
    engine->SetSceneSource(std::make_unique<eng::JsonSceneSource>(Content()));
    eng::PlayerPrefs::SetInt("SelectedTask", task);
    eng::PlayerPrefs::SetInt("SelectedVehicle", 0);
    eng::PlayerPrefs::SetInt("FreeMode", 0);
    eng::PlayerPrefs::SetInt("firsttimeHelp", 11);
    if (!engine->LoadSceneNow(engine->sceneSource()->IndexOf("GamePlay"), error)) return;
    engine->Frame(1.0 / 60);  // start-up, and the destroys of the other tasks and vehicles
    eng::GameObject* truck = eng::GameObject::Find("/Vehicles/PlainTruck");
    vehicle = truck ? truck->GetComponent<eng::VehicleController>() : nullptr;
    if (!vehicle) {
      error = "no player vehicle";
      return;
    }
    pilot = &eng::GameObject::Create("BenchPilot").AddComponent<eng::Autopilot>();
    pilot->vehicle = vehicle;
    pilot->raceButton = eng::GameObject::Find(kDrive + "/RaceButton");
    pilot->gearButton = eng::GameObject::Find(kDrive + "/GearButton");
    pilot->leftButton = eng::GameObject::Find(kDrive + "/LeftArrow");
    pilot->rightButton = eng::GameObject::Find(kDrive + "/RightArrow");
    pilot->waypoints = TaskChain(task);
    if (pilot->waypoints.empty()) {
      // A chase or a race: drive a loop ahead of the start, so the AI vehicles have something to follow.
      const eng::Transform& t = vehicle->transform();
      const eng::Vec3 p = t.GetPosition(), f = t.Forward(), r = t.Right();
      pilot->waypoints = {p + 60.0f * f, p + 60.0f * f + 40.0f * r, p + 40.0f * r, p};
      pilot->loop = true;
    }
  }
  ~Play() {
    engine.reset();
    fs::remove_all(dir);
    RatingSystem::Instance = nullptr;
  }

  // Runs until `seconds` of game time pass, the autopilot is done or a result panel stops the clock.
  // Wall time is the figure; this process's CPU time is kept beside it, for a shared machine.
  void Run(double seconds, double& game, double& wall, double& cpu) {
    const double t0 = eng::Time::time();
    const auto w0 = Clock::now();
    const std::clock_t c0 = std::clock();
    while (eng::Time::time() - t0 < seconds && eng::Time::timeScale() >= 1 && !pilot->done()) engine->Frame(1.0 / 60);
    wall += std::chrono::duration<double>(Clock::now() - w0).count();
    cpu += double(std::clock() - c0) / CLOCKS_PER_SEC;
    game += eng::Time::time() - t0;
    bodies = eng::PhysicsSystem::Current()->bodyCount();
  }
  int bodies = 0;

  fs::path dir;
  std::unique_ptr<eng::Engine> engine;
  eng::VehicleController* vehicle = nullptr;
  eng::Autopilot* pilot = nullptr;
  std::string error;
};

// Five tasks with target chains, the autopilot driving through the targets (60 game seconds at most).
void AutopilotPlaysTask(benchmark::State& state) {
  double game = 0, wall = 0, cpu = 0;
  int bodies = 0;
  for (auto _ : state) {
    Play play(int(state.range(0)));
    if (!play.error.empty()) {
      state.SkipWithError(play.error.c_str());
      break;
    }
    play.Run(60, game, wall, cpu);
    bodies = play.bodies;
  }
  state.counters["bodies"] = bodies;
  state.counters["game_s"] = game / double(state.iterations());
  state.counters["speedup"] = game / wall;
  state.counters["cpu_speedup"] = game / cpu;
}

BENCHMARK(AutopilotPlaysTask)->Arg(0)->Arg(4)->Arg(7)->Arg(10)->Arg(17)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The same with the tasks' own AI vehicles on the road: the rival (task 9), the police car
// (task 12) and two traffic trucks (task 16); the second argument adds that many more traffic
// trucks to task 16, copies of its own spread round its loop, for ten AI vehicles in all.
void AutopilotWithAiVehicles(benchmark::State& state) {
  const int task = int(state.range(0));
  const int extra = int(state.range(1));
  double game = 0, wall = 0, cpu = 0;
  int ai = 0, bodies = 0;
  for (auto _ : state) {
    Play play(task);
    if (!play.error.empty()) {
      state.SkipWithError(play.error.c_str());
      break;
    }
    if (extra > 0) {
      eng::GameObject* traffic = eng::GameObject::Find("/Tasks/Task" + std::to_string(task) + "/Traffic0");
      auto* ai0 = traffic ? traffic->GetComponent<eng::CarAIControl>() : nullptr;
      if (!ai0 || ai0->route.empty()) {
        state.SkipWithError("the task has no traffic to copy");
        break;
      }
      const size_t n = ai0->route.size();
      for (int k = 0; k < extra; ++k) {
        // Each copy starts at its own route point, heading for the next one.
        const size_t at = (size_t(k + 1) * n) / size_t(extra + 1);
        const eng::Vec3 p = ai0->route[at]->GetPosition() + eng::Vec3(0, 1, 0);
        const eng::Vec3 to = ai0->route[(at + 1) % n]->GetPosition() + eng::Vec3(0, 1, 0);
        eng::GameObject& copy = eng::Instantiate(*traffic, traffic->transform().parent());
        copy.transform().SetPosition(p);
        copy.transform().LookAt(to);
        auto* control = copy.GetComponent<eng::CarAIControl>();
        std::vector<eng::Ref<eng::Transform>> route;
        for (size_t i = 1; i <= n; ++i) route.push_back(ai0->route[(at + i) % n]);
        control->route = route;
      }
    }
    play.engine->Frame(1.0 / 60);
    ai = int(eng::FindObjectsOfType<eng::CarAIControl>().size());
    play.Run(60, game, wall, cpu);
    bodies = play.bodies;
  }
  state.counters["ai_vehicles"] = ai;
  state.counters["bodies"] = bodies;
  state.counters["game_s"] = game / double(state.iterations());
  state.counters["speedup"] = game / wall;
  state.counters["cpu_speedup"] = game / cpu;
}

BENCHMARK(AutopilotWithAiVehicles)->Args({9, 0})->Args({12, 0})->Args({16, 0})->Args({16, 8})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
