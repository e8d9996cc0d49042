#pragma once
// The benchmarks' shared scene: a height-field ground, 50 static boxes, 20 trigger volumes and
// one car, and the same bodies built directly on Bullet (the baseline every physics figure is
// measured against). Included by one benchmark program at a time, inside its own namespace.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/bullet/PhysicsWorld.h"
#include "engine/physics/bullet/VehicleTuning.h"

namespace benchscene {

using namespace eng;
using namespace eng::phys;

constexpr float kDt = PhysicsWorld::kFixedStep;
constexpr int kColumns = 129;
constexpr float kCell = 2.0f;
constexpr float kHalf = 0.5f * kCell * float(kColumns - 1);

// Gentle ground: a few centimetres of relief, so the trigger volumes above the road stay
// clear of the wheel rays in both worlds and the two cars drive alike.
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

// Boxes well outside the car's circle; triggers on it, spanning 1.1..2.9 m above the road.
std::vector<Placement> Boxes() {
  std::vector<Placement> out;
  for (int i = 0; i < 50; ++i) {
    float a = 0.1257f * float(i);
    float r = 60.0f + 4.0f * float(i % 5);
    out.push_back({{r * std::cos(a), 1.0f, r * std::sin(a)}, {1.0f, 1.0f, 1.0f}});
  }
  return out;
}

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
DriveInput DriveAt(int step, float speed) {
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
    DriveInput in = DriveAt(step++, speed);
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

}  // namespace benchscene
