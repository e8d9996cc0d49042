#include "engine/physics/bullet/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/BulletShape.h"
#include "engine/physics/bullet/GroundRay.h"

namespace eng::phys {

using detail::BulletShape;
using detail::ToBt;
using detail::ToEng;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kDegToRad = kTwoPi / 360.0f;

// Kept in each collision object's second user index, so filters need no lookup.
enum BodyFlags : int { kFlagDynamic = 1, kFlagKinematic = 2, kFlagStatic = 4, kFlagTrigger = 8 };

int LayerBit(uint32_t layer) { return int(1u << layer); }

// Bullet's default ray test against convex shapes is off by centimetres on large boxes,
// which is enough to make a car hover; the GJK cast is exact.
constexpr unsigned kPreciseRays = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Layers and masks must agree both ways; bodies of one group (BodyDef::group, in the third user
// index) never pair; among non-dynamic bodies only a trigger meeting a kinematic body is worth a
// pair (static-static and kinematic-static never touch anything).
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (const int g = o0->getUserIndex3(); g > 0 && g == o1->getUserIndex3()) return false;
    int f0 = o0->getUserIndex2();
    int f1 = o1->getUserIndex2();
    if ((f0 | f1) & kFlagDynamic) return true;
    return ((f0 & kFlagTrigger) && (f1 & kFlagKinematic)) || ((f1 & kFlagTrigger) && (f0 & kFlagKinematic));
  }
};

template <class T>
class SlotTable {
 public:
  T* Get(uint32_t index1, uint32_t generation) const {
    if (index1 == 0 || index1 > slots_.size()) return nullptr;
    const Slot& s = slots_[index1 - 1];
    return s.generation == generation ? s.item.get() : nullptr;
  }
  // Returns the new item's slot index (zero-based) and generation.
  std::pair<uint32_t, uint32_t> Add(std::unique_ptr<T> item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = uint32_t(slots_.size());
      slots_.push_back({});
    }
    slots_[index].item = std::move(item);
    return {index, slots_[index].generation};
  }
  void Remove(uint32_t index1) {
    Slot& s = slots_[index1 - 1];
    s.item.reset();
    // The generation moves on so that old ids no longer resolve; zero stays unused.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(index1 - 1);
  }
  uint32_t GenerationAt(uint32_t index) const { return slots_[index].generation; }
  size_t Size() const { return slots_.size(); }
  T* At(size_t index) const { return slots_[index].item.get(); }

 private:
  struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<T> item;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

struct Body {
  BulletShape shape;
  std::unique_ptr<btRigidBody> rb;
  btTransform frameOffset;  // body origin -> Bullet body (centre of mass)
  btTransform frameOffsetInv;
  BodyType type = BodyType::Static;
  float mass = 1.0f;
  btVector3 inertia{0, 0, 0};
  uint32_t layer = 0;
  uint32_t mask = 0xffffffffu;
  bool trigger = false;
  bool gravity = true;
  bool canSleep = true;
  uint8_t freeze = kFreezeNone;
  uint64_t userData = 0;
  bool hasTarget = false;
  btTransform target;
  int vehicles = 0;
  // State before the current step, for the impact velocity of new contacts.
  btVector3 prevLinear{0, 0, 0};
  btVector3 prevAngular{0, 0, 0};
  btVector3 prevCenter{0, 0, 0};
};

// Wheel rays skip the chassis, triggers and layers the chassis does not collide with.
// Bullet's default raycaster takes the closest object and then drops it when it is a trigger,
// so a wheel over a checkpoint volume would lose the road.
struct WheelRayFilter final : btCollisionWorld::ClosestRayResultCallback {
  explicit WheelRayFilter(const btRigidBody* chassis)
      : ClosestRayResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), chassis(chassis) {
    m_flags |= kPreciseRays;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == chassis || !obj->hasContactResponse()) return false;
    const btBroadphaseProxy* own = chassis->getBroadphaseHandle();
    return (proxy->m_collisionFilterGroup & own->m_collisionFilterMask) &&
           (own->m_collisionFilterGroup & proxy->m_collisionFilterMask);
  }
  const btRigidBody* chassis;
};

class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(detail::GroundRays* rays, const btRigidBody* chassis) : rays_(rays), filter_(chassis) {}

  // Gathers what the vehicle's wheel rays can meet, from where they will be cast this step.
  void Prepare(const btRaycastVehicle& vehicle) {
    const btTransform& t = vehicle.getChassisWorldTransform();
    lo_ = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    hi_ = -lo_;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
      const btWheelInfo& w = vehicle.getWheelInfo(i);
      const btVector3 a = t(w.m_chassisConnectionPointCS);
      const btVector3 b = a + t.getBasis() * w.m_wheelDirectionCS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
      lo_.setMin(a);
      lo_.setMin(b);
      hi_.setMax(a);
      hi_.setMax(b);
    }
    const btVector3 pad(0.01f, 0.01f, 0.01f);
    lo_ -= pad;
    hi_ += pad;
    rays_->Gather(lo_, hi_, filter_, candidates_);
    prepared_ = true;
  }
  void Done() { prepared_ = false; }

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    // A ray outside the gathered box (it never is, unless Bullet casts differently) walks the tree.
    auto inside = [&](const btVector3& p) {
      return p.x() >= lo_.x() && p.y() >= lo_.y() && p.z() >= lo_.z() && p.x() <= hi_.x() && p.y() <= hi_.y() &&
             p.z() <= hi_.z();
    };
    const detail::GroundHit h = prepared_ && inside(from) && inside(to) ? rays_->CastAmong(candidates_, from, to, filter_)
                                                                         : rays_->Cast(from, to, filter_);
    if (!hits.empty()) hits[cursor++ % hits.size()] = h.object;
    if (!h.object) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, h.fraction);
    result.m_hitNormalInWorld = h.normal;
    result.m_distFraction = h.fraction;
    return const_cast<btCollisionObject*>(h.object);
  }

  std::vector<const btCollisionObject*> hits;  // per wheel, from the last step
  size_t cursor = 0;

 private:
  detail::GroundRays* rays_;
  WheelRayFilter filter_;
  std::vector<const btCollisionObject*> candidates_;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
  bool prepared_ = false;
};

struct WheelRuntime {
  float motorTorque = 0.0f;
  float brakeTorque = 0.0f;
  btScalar lastRotation = 0.0f;
  float rpm = 0.0f;
  bool grounded = false;
  btVector3 contactPoint{0, 0, 0};
  btVector3 contactNormal{0, 0, 0};
  BodyId ground;
  float suspensionForce = 0.0f;
};

struct Vehicle {
  BodyId chassis;
  std::vector<WheelDef> defs;
  std::vector<WheelRuntime> wheels;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  bool attached = false;      // updated only while the chassis is dynamic
  btTransform chassisBefore;  // where the wheel rays were cast from in the last step
};

struct Touch {
  BodyId a;
  BodyId b;
  btVector3 point{0, 0, 0};
  btScalar depth = 0;
};

bool PairLess(const BodyId& a0, const BodyId& b0, const BodyId& a1, const BodyId& b1) {
  return a0 != a1 ? a0 < a1 : b0 < b1;
}

Quat SafeRotation(const Quat& q) {
  float len = glm::length(q);
  return len > 1e-6f ? q / len : glm::identity<Quat>();
}

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(const WorldDef& d)
      : def(d), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(ToBt(def.gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static bodies only move by teleport, which refreshes their bounds itself.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (size_t i = 0; i < bodies.Size(); ++i)
      if (Body* b = bodies.At(i)) world.removeRigidBody(b->rb.get());
  }

  Body* Get(BodyId id) const { return bodies.Get(id.index1, id.generation); }
  Vehicle* Get(VehicleId id) const { return vehicles.Get(id.index1, id.generation); }

  BodyId IdOf(const btCollisionObject* obj) const {
    if (!obj) return {};
    auto index = uint32_t(obj->getUserIndex());
    return {index + 1, bodies.GenerationAt(index)};
  }

  void AddToWorld(Body& b) { world.addRigidBody(b.rb.get(), LayerBit(b.layer), int(b.mask)); }

  // Brings Bullet's flags, mass and activation in line with the body's settings.
  void Configure(Body& b) {
    btRigidBody& rb = *b.rb;
    bool dynamic = b.type == BodyType::Dynamic;
    // setMassProps adds the static flag for zero mass, so flags are set after it.
    rb.setMassProps(dynamic ? b.mass : 0.0f, dynamic ? b.inertia : btVector3(0, 0, 0));
    int cf = rb.getCollisionFlags() &
             ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.type == BodyType::Static) cf |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.type == BodyType::Kinematic) cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger) cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(cf);
    rb.updateInertiaTensor();
    ApplyFreeze(b);
    int flags = rb.getFlags();
    rb.setFlags(b.gravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(dynamic && b.gravity ? world.getGravity() : btVector3(0, 0, 0));
    if (!dynamic) {
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      b.prevLinear = b.prevAngular = btVector3(0, 0, 0);
    }
    ConfigureActivation(b);
    int userFlags = b.type == BodyType::Dynamic     ? kFlagDynamic
                    : b.type == BodyType::Kinematic ? kFlagKinematic
                                                    : kFlagStatic;
    rb.setUserIndex2(userFlags | (b.trigger ? kFlagTrigger : 0));
  }

  static void ApplyFreeze(Body& b) {
    btRigidBody& rb = *b.rb;
    btVector3 factor((b.freeze & kFreezeX) ? 0 : 1, (b.freeze & kFreezeY) ? 0 : 1,
                     (b.freeze & kFreezeZ) ? 0 : 1);
    rb.setAngularFactor(factor);
    rb.setAngularVelocity(rb.getAngularVelocity() * factor);
    // Gyroscopic terms change the spin without going through the angular factor.
    int flags = rb.getFlags();
    rb.setFlags(b.freeze ? flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                         : flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }

  void ConfigureActivation(Body& b) {
    // Kinematic bodies must stay awake to carry their moves; a vehicle's chassis to feel its wheels.
    if (b.type == BodyType::Kinematic || !b.canSleep || b.vehicles > 0)
      b.rb->forceActivationState(DISABLE_DEACTIVATION);
    else
      b.rb->forceActivationState(ACTIVE_TAG);
    b.rb->setDeactivationTime(0);
  }

  void Attach(Vehicle& v) { v.attached = true; }
  void Detach(Vehicle& v) {
    v.attached = false;
    for (WheelRuntime& w : v.wheels) {
      w.rpm = 0;
      w.grounded = false;
      w.ground = {};
    }
  }

  template <class F>
  void ForEachVehicleOn(BodyId chassis, F f) {
    for (size_t i = 0; i < vehicles.Size(); ++i)
      if (Vehicle* v = vehicles.At(i); v && v->chassis == chassis) f(*v, i);
  }

  void BeforeStep(float dt) {
    for (size_t i = 0; i < bodies.Size(); ++i) {
      Body* b = bodies.At(i);
      if (!b) continue;
      btRigidBody& rb = *b->rb;
      if (b->hasTarget) {
        // Only the world transform moves; Bullet derives the velocity from the old one.
        rb.setWorldTransform(b->target);
        b->hasTarget = false;
      }
      // A static body's velocities are held at zero (Configure clears the saved ones too), so its
      // velocity before the step is zero wherever it stands: most of the world is static, and its
      // Bullet bodies are left untouched here.
      if (b->type == BodyType::Static) continue;
      b->prevLinear = rb.getLinearVelocity();
      b->prevAngular = rb.getAngularVelocity();
      b->prevCenter = rb.getCenterOfMassPosition();
    }
    for (size_t i = 0; i < vehicles.Size(); ++i) {
      Vehicle* v = vehicles.At(i);
      if (!v || !v->attached) continue;
      for (int w = 0; w < int(v->wheels.size()); ++w) {
        const WheelRuntime& rt = v->wheels[w];
        float r = v->defs[w].radius;
        v->vehicle->applyEngineForce(rt.motorTorque / r, w);
        // Bullet's brake is the largest friction impulse per step the wheel may apply.
        v->vehicle->setBrake(rt.brakeTorque / r * dt, w);
      }
      v->raycaster->cursor = 0;
      v->chassisBefore = v->vehicle->getChassisWorldTransform();
      // Run before the step rather than as a Bullet action after it: the wheel impulses then
      // meet gravity within the same step, and a car at rest reads zero velocity.
      v->raycaster->Prepare(*v->vehicle);
      v->vehicle->updateVehicle(dt);
      v->raycaster->Done();
    }
  }

  void AfterStep(float dt) {
    for (size_t i = 0; i < vehicles.Size(); ++i) {
      Vehicle* v = vehicles.At(i);
      if (!v || !v->attached) continue;
      // The rays were cast before the chassis moved; carry their points along with it.
      btTransform moved = v->vehicle->getChassisWorldTransform() * v->chassisBefore.inverse();
      for (int w = 0; w < int(v->wheels.size()); ++w) {
        btWheelInfo& info = v->vehicle->getWheelInfo(w);
        WheelRuntime& rt = v->wheels[w];
        // Read now: recomputing the wheel transform later clears Bullet's contact flag.
        rt.grounded = info.m_raycastInfo.m_isInContact;
        rt.contactPoint = rt.grounded ? moved * info.m_raycastInfo.m_contactPointWS : btVector3(0, 0, 0);
        rt.contactNormal = rt.grounded ? info.m_raycastInfo.m_contactNormalWS : btVector3(0, 0, 0);
        rt.ground = rt.grounded ? IdOf(v->raycaster->hits[w]) : BodyId{};
        rt.suspensionForce =
            rt.grounded ? std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce) : 0.0f;
        rt.rpm = (info.m_rotation - rt.lastRotation) / dt * (60.0f / kTwoPi);
        // The spin angle only drives visuals; keeping it small keeps the float precise.
        info.m_rotation = std::remainder(info.m_rotation, kTwoPi);
        rt.lastRotation = info.m_rotation;
      }
    }
  }

  Vec3 VelocityAt(const Body* b, const btVector3& p, bool before) const {
    if (!b) return Vec3(0.0f);
    if (before) return ToEng(b->prevLinear + b->prevAngular.cross(p - b->prevCenter));
    const btRigidBody& rb = *b->rb;
    return ToEng(rb.getLinearVelocity() + rb.getAngularVelocity().cross(p - rb.getCenterOfMassPosition()));
  }

  void UpdateContacts() {
    current.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int best = -1;
      btScalar depth = def.touchMargin;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        btScalar d = m->getContactPoint(j).getDistance();
        if (d <= depth) {
          depth = d;
          best = j;
        }
      }
      if (best < 0) continue;
      const btManifoldPoint& pt = m->getContactPoint(best);
      Touch t;
      t.a = IdOf(m->getBody0());
      t.b = IdOf(m->getBody1());
      if (t.b < t.a) std::swap(t.a, t.b);
      t.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      t.depth = depth;
      current.push_back(t);
    }
    std::sort(current.begin(), current.end(), [](const Touch& x, const Touch& y) {
      if (x.a != y.a || x.b != y.b) return PairLess(x.a, x.b, y.a, y.b);
      return x.depth < y.depth;
    });
    // A compound can give one pair several manifolds; the deepest (first) stands for the pair.
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
                  current.end());

    auto emit = [&](const Touch& t, bool begin) {
      const Body* a = Get(t.a);
      const Body* b = Get(t.b);
      ContactEvent e;
      e.a = t.a;
      e.b = t.b;
      e.aIsTrigger = a ? a->trigger : wasTrigger(t.a);
      e.bIsTrigger = b ? b->trigger : wasTrigger(t.b);
      bool trig = e.aIsTrigger || e.bIsTrigger;
      e.type = begin ? (trig ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter)
                     : (trig ? ContactEventType::TriggerExit : ContactEventType::CollisionExit);
      e.point = ToEng(t.point);
      if (a && b) e.relativeVelocity = VelocityAt(a, t.point, begin) - VelocityAt(b, t.point, begin);
      events.push_back(e);
    };

    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
      if (j == current.size() ||
          (i < previous.size() && PairLess(previous[i].a, previous[i].b, current[j].a, current[j].b))) {
        emit(previous[i++], false);
      } else if (i == previous.size() || PairLess(current[j].a, current[j].b, previous[i].a, previous[i].b)) {
        emit(current[j++], true);
      } else {
        ++i;
        ++j;
      }
    }
    std::swap(previous, current);
    removedTriggers.clear();
  }

  bool wasTrigger(BodyId id) const {
    return std::find(removedTriggers.begin(), removedTriggers.end(), id) != removedTriggers.end();
  }

  WorldDef def;
  PairFilter filter;  // before the world: the pair cache points at it
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  mutable detail::GroundRays groundRays{broadphase};
  SlotTable<Body> bodies;
  SlotTable<Vehicle> vehicles;
  int bodyCount = 0;
  std::vector<Touch> previous;
  std::vector<Touch> current;
  std::vector<ContactEvent> events;
  // Triggers removed since the last step: their exit events still say they were triggers.
  std::vector<BodyId> removedTriggers;
};

PhysicsWorld::PhysicsWorld(const WorldDef& def) : impl_(std::make_unique<Impl>(def)) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  auto fail = [](const std::string& why) {
    Log::Error("physics: cannot create body: " + why);
    return BodyId{};
  };
  if (def.layer > 31) return fail("layer must be 0..31");
  if (def.type == BodyType::Dynamic && !(def.mass > 0)) return fail("a dynamic body needs a positive mass");
  auto body = std::make_unique<Body>();
  std::string error;
  if (!body->shape.Build(def.shape, error)) return fail(error);
  if (def.type == BodyType::Dynamic && body->shape.IsConcave())
    return fail("meshes and height fields can only be static or kinematic");

  body->frameOffset = body->shape.Place(ToBt(def.centerOfMass));
  body->frameOffsetInv = body->frameOffset.inverse();
  body->type = def.type;
  body->mass = def.mass > 0 ? def.mass : 1.0f;
  body->inertia = body->shape.LocalInertia(body->mass);
  body->layer = def.layer;
  body->mask = def.mask;
  body->trigger = def.isTrigger;
  body->gravity = def.gravity;
  body->canSleep = def.canSleep;
  body->freeze = def.freezeRotation & kFreezeAll;
  body->userData = def.userData;

  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->shape.Shape());
  info.m_startWorldTransform = ToBt(def.position, SafeRotation(def.rotation)) * body->frameOffset;
  info.m_friction = def.friction;
  info.m_restitution = def.restitution;
  info.m_linearDamping = def.linearDamping;
  info.m_angularDamping = def.angularDamping;
  // Bullet's defaults (0.8 m/s, 1 rad/s) put a slowly rocking body to sleep mid-swing.
  info.m_linearSleepingThreshold = 0.05f;
  info.m_angularSleepingThreshold = 0.05f;
  body->rb = std::make_unique<btRigidBody>(info);

  Body& b = *body;
  auto [index, generation] = impl_->bodies.Add(std::move(body));
  b.rb->setUserIndex(int(index));
  b.rb->setUserIndex3(def.group);
  impl_->Configure(b);
  impl_->AddToWorld(b);
  if (b.type == BodyType::Dynamic) {
    b.rb->setLinearVelocity(ToBt(def.linearVelocity));
    b.rb->setAngularVelocity(ToBt(def.angularVelocity));
  }
  ++impl_->bodyCount;
  return {index + 1, generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Body* b = impl_->Get(id);
  if (!b) return;
  std::vector<VehicleId> doomed;
  impl_->ForEachVehicleOn(id, [&](Vehicle&, size_t i) {
    doomed.push_back({uint32_t(i + 1), impl_->vehicles.GenerationAt(uint32_t(i))});
  });
  for (VehicleId v : doomed) DestroyVehicle(v);
  if (b->trigger) impl_->removedTriggers.push_back(id);
  impl_->world.removeRigidBody(b->rb.get());
  impl_->bodies.Remove(id.index1);
  --impl_->bodyCount;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Get(id) != nullptr; }
int PhysicsWorld::BodyCount() const { return impl_->bodyCount; }

BodyType PhysicsWorld::GetType(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetType(BodyId id, BodyType type) {
  Body* b = impl_->Get(id);
  if (!b || b->type == type) return;
  if (type == BodyType::Dynamic && b->shape.IsConcave()) {
    Log::Error("physics: meshes and height fields cannot become dynamic");
    return;
  }
  impl_->ForEachVehicleOn(id, [&](Vehicle& v, size_t) { impl_->Detach(v); });
  // Re-adding runs the pair filter again: a pair it rejected before may be wanted now.
  impl_->world.removeRigidBody(b->rb.get());
  b->type = type;
  b->hasTarget = false;
  impl_->Configure(*b);
  btTransform t = b->rb->getWorldTransform();
  b->rb->setInterpolationWorldTransform(t);
  impl_->AddToWorld(*b);
  if (type == BodyType::Dynamic) impl_->ForEachVehicleOn(id, [&](Vehicle& v, size_t) { impl_->Attach(v); });
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->trigger;
}

uint64_t PhysicsWorld::GetUserData(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->userData : 0;
}

float PhysicsWorld::GetMass(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? b->mass : 0.0f;
}

Pose PhysicsWorld::GetPose(BodyId id) const {
  const Body* b = impl_->Get(id);
  if (!b) return {};
  btTransform t = b->rb->getWorldTransform() * b->frameOffsetInv;
  return {ToEng(t.getOrigin()), ToEng(t.getRotation())};
}

void PhysicsWorld::SetPose(BodyId id, const Vec3& position, const Quat& rotation) {
  Body* b = impl_->Get(id);
  if (!b) return;
  btRigidBody& rb = *b->rb;
  btTransform t = ToBt(position, SafeRotation(rotation)) * b->frameOffset;
  rb.setWorldTransform(t);
  // Matching the interpolation transform means no velocity is derived from the jump.
  rb.setInterpolationWorldTransform(t);
  rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
  rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
  rb.updateInertiaTensor();
  b->hasTarget = false;
  impl_->world.updateSingleAabb(&rb);
  if (b->type == BodyType::Dynamic) rb.activate(true);
}

void PhysicsWorld::MoveKinematic(BodyId id, const Vec3& position, const Quat& rotation) {
  Body* b = impl_->Get(id);
  if (!b) return;
  if (b->type != BodyType::Kinematic) {
    SetPose(id, position, rotation);
    return;
  }
  b->target = ToBt(position, SafeRotation(rotation)) * b->frameOffset;
  b->hasTarget = true;
}

Vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? ToEng(b->rb->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(BodyId id, const Vec3& velocity) {
  Body* b = impl_->Get(id);
  if (!b || b->type != BodyType::Dynamic) return;
  b->rb->setLinearVelocity(ToBt(velocity));
  b->rb->activate(true);
}

Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b ? ToEng(b->rb->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const Vec3& radiansPerSecond) {
  Body* b = impl_->Get(id);
  if (!b || b->type != BodyType::Dynamic) return;
  b->rb->setAngularVelocity(ToBt(radiansPerSecond) * b->rb->getAngularFactor());
  b->rb->activate(true);
}

Vec3 PhysicsWorld::GetPointVelocity(BodyId id, const Vec3& worldPoint) const {
  return impl_->VelocityAt(impl_->Get(id), ToBt(worldPoint), false);
}

void PhysicsWorld::AddForce(BodyId id, const Vec3& force) {
  Body* b = impl_->Get(id);
  if (!b || b->type != BodyType::Dynamic) return;
  b->rb->applyCentralForce(ToBt(force));
  b->rb->activate(true);
}

void PhysicsWorld::AddImpulse(BodyId id, const Vec3& impulse) {
  Body* b = impl_->Get(id);
  if (!b || b->type != BodyType::Dynamic) return;
  b->rb->applyCentralImpulse(ToBt(impulse));
  b->rb->activate(true);
}

bool PhysicsWorld::IsGravityEnabled(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->gravity;
}

void PhysicsWorld::SetGravityEnabled(BodyId id, bool enabled) {
  Body* b = impl_->Get(id);
  if (!b || b->gravity == enabled) return;
  b->gravity = enabled;
  int flags = b->rb->getFlags();
  b->rb->setFlags(enabled ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
  if (b->type == BodyType::Dynamic) {
    b->rb->setGravity(enabled ? impl_->world.getGravity() : btVector3(0, 0, 0));
    b->rb->activate(true);
  }
}

void PhysicsWorld::SetFreezeRotation(BodyId id, uint8_t axes) {
  Body* b = impl_->Get(id);
  if (!b) return;
  b->freeze = axes & kFreezeAll;
  Impl::ApplyFreeze(*b);
}

bool PhysicsWorld::IsAwake(BodyId id) const {
  const Body* b = impl_->Get(id);
  return b && b->rb->isActive();
}

Vec3 PhysicsWorld::GetGravity() const { return ToEng(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->world.setGravity(ToBt(gravity));
  // Bullet only updates awake bodies; sleeping ones must learn it too.
  for (size_t i = 0; i < impl_->bodies.Size(); ++i) {
    Body* b = impl_->bodies.At(i);
    if (!b || b->type != BodyType::Dynamic || !b->gravity) continue;
    b->rb->setGravity(ToBt(gravity));
    b->rb->activate(true);
  }
}

void PhysicsWorld::Step(float dt) {
  impl_->events.clear();
  if (!(dt > 0)) return;
  impl_->BeforeStep(dt);
  // No sub-stepping: exactly one step of dt, so the same calls give the same world.
  impl_->world.stepSimulation(dt, 0);
  impl_->AfterStep(dt);
  impl_->UpdateContacts();
}

const std::vector<ContactEvent>& PhysicsWorld::Events() const { return impl_->events; }

namespace {

struct FilteredRay : btCollisionWorld::RayResultCallback {
  FilteredRay(const RayFilter& f, const btCollisionObject* ignore)
      : mask(f.mask), hitTriggers(f.hitTriggers), ignore(ignore) {
    m_flags |= kPreciseRays;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == ignore) return false;
    return hitTriggers || !(obj->getUserIndex2() & kFlagTrigger);
  }
  static btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return n.safeNormalize();
  }
  uint32_t mask;
  bool hitTriggers;
  const btCollisionObject* ignore;
};

struct ClosestRay final : FilteredRay {
  using FilteredRay::FilteredRay;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = WorldNormal(r, normalInWorldSpace);
    return r.m_hitFraction;
  }
  btVector3 normal{0, 0, 0};
};

struct AllRays final : FilteredRay {
  using FilteredRay::FilteredRay;
  struct Hit {
    const btCollisionObject* obj;
    btScalar fraction;
    btVector3 normal;
  };
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_collisionObject = r.m_collisionObject;
    btVector3 n = WorldNormal(r, normalInWorldSpace);
    // Meshes and compounds report each part; keep the nearest per body.
    for (Hit& h : hits) {
      if (h.obj == r.m_collisionObject) {
        if (r.m_hitFraction < h.fraction) h = {r.m_collisionObject, r.m_hitFraction, n};
        return m_closestHitFraction;
      }
    }
    hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
    return m_closestHitFraction;
  }
  std::vector<Hit> hits;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::RayCast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            const RayFilter& filter) const {
  float len = glm::length(direction);
  if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
  Vec3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  const Body* ignore = impl_->Get(filter.ignore);
  ClosestRay cb(filter, ignore ? ignore->rb.get() : nullptr);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RayHit hit;
  hit.body = impl_->IdOf(cb.m_collisionObject);
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = origin + dir * hit.distance;
  hit.normal = ToEng(cb.normal);
  return hit;
}

std::vector<RayHit> PhysicsWorld::RayCastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                             const RayFilter& filter) const {
  std::vector<RayHit> out;
  float len = glm::length(direction);
  if (!(len > 0) || !(maxDistance > 0)) return out;
  Vec3 dir = direction / len;
  const Body* ignore = impl_->Get(filter.ignore);
  AllRays cb(filter, ignore ? ignore->rb.get() : nullptr);
  impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
  for (const AllRays::Hit& h : cb.hits) {
    RayHit hit;
    hit.body = impl_->IdOf(h.obj);
    hit.distance = h.fraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = ToEng(h.normal);
    out.push_back(hit);
  }
  std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.body < b.body;
  });
  return out;
}

std::optional<RayHit> PhysicsWorld::WheelRayCast(BodyId chassis, const Vec3& from, const Vec3& to) const {
  const Body* b = impl_->Get(chassis);
  if (!b) return std::nullopt;
  const detail::GroundHit h = impl_->groundRays.Cast(ToBt(from), ToBt(to), WheelRayFilter(b->rb.get()));
  if (!h.object) return std::nullopt;
  RayHit hit;
  hit.body = impl_->IdOf(h.object);
  hit.point = from + (to - from) * h.fraction;
  hit.normal = ToEng(h.normal);
  hit.distance = glm::length(to - from) * h.fraction;
  return hit;
}

VehicleId PhysicsWorld::CreateVehicle(const VehicleDef& def) {
  auto fail = [](const std::string& why) {
    Log::Error("physics: cannot create vehicle: " + why);
    return VehicleId{};
  };
  Body* chassis = impl_->Get(def.chassis);
  if (!chassis) return fail("the chassis body does not exist");
  if (chassis->type != BodyType::Dynamic) return fail("the chassis must be a dynamic body");
  if (def.wheels.empty()) return fail("a vehicle needs wheels");
  for (const WheelDef& w : def.wheels) {
    if (!(w.radius > 0) || w.suspensionRestLength < 0 || w.maxSuspensionTravel < 0 ||
        glm::length(w.direction) < 1e-6f || glm::length(w.axle) < 1e-6f)
      return fail("a wheel needs a positive radius, non-negative lengths and non-zero axes");
  }

  auto v = std::make_unique<Vehicle>();
  v->chassis = def.chassis;
  v->defs = def.wheels;
  v->wheels.resize(def.wheels.size());
  v->raycaster = std::make_unique<WheelRaycaster>(&impl_->groundRays, chassis->rb.get());
  v->raycaster->hits.assign(def.wheels.size(), nullptr);
  btRaycastVehicle::btVehicleTuning tuning;
  v->vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis->rb.get(), v->raycaster.get());
  v->vehicle->setCoordinateSystem(0, 1, 2);

  // Bullet wants wheels relative to the centre of mass, and its axle points left for +Z forward.
  const btTransform& toCenter = chassis->frameOffsetInv;
  // Its spring and damper are per unit of chassis mass.
  float mass = chassis->mass;
  for (const WheelDef& w : def.wheels) {
    btVector3 connection = toCenter * ToBt(w.connection);
    btVector3 direction = toCenter.getBasis() * ToBt(glm::normalize(w.direction));
    btVector3 axle = toCenter.getBasis() * -ToBt(glm::normalize(w.axle));
    btWheelInfo& info = v->vehicle->addWheel(connection, direction, axle, w.suspensionRestLength, w.radius,
                                             tuning, w.isFront);
    info.m_suspensionStiffness = w.springStiffness / mass;
    info.m_wheelsDampingCompression = w.damping / mass;
    info.m_wheelsDampingRelaxation = w.damping / mass;
    info.m_frictionSlip = w.frictionSlip;
    info.m_rollInfluence = w.rollInfluence;
    info.m_maxSuspensionForce = w.maxSuspensionForce;
    info.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100.0f;
  }
  v->vehicle->resetSuspension();

  Vehicle& ref = *v;
  auto [index, generation] = impl_->vehicles.Add(std::move(v));
  ++chassis->vehicles;
  impl_->ConfigureActivation(*chassis);
  impl_->Attach(ref);
  return {index + 1, generation};
}

void PhysicsWorld::DestroyVehicle(VehicleId id) {
  Vehicle* v = impl_->Get(id);
  if (!v) return;
  impl_->Detach(*v);
  if (Body* chassis = impl_->Get(v->chassis)) {
    --chassis->vehicles;
    impl_->ConfigureActivation(*chassis);
  }
  impl_->vehicles.Remove(id.index1);
}

bool PhysicsWorld::IsValid(VehicleId id) const { return impl_->Get(id) != nullptr; }

BodyId PhysicsWorld::GetChassis(VehicleId id) const {
  const Vehicle* v = impl_->Get(id);
  return v ? v->chassis : BodyId{};
}

int PhysicsWorld::WheelCount(VehicleId id) const {
  const Vehicle* v = impl_->Get(id);
  return v ? int(v->wheels.size()) : 0;
}

const WheelDef* PhysicsWorld::GetWheelDef(VehicleId id, int wheel) const {
  const Vehicle* v = impl_->Get(id);
  if (!v || wheel < 0 || wheel >= int(v->defs.size())) return nullptr;
  return &v->defs[wheel];
}

void PhysicsWorld::SetWheelMotorTorque(VehicleId id, int wheel, float torque) {
  Vehicle* v = impl_->Get(id);
  if (!v || wheel < 0 || wheel >= int(v->wheels.size())) return;
  v->wheels[wheel].motorTorque = torque;
}

void PhysicsWorld::SetWheelBrakeTorque(VehicleId id, int wheel, float torque) {
  Vehicle* v = impl_->Get(id);
  if (!v || wheel < 0 || wheel >= int(v->wheels.size())) return;
  v->wheels[wheel].brakeTorque = std::max(0.0f, torque);
}

void PhysicsWorld::SetWheelSteerAngle(VehicleId id, int wheel, float degrees) {
  Vehicle* v = impl_->Get(id);
  if (!v || wheel < 0 || wheel >= int(v->wheels.size())) return;
  v->vehicle->setSteeringValue(degrees * kDegToRad, wheel);
}

WheelState PhysicsWorld::GetWheelState(VehicleId id, int wheel, bool pose) const {
  WheelState s;
  Vehicle* v = impl_->Get(id);
  if (!v || wheel < 0 || wheel >= int(v->wheels.size())) return s;
  const WheelRuntime& rt = v->wheels[wheel];
  const btWheelInfo& info = v->vehicle->getWheelInfo(wheel);
  if (pose) {
    // Places the wheel on the chassis as it is now (after a teleport too). The next step places
    // every wheel again before its rays, so leaving this out changes nothing the step sees.
    v->vehicle->updateWheelTransform(wheel, false);
    s.position = ToEng(info.m_worldTransform.getOrigin());
    s.rotation = ToEng(info.m_worldTransform.getRotation());
  }
  s.rpm = rt.rpm;
  s.steerAngle = info.m_steering / kDegToRad;
  s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
  s.compression = info.getSuspensionRestLength() - s.suspensionLength;
  s.suspensionForce = rt.suspensionForce;
  s.grounded = rt.grounded;
  s.contactPoint = ToEng(rt.contactPoint);
  s.contactNormal = ToEng(rt.contactNormal);
  s.ground = rt.grounded && impl_->Get(rt.ground) ? rt.ground : BodyId{};
  return s;
}

float PhysicsWorld::GetForwardSpeed(VehicleId id) const {
  const Vehicle* v = impl_->Get(id);
  if (!v) return 0.0f;
  const Body* b = impl_->Get(v->chassis);
  if (!b) return 0.0f;
  btVector3 forward = b->rb->getWorldTransform().getBasis().getColumn(2);
  return forward.dot(b->rb->getLinearVelocity());
}

}  // namespace eng::phys
