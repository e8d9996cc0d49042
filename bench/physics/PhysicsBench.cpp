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

namespace {

using namespace eng;
using namespace eng::phys;

constexpr float kDt = PhysicsWorld::kFixedStep;
constexpr int kColumns = 129;
constexpr float kCell = 2.0f;
constexpr float kHalf = 0.5f * kCell * float(kColumns - 1);

// Gentle ground: a few centimetres of relief, as in the physics layer's own benchmark.
std::vector<float> Heights() {
  std::vector<float> h;
  for (int r = 0; r < kColumns; ++r)
    for (int c = 0; c < kColumns; ++c)
      h.push_back(0.05f * std::sin(0.3f * float(c)) * std::cos(0.2f * float(r)));
  return h;
}

struct Placement {
  Vec3 position;
  Vec3 half;
};

std::vector<Placement> Boxes() {
  std::vector<Placement> out;
  for (int i = 0; i < 50; ++i) {
    float a = 0.1257f * float(i);
    float r = 60.0f + 4.0f * float(i % 5);
    out.push_back({{r * std::cos(a), 1.0f, r * std::sin(a)}, {1.0f, 1.0f, 1.0f}});
  }
  return out;
}

// On the car's circle, 1.1..2.9 m above the road: the chassis passes through them.
std::vector<Placement> Triggers() {
  std::vector<Placement> out;
  for (int i = 0; i < 20; ++i) {
    float a = 0.3142f * float(i);
    out.push_back({{20.0f * std::cos(a), 2.0f, 20.0f * std::sin(a)}, {2.0f, 0.9f, 2.0f}});
  }
  return out;
}

const Vec3 kStart(20.0f, 1.0f, 0.0f);

// Holds about 10 m/s on a left-hand circle of 20 m around the origin (through the triggers),
// braking for two seconds in every thirty.
DriveInput Input(int step, float speed) {
  const VehicleTuning t = DefaultCarTuning();
  DriveInput in;
  in.throttle = std::clamp(0.5f * (10.0f - speed), -1.0f, 1.0f);
  in.steering = -7.4f / SteerRange(t, speed);
  in.brake = (step % 1500) > 1400 ? 0.5f : 0.0f;
  return in;
}

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

// Bullet's default wheel raycaster also tests the chassis the rays start in. This one skips
// it and bodies without contact response, as the layer's does, so a comparison against it
// shows the layer's own bookkeeping alone.
class FilteredRaycaster final : public btVehicleRaycaster {
 public:
  FilteredRaycaster(btCollisionWorld* world, const btCollisionObject* chassis)
      : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != chassis && obj->hasContactResponse();
      }
      const btCollisionObject* chassis = nullptr;
    } cb(from, to);
    cb.chassis = chassis_;
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

 private:
  btCollisionWorld* world_;
  const btCollisionObject* chassis_;
};

// The same world written straight against Bullet, as a game without our layer would.
struct BareScene {
  explicit BareScene(bool filteredRays)
      : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);  // as the layer does
    heights = Heights();
    auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    auto terrain =
        std::make_unique<btHeightfieldTerrainShape>(kColumns, kColumns, heights.data(), *lo, *hi, 1, false);
    terrain->setLocalScaling(btVector3(kCell, 1, kCell));
    // Bullet centres a height field on its bounds; the layer's grid is centred on the origin too.
    AddStatic(terrain.get(), btVector3(0, 0.5f * (*lo + *hi), 0), false);
    shapes.push_back(std::move(terrain));
    for (const Placement& p : Boxes()) {
      shapes.push_back(std::make_unique<btBoxShape>(Bt(p.half)));
      AddStatic(shapes.back().get(), Bt(p.position), false);
    }
    for (const Placement& p : Triggers()) {
      shapes.push_back(std::make_unique<btBoxShape>(Bt(p.half)));
      AddStatic(shapes.back().get(), Bt(p.position), true);
    }

    const VehicleTuning t = DefaultCarTuning();
    auto box = std::make_unique<btBoxShape>(Bt(t.chassisHalfExtents));
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), -Bt(t.centerOfMass)), box.get());
    btVector3 inertia;
    box->calculateLocalInertia(t.mass, inertia);
    btVector3 d = -Bt(t.centerOfMass);
    inertia += t.mass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                  d.x() * d.x() + d.y() * d.y());
    btRigidBody::btRigidBodyConstructionInfo info(t.mass, nullptr, compound.get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(kStart + t.centerOfMass));
    info.m_friction = t.chassisFriction;
    info.m_angularDamping = t.angularDamping;
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis.get());
    shapes.push_back(std::move(box));
    shapes.push_back(std::move(compound));

    if (filteredRays)
      raycaster = std::make_unique<FilteredRaycaster>(&world, chassis.get());
    else
      raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelDef& w : CarWheelDefs(t)) {
      btWheelInfo& info =
          vehicle->addWheel(Bt(w.connection - t.centerOfMass), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                            w.suspensionRestLength, w.radius, tuning, w.isFront);
      info.m_suspensionStiffness = w.springStiffness / t.mass;
      info.m_wheelsDampingCompression = info.m_wheelsDampingRelaxation = w.damping / t.mass;
      info.m_frictionSlip = w.frictionSlip;
      info.m_rollInfluence = w.rollInfluence;
      info.m_maxSuspensionForce = w.maxSuspensionForce;
      info.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100;
    }
    world.addAction(vehicle.get());
    for (int i = 0; i < 100; ++i) Step();
  }

  ~BareScene() {
    world.removeAction(vehicle.get());
    world.removeRigidBody(chassis.get());
    for (auto& b : statics) world.removeRigidBody(b.get());
  }

  void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    auto body = std::make_unique<btRigidBody>(info);
    if (trigger)
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(body.get());
    statics.push_back(std::move(body));
  }

  void Step() {
    const VehicleTuning t = DefaultCarTuning();
    float speed = chassis->getLinearVelocity().dot(chassis->getWorldTransform().getBasis().getColumn(2));
    DriveInput in = Input(step++, speed);
    float motor = in.brake > 0 ? 0.0f : MotorTorque(t, in.throttle, speed) / 2.0f;
    float steer = in.steering * SteerRange(t, speed) * 0.017453f;
    for (int w = 0; w < 4; ++w) {
      bool front = w < 2;
      vehicle->applyEngineForce(front ? 0.0f : motor / t.wheelRadius, w);
      float brake = in.brake > 0 ? in.brake * t.maxBrakeTorque : (front ? t.rollingResistanceTorque : 0.0f);
      vehicle->setBrake(brake / t.wheelRadius * kDt, w);
      vehicle->setSteeringValue(front ? steer : 0.0f, w);
    }
    world.stepSimulation(kDt, 0);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::vector<float> heights;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::unique_ptr<btRigidBody> chassis;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  int step = 0;
};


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
    const DriveInput in = Input(step++, car->forwardSpeed());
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
