// The physics components against bare Bullet, measured in the same run:
//   step:  one engine frame holding one physics step of a scene built from components (a car
//          driven by its VehicleController on a height-field terrain among 50 static boxes and 20
//          trigger volumes whose contact callbacks are delivered), vs btDiscreteDynamicsWorld::
//          stepSimulation of the same bodies built directly (target <= 3x); once with Bullet's own
//          vehicle raycaster and once with one that filters like ours
//   drive: game seconds per wall second of a headless engine while the autopilot drives laps
//          with the game's own controls for 120 game seconds (target >= 200x)
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/bullet/PhysicsWorld.h"
#include "engine/physics/bullet/VehicleTuning.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/IVehicleInputSource.h"
#include "engine/vehicle/VehicleController.h"
#include "bench/physics_world/BareBulletScene.h"

namespace {

using namespace eng;
using namespace eng::phys;

using namespace benchscene;



using Clock = std::chrono::steady_clock;

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct TempDir {
  TempDir() {
    path = std::filesystem::temp_directory_path() / ("bench_physics_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

/// Counts the contact callbacks it gets.
class ContactCounter : public Component {
 public:
  long* count = nullptr;
  void OnTriggerEnter(Collider&) override { ++*count; }
  void OnTriggerExit(Collider&) override { ++*count; }
  void OnCollisionEnter(const Collision&) override { ++*count; }
  void OnCollisionExit(const Collision&) override { ++*count; }
};

/// Feeds the car the same drive as the bare scene's, through the controller's script mode.
class CircleDriver : public Component {
 public:
  VehicleController* car = nullptr;
  int step = 0;
  void FixedUpdate() override {
    const DriveInput in = DriveAt(step++, car->forwardSpeed());
    car->Drive(in.steering, std::max(in.throttle, 0.0f), std::max({-in.throttle, in.brake, 0.0f}));
  }
};

GameObject& Terrain() {
  GameObject& g = GameObject::Create("Ground");
  auto& t = g.AddComponent<TerrainCollider>();
  t.size = {2 * kHalf, 1, 2 * kHalf};
  t.SetHeights(kColumns, kColumns, Heights());
  return g;
}

struct ComponentScene {
  ComponentScene() : engine(EngineConfig{.dataDir = dir.path}) {
    engine.NewScene("Bench");
    Terrain();
    for (const Placement& p : Boxes()) {
      GameObject& o = GameObject::Create("Box");
      o.transform().SetPosition(p.position);
      o.AddComponent<BoxCollider>().size = 2.0f * p.half;
    }
    for (const Placement& p : Triggers()) {
      GameObject& o = GameObject::Create("Trigger");
      o.transform().SetPosition(p.position);
      auto& box = o.AddComponent<BoxCollider>();
      box.size = 2.0f * p.half;
      box.isTrigger = true;
      o.AddComponent<ContactCounter>().count = &contacts;
    }
    car = &VehicleController::BuildCar("Car", kStart);
    car->inputMode = VehicleInputMode::Script;
    car->gameObject().AddComponent<ContactCounter>().count = &contacts;
    car->gameObject().AddComponent<CircleDriver>().car = car;
    for (int i = 0; i < 100; ++i) Step();
    contacts = 0;
    steps = 0;
  }
  void Step() {
    engine.Frame(kDt);
    ++steps;
  }
  TempDir dir;
  Engine engine;
  VehicleController* car = nullptr;
  long contacts = 0;
  long steps = 0;
};

// Component and bare world step in alternating batches (which goes first flips each batch), so
// drift and noise land on both; counters give microseconds per step and the ratio.
void StepVsBareBullet(benchmark::State& state) {
  ComponentScene scene;
  BareScene bare(state.range(0) == 1);
  constexpr int kBatch = 50;
  double sceneUs = 0, bareUs = 0;
  bool sceneFirst = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool runScene = (pass == 0) == sceneFirst;
      const auto t0 = Clock::now();
      for (int i = 0; i < kBatch; ++i) runScene ? scene.Step() : bare.Step();
      (runScene ? sceneUs : bareUs) += Us(Clock::now() - t0);
    }
    sceneFirst = !sceneFirst;
  }
  const double steps = double(state.iterations()) * kBatch;
  state.counters["components_us"] = sceneUs / steps;
  state.counters["bare_us"] = bareUs / steps;
  state.counters["ratio"] = sceneUs / bareUs;
  state.counters["callbacks_per_step"] = double(scene.contacts) / double(scene.steps);
  const Vec3 p = scene.car->transform().GetPosition();
  const btVector3 q = bare.chassis->getCenterOfMassPosition();
  state.counters["car_radius_m"] = std::sqrt(p.x * p.x + p.z * p.z);
  state.counters["bare_car_radius_m"] = std::sqrt(q.x() * q.x() + q.z() * q.z());
}
BENCHMARK(StepVsBareBullet)->ArgName("filtered_rays")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The game's side of the controls in small: a race button that gives gas in forward gear and
// brake in reverse, and the gear button that flips it.
class BenchConfig : public Behaviour, public IVehicleInputSource {
 public:
  bool pressed = false;
  bool forward = true;
  float VehicleRaceInput() const override { return pressed && forward ? 1.0f : 0.0f; }
  float VehicleBrakeInput() const override { return pressed && !forward ? 1.0f : 0.0f; }
};
class BenchRace : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  BenchConfig* config = nullptr;
  void OnPointerDown(PointerEventData&) override { config->pressed = true; }
  void OnPointerUp(PointerEventData&) override { config->pressed = false; }
};
class BenchGear : public Behaviour, public IPointerClickHandler {
 public:
  BenchConfig* config = nullptr;
  void OnPointerClick(PointerEventData&) override { config->forward = !config->forward; }
};

struct AutopilotScene {
  AutopilotScene() : engine(EngineConfig{.dataDir = dir.path}) {
    engine.NewScene("Bench");
    Terrain();
    car = &VehicleController::BuildCar("Car", {0, 1, 0});
    auto& config = car->gameObject().AddComponent<BenchConfig>();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto element = [&](const char* name) -> GameObject& {
      GameObject& o = GameObject::Create(name, &canvas.transform());
      o.AddComponent<RectTransform>().SetSizeDelta({120, 120});
      o.AddComponent<Image>();
      return o;
    };
    GameObject& race = element("Race");
    race.AddComponent<BenchRace>().config = &config;
    GameObject& gear = element("Gear");
    gear.AddComponent<BenchGear>().config = &config;
    pilot = &GameObject::Create("Pilot").AddComponent<Autopilot>();
    pilot->vehicle = car;
    pilot->raceButton = &race;
    pilot->gearButton = &gear;
    pilot->loop = true;
    pilot->waypoints = {{0, 0, 60}, {60, 0, 60}, {60, 0, -60}, {-60, 0, -60}, {-60, 0, 0}};
  }
  TempDir dir;
  Engine engine;
  VehicleController* car = nullptr;
  Autopilot* pilot = nullptr;
};

// 120 s of game time at the game's 60 frames a second, in a fresh scene per iteration.
void AutopilotDrive120Seconds(benchmark::State& state) {
  double wallSeconds = 0, metres = 0;
  long points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<AutopilotScene>();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    Vec3 last = scene->car->transform().GetPosition();
    for (int i = 0; i < 120 * 60; ++i) {
      scene->engine.Frame(1.0 / 60);
      const Vec3 now = scene->car->transform().GetPosition();
      metres += glm::length(now - last);
      last = now;
    }
    wallSeconds += Us(Clock::now() - t0) * 1e-6;
    points += scene->pilot->reached();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = 120.0 * double(state.iterations()) / wallSeconds;
  state.counters["metres_driven"] = metres / double(state.iterations());
  state.counters["points_reached"] = double(points) / double(state.iterations());
}
BENCHMARK(AutopilotDrive120Seconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
