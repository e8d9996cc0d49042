// The physics layer against bare Bullet, measured in the same run:
//   step:  one PhysicsWorld::Step (with the drive model) of a car on height-field ground among
//          50 static boxes and 20 triggers, vs btDiscreteDynamicsWorld::stepSimulation of the
//          same bodies built directly (target <= 3x); once with Bullet's own vehicle raycaster,
//          once with one that filters like ours, which leaves only the layer's bookkeeping
//   drive: game seconds simulated per wall second over 120 s of driving (target far above 200x)
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/bullet/PhysicsWorld.h"
#include "engine/physics/bullet/VehicleTuning.h"
#include "bench/physics_world/BareBulletScene.h"

namespace {

using namespace eng;
using namespace eng::phys;

using namespace benchscene;

struct LayerScene {
  LayerScene() {
    HeightFieldData h;
    h.columns = h.rows = kColumns;
    h.heights = Heights();
    h.scale = {kCell, 1, kCell};
    BodyDef ground;
    ground.shape = ShapeDef::HeightField(h);
    ground.position = {-kHalf, 0, -kHalf};
    world.CreateBody(ground);
    for (const Placement& p : Boxes()) {
      BodyDef d;
      d.shape = ShapeDef::Box(p.half);
      d.position = p.position;
      world.CreateBody(d);
    }
    for (const Placement& p : Triggers()) {
      BodyDef d;
      d.shape = ShapeDef::Box(p.half);
      d.position = p.position;
      d.isTrigger = true;
      world.CreateBody(d);
    }
    car = CreateCar(world, tuning, kStart);
    for (int i = 0; i < 100; ++i) Step();
  }
  void Step() {
    ApplyDrive(world, car.vehicle, tuning, DriveAt(step++, world.GetForwardSpeed(car.vehicle)));
    world.Step(kDt);
    events += world.Events().size();
  }
  PhysicsWorld world;
  VehicleTuning tuning = DefaultCarTuning();
  Car car;
  int step = 0;
  size_t events = 0;
};


using Clock = std::chrono::steady_clock;

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Layer and bare world step in alternating batches (which goes first flips each batch), so
// drift and noise land on both; counters give microseconds per step and the ratio.
// Argument 0: Bullet's default wheel raycaster; 1: the filtered one above.
void StepVsBareBullet(benchmark::State& state) {
  LayerScene layer;
  BareScene bare(state.range(0) == 1);
  constexpr int kBatch = 50;
  double layerUs = 0, bareUs = 0;
  bool layerFirst = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      bool runLayer = (pass == 0) == layerFirst;
      auto t0 = Clock::now();
      for (int i = 0; i < kBatch; ++i) runLayer ? layer.Step() : bare.Step();
      (runLayer ? layerUs : bareUs) += Us(Clock::now() - t0);
    }
    layerFirst = !layerFirst;
  }
  double steps = double(state.iterations()) * kBatch;
  state.counters["layer_us"] = layerUs / steps;
  state.counters["bare_us"] = bareUs / steps;
  state.counters["ratio"] = layerUs / bareUs;
  state.counters["events_per_step"] = double(layer.events) / double(layer.step);
  Vec3 p = layer.world.GetPose(layer.car.chassis).position;
  btVector3 q = bare.chassis->getCenterOfMassPosition();
  state.counters["layer_car_radius_m"] = std::sqrt(p.x * p.x + p.z * p.z);
  state.counters["bare_car_radius_m"] = std::sqrt(q.x() * q.x() + q.z() * q.z());
}
BENCHMARK(StepVsBareBullet)->ArgName("filtered_rays")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 120 s of game time (6000 fixed steps of driving) in a fresh scene per iteration.
void Drive120Seconds(benchmark::State& state) {
  double wallSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<LayerScene>();
    state.ResumeTiming();
    auto t0 = Clock::now();
    for (int i = 0; i < 6000; ++i) scene->Step();
    wallSeconds += Us(Clock::now() - t0) * 1e-6;
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = 120.0 * double(state.iterations()) / wallSeconds;
}
BENCHMARK(Drive120Seconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
