#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

using namespace phys;
using physics_detail::kHashSeed;
using physics_detail::Mix;

namespace {

PhysicsSystem* g_current = nullptr;
constexpr uint64_t kUnsynced = ~0ull;
// A kinematic body whose Transform jumped further than this in one step is teleported: sweeping
// it there would hit whatever lies at the far end with the speed of the jump.
constexpr float kSweepDistance = 1.0f;
constexpr float kSweepCos = 0.966f;  // cos(15°) of the half angle: turns beyond 30° jump too

float Damping(float drag) { return drag > 0 ? std::min(1.0f - std::exp(-drag), 0.999f) : 0.0f; }
uint32_t LayerOf(const GameObject& o) { return uint32_t(std::clamp(o.layer, 0, 31)); }
bool Same(const Vec3& a, const Vec3& b) { return glm::length(a - b) <= 1e-5f * (1.0f + glm::length(a)); }

const char* CallbackName(ContactEventType t) {
  switch (t) {
    case ContactEventType::TriggerEnter: return "OnTriggerEnter";
    case ContactEventType::TriggerExit: return "OnTriggerExit";
    case ContactEventType::CollisionEnter: return "OnCollisionEnter";
    case ContactEventType::CollisionExit: return "OnCollisionExit";
  }
  return "a contact callback";
}

// Calls `call` on every component of an active object, one by one, checking before each call that
// the object still lives and is still shown (a callback may hide or destroy it). Returns the count.
template <class F>
int ForEachComponent(GameObject& object, const char* what, F&& call) {
  Ref<GameObject> self(object);
  int n = 0;
  for (size_t i = 0; self && object.activeInHierarchy() && i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (Object::Resolve(c->handle()) != c) continue;
    bool goOn = true;
    Guarded(*c, what, [&] { goOn = call(*c); });
    if (!goOn) break;
    ++n;
  }
  return n;
}

}  // namespace

struct PhysicsSystem::BodyRec {
  enum class Kind : uint8_t { Static, Main, Trigger };
  Kind kind = Kind::Static;
  // Main: the body itself; Trigger: the body the trigger rides on. Null once it was removed.
  Rigidbody* rb = nullptr;
  // Static and Trigger: one collider; Main: the solid ones. Null where one was removed.
  std::vector<Collider*> colliders;
  std::vector<Collider*> shapes;  // those actually in the body
  std::vector<WheelCollider*> wheels;
  BodyId id;
  VehicleId vehicle;
  bool ghost = false;
  bool hasConcave = false;
  uint64_t key = 0;
  uint64_t wheelKey = 0;
  uint64_t relativeKey = 0;  // Main: where the colliders and wheels sit under the body, as last keyed
  uint64_t version = kUnsynced;  // the anchor Transform's version as last pushed or written
  Vec3 scale{1.0f};              // the anchor's lossy scale when built
  bool kinematic = false;
  bool gravity = true;
  bool freeze = false;
  bool moved = false;  // its anchor moved since the last push (colliders and triggers)
  bool moveAfterStep = false;
  Vec3 movePosition{0.0f};
  Quat moveRotation{1, 0, 0, 0};

  bool Complete() const {
    if (kind != Kind::Static && !rb) return false;
    if (kind != Kind::Main && colliders.empty()) return false;
    return std::find(colliders.begin(), colliders.end(), nullptr) == colliders.end() &&
           std::find(wheels.begin(), wheels.end(), nullptr) == wheels.end();
  }
  Transform& anchor() const { return kind == Kind::Static ? colliders[0]->transform() : rb->transform(); }
  const void* identity() const {
    if (kind == Kind::Main) return rb;
    return colliders.empty() ? nullptr : colliders[0];
  }
};

struct PhysicsSystem::Impl {
  explicit Impl(PhysicsWorld& w) : world(w) {}

  PhysicsWorld& world;
  std::vector<Collider*> colliders;  // enabled, on active objects, in the order they came
  std::vector<Rigidbody*> bodies;
  std::vector<WheelCollider*> wheels;
  std::unordered_map<const Transform*, Rigidbody*> rbAt;
  bool dirty = true;
  // Field writes to colliders, bodies and wheels, counted; the bodies' keys are taken again only
  // when this moved since the last check, so an unchanged scene pays nothing for its fields.
  uint64_t fieldWrites = 0;
  uint64_t fieldWritesChecked = 0;

  std::vector<std::unique_ptr<BodyRec>> recs;
  std::unordered_map<const Component*, BodyRec*> recOf;
  std::vector<BodyRec*> byIndex;  // world slot (index1) -> record; the full id is compared on use
  std::unordered_set<uint64_t> warned;
  // A rigid body's body and the triggers riding on it share a world group: they never pair.
  std::unordered_map<const Rigidbody*, int> groupOf;
  int lastGroup = 0;

  int GroupOf(const Rigidbody* rb) {
    if (!rb) return 0;
    auto [it, fresh] = groupOf.try_emplace(rb, 0);
    if (fresh) {
      lastGroup = lastGroup == std::numeric_limits<int>::max() ? 1 : lastGroup + 1;
      it->second = lastGroup;
    }
    return it->second;
  }

  struct Pending {
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    Vec3 force{0.0f};
    Vec3 impulse{0.0f};
  };
  std::unordered_map<const Rigidbody*, Pending> pending;

  // Contacts are kept per pair of colliders: a body rebuilt under a collider (or a compound that
  // gains a child) ends its world pairs and begins new ones within one step, and the colliders
  // go on touching. Only a pair whose count of world pairs goes from 0 or to 0 is reported.
  struct ColliderPair {
    Ref<Collider> a, b;
    bool trigger = false;
  };
  using IdPair = std::pair<uint64_t, uint64_t>;
  std::map<std::pair<BodyId, BodyId>, std::pair<IdPair, ColliderPair>> worldPairs;
  std::map<IdPair, int> touching;

  Ref<GameObject> hovered;

  // ---- lookups ----

  Rigidbody* OwnerOf(const Component& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      if (auto it = rbAt.find(t); it != rbAt.end()) return it->second;
    return nullptr;
  }

  BodyRec* RecOf(BodyId id) const {
    if (!id || id.index1 >= byIndex.size()) return nullptr;
    BodyRec* r = byIndex[id.index1];
    return r && r->id == id ? r : nullptr;
  }

  BodyRec* RecOf(const Component& c) const {
    auto it = recOf.find(&c);
    return it == recOf.end() ? nullptr : it->second;
  }

  static Collider* Pick(const BodyRec& rec, const Vec3& point) {
    Collider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Collider* c : rec.shapes) {
      if (!c) continue;
      if (rec.shapes.size() == 1) return c;
      const float d = c->LocalDistance(c->transform().InverseTransformPoint(point));
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    return best;
  }

  // ---- what a body is built from ----

  static uint64_t KeyOf(BodyRec::Kind kind, const Rigidbody* rb, const std::vector<Collider*>& cols) {
    uint64_t h = Mix(kHashSeed, kind);
    bool concave = false;
    if (rb) {
      h = Mix(Mix(Mix(Mix(h, rb->mass), rb->drag), rb->angularDrag), rb->centerOfMass);
      h = Mix(h, LayerOf(rb->gameObject()));
    }
    for (const Collider* c : cols) {
      if (!c) {
        h = Mix(h, 0);
        continue;
      }
      h = Mix(Mix(Mix(Mix(h, c), c->ShapeHash()), c->isTrigger), LayerOf(c->gameObject()));
      // Relative to the body: the sum of the versions between the collider and the body.
      if (rb) h = Mix(h, c->transform().VersionBelow(rb->transform()));
      concave = concave || c->IsConcave();
    }
    // A mesh stays out of a body that moves under physics; switching that needs a rebuild.
    if (rb && concave) h = Mix(h, rb->isKinematic);
    return h;
  }

  static uint64_t WheelKey(const Rigidbody* rb, const std::vector<WheelCollider*>& ws) {
    uint64_t h = kHashSeed;
    if (!rb) return h;
    for (const WheelCollider* w : ws) {
      if (!w) {
        h = Mix(h, 0);
        continue;
      }
      h = Mix(Mix(Mix(Mix(h, w), w->radius), w->center), w->suspensionDistance);
      h = Mix(Mix(Mix(Mix(h, w->spring), w->damper), w->frictionSlip), w->rollInfluence);
      h = Mix(h, w->transform().VersionBelow(rb->transform()));
    }
    return h;
  }

  // What moves a Main body's colliders or wheels relative to it: the versions between them and the
  // body. Integer sums up the parent chain, so a body moving as a whole (every step) costs no
  // refresh of its children's world poses.

  static uint64_t RelativeKeyOf(const BodyRec& rec) {
    uint64_t h = kHashSeed;
    const Transform& body = rec.rb->transform();
    for (const Collider* c : rec.colliders) h = Mix(h, c ? c->transform().VersionBelow(body) : 0);
    for (const WheelCollider* w : rec.wheels) h = Mix(h, w ? w->transform().VersionBelow(body) : 0);
    return h;
  }

  bool NeedsRegroup() {
    if (dirty) return true;
    // Adding, removing, enabling and hiding set `dirty`; fields written since the last check re-key
    // every body; otherwise only what moved relative to a body is looked at.
    const bool fieldsWritten = fieldWrites != fieldWritesChecked;
    fieldWritesChecked = fieldWrites;
    // GameObject::layer is written directly: the layers the bodies were made with are compared in
    // one pass over their addresses, whose loads the processor can overlap.
    for (size_t i = 0; i < layerAt.size(); ++i)
      if (*layerAt[i] != layerWas[i]) return true;
    for (const auto& r : recs) {
      const BodyRec& rec = *r;
      if (fieldsWritten) {
        if (!rec.Complete()) return true;
        if (KeyOf(rec.kind, rec.rb, rec.colliders) != rec.key) return true;
        if (rec.kind == BodyRec::Kind::Main && WheelKey(rec.rb, rec.wheels) != rec.wheelKey) return true;
      } else if (rec.kind == BodyRec::Kind::Main && RelativeKeyOf(rec) != rec.relativeKey) {
        return true;
      }
      if (rec.kind != BodyRec::Kind::Main && !rec.moved) continue;
      const Transform& anchor = rec.anchor();
      if (anchor.version() != rec.version) {
        // A static collider moved under a rigid body, or the anchor's scale changed.
        if (rec.kind == BodyRec::Kind::Static && OwnerOf(*rec.colliders[0])) return true;
        if (rec.kind != BodyRec::Kind::Trigger && !Same(anchor.GetLossyScale(), rec.scale)) return true;
      }
    }
    return false;
  }

  // ---- building ----

  void DestroyBody(BodyRec& rec) {
    if (rec.vehicle) world.DestroyVehicle(rec.vehicle);
    if (rec.id) world.DestroyBody(rec.id);
    rec.vehicle = {};
    rec.id = {};
    rec.ghost = false;
    for (WheelCollider* w : rec.wheels)
      if (w) w->attached_ = false;
  }

  void WarnOnce(const Component& c, const std::string& why) {
    if (!warned.insert(c.id()).second) return;
    Log::Warning(c.TypeName() + " on " + c.gameObject().Path() + ": " + why);
  }

  void Build(BodyRec& rec) {
    Vec3 linear(0.0f), angular(0.0f);
    if (rec.kind == BodyRec::Kind::Main) {
      if (rec.id && world.GetType(rec.id) == BodyType::Dynamic) {
        linear = world.GetLinearVelocity(rec.id);
        angular = world.GetAngularVelocity(rec.id);
      } else {
        linear = rec.rb->velocity_;
        angular = rec.rb->angularVelocity_;
      }
    }
    DestroyBody(rec);

    Transform& anchor = rec.anchor();
    const Vec3 ap = anchor.GetPosition();
    const Quat aq = anchor.GetRotation();
    const Quat inv = glm::inverse(aq);
    const bool main = rec.kind == BodyRec::Kind::Main;
    // A vehicle can only be built on a dynamic body (it may turn kinematic afterwards).
    const bool dynamicAtBirth = main && (!rec.rb->isKinematic || !rec.wheels.empty());

    std::vector<CompoundChild> kids;
    rec.shapes.clear();
    rec.hasConcave = false;
    for (Collider* c : rec.colliders) {
      std::string why;
      if (!c->HasShape(why)) {
        WarnOnce(*c, why);
        continue;
      }
      if (c->IsConcave()) {
        if (dynamicAtBirth) {
          WarnOnce(*c, "a triangle mesh or height field cannot move with a rigid body; it is left out (make it convex or the body kinematic)");
          continue;
        }
        rec.hasConcave = true;
      }
      const Transform& t = c->transform();
      const Vec3 scale = t.GetLossyScale();
      Vec3 rp(0.0f);
      Quat rq = glm::identity<Quat>();
      if (&t != &anchor) {
        rp = inv * (t.GetPosition() - ap);
        rq = inv * t.GetRotation();
      }
      kids.push_back({c->BuildShape(scale), rp + rq * c->ShapeOffset(scale), rq * c->ShapeRotation()});
      rec.shapes.push_back(c);
    }

    rec.key = KeyOf(rec.kind, rec.rb, rec.colliders);
    if (main) rec.relativeKey = RelativeKeyOf(rec);
    rec.version = anchor.version();
    rec.scale = anchor.GetLossyScale();
    if (kids.empty() && !main) return;

    BodyDef def;
    def.position = ap;
    def.rotation = aq;
    if (rec.kind != BodyRec::Kind::Static) def.group = GroupOf(rec.rb);
    if (kids.empty()) {
      // A rigid body with no solid shape still moves; it touches nothing and no ray meets it.
      rec.ghost = true;
      def.shape = ShapeDef::Sphere(0.5f);
      def.isTrigger = true;
      def.mask = 0;
    } else if (kids.size() == 1 && glm::length(kids[0].position) < 1e-6f &&
               std::abs(std::abs(kids[0].rotation.w) - 1.0f) < 1e-6f) {
      def.shape = std::move(kids[0].shape);
    } else {
      def.shape = ShapeDef::Compound(std::move(kids));
    }

    switch (rec.kind) {
      case BodyRec::Kind::Static:
        def.type = BodyType::Static;
        def.isTrigger = rec.colliders[0]->isTrigger;
        def.layer = LayerOf(rec.colliders[0]->gameObject());
        break;
      case BodyRec::Kind::Main: {
        const Rigidbody& rb = *rec.rb;
        def.type = dynamicAtBirth ? BodyType::Dynamic : BodyType::Kinematic;
        def.mass = std::max(rb.mass, 1e-3f);
        def.centerOfMass = rb.centerOfMass;
        def.linearDamping = Damping(rb.drag);
        def.angularDamping = Damping(rb.angularDrag);
        def.gravity = rb.useGravity;
        def.freezeRotation = rb.freezeRotation ? kFreezeAll : kFreezeNone;
        def.linearVelocity = linear;
        def.angularVelocity = angular;
        if (!rec.ghost) def.layer = LayerOf(rb.gameObject());
        break;
      }
      case BodyRec::Kind::Trigger:
        // Dynamic, so that it meets static colliders too; it neither falls nor pushes, and its
        // pose is set from its rigid body before every step.
        def.type = rec.hasConcave ? BodyType::Kinematic : BodyType::Dynamic;
        def.isTrigger = true;
        def.gravity = false;
        def.canSleep = false;
        def.layer = LayerOf(rec.colliders[0]->gameObject());
        break;
    }
    rec.id = world.CreateBody(def);
    if (main) {
      rec.gravity = rec.rb->useGravity;
      rec.freeze = rec.rb->freezeRotation;
      BuildVehicle(rec);
      rec.kinematic = rec.rb->isKinematic;
      if (rec.id && rec.kinematic && world.GetType(rec.id) != BodyType::Kinematic)
        world.SetType(rec.id, BodyType::Kinematic);
    }
  }

  void BuildVehicle(BodyRec& rec) {
    if (rec.vehicle) world.DestroyVehicle(rec.vehicle);
    rec.vehicle = {};
    for (WheelCollider* w : rec.wheels) w->attached_ = false;
    rec.wheelKey = WheelKey(rec.rb, rec.wheels);
    rec.relativeKey = RelativeKeyOf(rec);
    if (!rec.id || rec.wheels.empty()) return;
    const bool wasKinematic = world.GetType(rec.id) == BodyType::Kinematic;
    if (wasKinematic) world.SetType(rec.id, BodyType::Dynamic);

    const Transform& anchor = rec.rb->transform();
    const Vec3 ap = anchor.GetPosition();
    const Quat inv = glm::inverse(anchor.GetRotation());
    VehicleDef def;
    def.chassis = rec.id;
    for (const WheelCollider* w : rec.wheels) {
      const Transform& t = w->transform();
      const Vec3 rp = inv * (t.GetPosition() - ap);
      const Quat rq = inv * t.GetRotation();
      WheelDef d;
      d.connection = rp + rq * w->center;
      d.direction = rq * Vec3(0, -1, 0);
      d.axle = rq * Vec3(1, 0, 0);
      d.suspensionRestLength = std::max(w->suspensionDistance, 0.0f);
      d.maxSuspensionTravel = d.suspensionRestLength;
      d.radius = std::max(w->radius, 0.01f);
      d.springStiffness = w->spring;
      d.damping = w->damper;
      d.frictionSlip = w->frictionSlip;
      d.rollInfluence = w->rollInfluence;
      d.isFront = d.connection.z > 0;
      def.wheels.push_back(d);
    }
    rec.vehicle = world.CreateVehicle(def);
    if (wasKinematic) world.SetType(rec.id, BodyType::Kinematic);
    for (WheelCollider* w : rec.wheels) w->attached_ = bool(rec.vehicle);
  }

  void Regroup() {
    dirty = false;
    fieldWritesChecked = fieldWrites;
    struct Want {
      BodyRec::Kind kind;
      Rigidbody* rb = nullptr;
      std::vector<Collider*> cols;
      std::vector<WheelCollider*> wheels;
    };
    std::vector<Want> wants;
    std::unordered_map<const Rigidbody*, size_t> mainOf;
    for (Rigidbody* rb : bodies) {
      mainOf[rb] = wants.size();
      wants.push_back({BodyRec::Kind::Main, rb, {}, {}});
    }
    for (Collider* c : colliders) {
      Rigidbody* rb = OwnerOf(*c);
      if (!rb) wants.push_back({BodyRec::Kind::Static, nullptr, {c}, {}});
      else if (c->isTrigger) wants.push_back({BodyRec::Kind::Trigger, rb, {c}, {}});
      else wants[mainOf.at(rb)].cols.push_back(c);
    }
    for (WheelCollider* w : wheels) {
      if (Rigidbody* rb = OwnerOf(*w)) wants[mainOf.at(rb)].wheels.push_back(w);
      else w->attached_ = false;
    }

    // Matching goes by identity; every other walk follows the records' own order, so that bodies
    // are destroyed and made in the same order on every run (the world reuses slots, and body
    // ids order the contacts).
    std::map<std::pair<int, const void*>, size_t> byIdentity;
    for (size_t i = 0; i < recs.size(); ++i)
      if (const void* who = recs[i]->identity()) byIdentity.try_emplace({int(recs[i]->kind), who}, i);
    std::vector<std::unique_ptr<BodyRec>> matched(wants.size());
    for (size_t i = 0; i < wants.size(); ++i) {
      const Want& w = wants[i];
      const void* who = w.kind == BodyRec::Kind::Main ? static_cast<const void*>(w.rb) : w.cols[0];
      if (auto it = byIdentity.find({int(w.kind), who}); it != byIdentity.end()) matched[i] = std::move(recs[it->second]);
    }
    // Bodies nobody wants go first, so that nothing they let go of is touched after it is reused.
    for (auto& rec : recs)
      if (rec) DestroyBody(*rec);
    recs.clear();
    for (size_t i = 0; i < wants.size(); ++i) {
      Want& w = wants[i];
      std::unique_ptr<BodyRec> rec = std::move(matched[i]);
      if (!rec) {
        rec = std::make_unique<BodyRec>();
        rec->kind = w.kind;
      }
      rec->rb = w.rb;
      const Transform& anchor = w.rb ? w.rb->transform() : w.cols[0]->transform();
      const bool rebuild = !rec->id || rec->colliders != w.cols || rec->key != KeyOf(w.kind, w.rb, w.cols) ||
                           (w.kind != BodyRec::Kind::Trigger && !Same(rec->scale, anchor.GetLossyScale()));
      rec->colliders = std::move(w.cols);
      if (rebuild) {
        rec->wheels = std::move(w.wheels);
        Build(*rec);
      } else if (w.kind == BodyRec::Kind::Main &&
                 (rec->wheels != w.wheels || rec->wheelKey != WheelKey(w.rb, w.wheels))) {
        rec->wheels = std::move(w.wheels);
        BuildVehicle(*rec);
      }
      recs.push_back(std::move(rec));
    }
    Reindex();
  }

  // Static colliders and triggers by the Transform whose moves they follow, as ranges of
  // `anchoredRecs`; the rigid bodies' records. Both in the records' order.
  std::unordered_map<const Transform*, std::pair<uint32_t, uint32_t>> recsAt;
  std::vector<uint32_t> anchoredRecs;
  std::vector<uint32_t> mainRecs;
  std::vector<Ref<Transform>> watched;  // the anchors in recsAt, watched for moves
  // The layer of every object a body was made from (its rigid body's and its colliders'), and its
  // value then. Rebuilt with the records: any removal sets `dirty` first, so none dangles when read.
  std::vector<const int*> layerAt;
  std::vector<int> layerWas;

  void Reindex() {
    recOf.clear();
    std::fill(byIndex.begin(), byIndex.end(), nullptr);
    recsAt.clear();
    anchoredRecs.clear();
    mainRecs.clear();
    for (auto& r : recs) r->moved = false;
    for (const Ref<Transform>& t : watched)
      if (Transform* w = t.get()) w->Unwatch();
    watched.clear();
    std::vector<std::pair<Transform*, uint32_t>> anchors;
    for (uint32_t i = 0; i < recs.size(); ++i) {
      if (recs[i]->kind == BodyRec::Kind::Main) mainRecs.push_back(i);
      else if (recs[i]->Complete()) anchors.emplace_back(&recs[i]->anchor(), i);
    }
    std::stable_sort(anchors.begin(), anchors.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < anchors.size();) {
      size_t end = k;
      while (end < anchors.size() && anchors[end].first == anchors[k].first) anchoredRecs.push_back(anchors[end++].second);
      recsAt.emplace(anchors[k].first, std::pair<uint32_t, uint32_t>(uint32_t(k), uint32_t(end)));
      anchors[k].first->Watch();
      watched.emplace_back(*anchors[k].first);
      k = end;
    }
    layerAt.clear();
    for (auto& r : recs) {
      if (r->rb) layerAt.push_back(&r->rb->gameObject().layer);
      for (const Collider* c : r->colliders)
        if (c) layerAt.push_back(&c->gameObject().layer);
    }
    layerWas.resize(layerAt.size());
    for (size_t i = 0; i < layerAt.size(); ++i) layerWas[i] = *layerAt[i];
    for (auto& r : recs) {
      BodyRec* rec = r.get();
      if (rec->kind == BodyRec::Kind::Main) recOf[rec->rb] = rec;
      for (Collider* c : rec->colliders) recOf[c] = rec;
      for (WheelCollider* w : rec->wheels) recOf[w] = rec;
      if (rec->id) {
        if (byIndex.size() <= rec->id.index1) byIndex.resize(rec->id.index1 + 1, nullptr);
        byIndex[rec->id.index1] = rec;
      }
    }
  }

  // ---- each step ----

  // What moved since the last push, and the records to look at for it (indices into `recs`).
  std::vector<Transform*> moved;
  std::vector<uint32_t> visit;

  void TakeMoves() {
    moved.clear();
    Transform::TakeMoved(moved);
    MarkMoved();
  }

  // Colliders and triggers are looked at only when their anchor moved; rigid bodies every step
  // (their flags and queued moves and forces); all in the records' order.
  void MarkMoved() {
    visit = mainRecs;
    if (moved.empty() || recsAt.empty()) return;
    for (const Transform* t : moved)
      if (auto it = recsAt.find(t); it != recsAt.end())
        for (uint32_t i = it->second.first; i < it->second.second; ++i) {
          visit.push_back(anchoredRecs[i]);
          recs[anchoredRecs[i]]->moved = true;
        }
    std::sort(visit.begin(), visit.end());
    visit.erase(std::unique(visit.begin(), visit.end()), visit.end());
  }

  void PushPoses() {
    for (uint32_t i : visit) {
      BodyRec& rec = *recs[i];
      rec.moved = false;
      if (!rec.id) continue;
      switch (rec.kind) {
        case BodyRec::Kind::Static: {
          const Transform& t = rec.colliders[0]->transform();
          if (const uint64_t v = t.version(); v != rec.version) {
            world.SetPose(rec.id, t.GetPosition(), t.GetRotation());
            rec.version = v;
          }
          break;
        }
        case BodyRec::Kind::Trigger: {
          const Transform& t = rec.rb->transform();
          if (const uint64_t v = t.version(); v != rec.version) {
            world.SetPose(rec.id, t.GetPosition(), t.GetRotation());
            rec.version = v;
          }
          break;
        }
        case BodyRec::Kind::Main: PushMain(rec); break;
      }
    }
  }

  void PushMain(BodyRec& rec) {
    Rigidbody& rb = *rec.rb;
    if (rb.isKinematic != rec.kinematic) {
      world.SetType(rec.id, rb.isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
      rec.kinematic = rb.isKinematic;
    }
    if (rb.useGravity != rec.gravity) {
      world.SetGravityEnabled(rec.id, rb.useGravity);
      rec.gravity = rb.useGravity;
    }
    if (rb.freezeRotation != rec.freeze) {
      world.SetFreezeRotation(rec.id, rb.freezeRotation ? kFreezeAll : kFreezeNone);
      rec.freeze = rb.freezeRotation;
    }
    Transform& t = rb.transform();
    auto p = pending.find(&rb);
    if (p != pending.end() && (p->second.position || p->second.rotation)) {
      const Vec3 pos = p->second.position.value_or(t.GetPosition());
      const Quat rot = p->second.rotation.value_or(t.GetRotation());
      if (rec.kinematic) {
        world.MoveKinematic(rec.id, pos, rot);
        rec.moveAfterStep = true;
        rec.movePosition = pos;
        rec.moveRotation = rot;
      } else {
        world.SetPose(rec.id, pos, rot);
        t.SetPositionAndRotation(pos, rot);
      }
      rec.version = t.version();
    } else if (const uint64_t v = t.version(); v != rec.version) {
      const Vec3 pos = t.GetPosition();
      const Quat rot = t.GetRotation();
      const Pose now = world.GetPose(rec.id);
      if (rec.kinematic && glm::length(pos - now.position) <= kSweepDistance &&
          std::abs(glm::dot(rot, now.rotation)) >= kSweepCos)
        world.MoveKinematic(rec.id, pos, rot);
      else
        world.SetPose(rec.id, pos, rot);
      rec.version = v;
    }
    if (p != pending.end()) {
      if (p->second.force != Vec3(0.0f)) world.AddForce(rec.id, p->second.force);
      if (p->second.impulse != Vec3(0.0f)) world.AddImpulse(rec.id, p->second.impulse);
      pending.erase(p);
    }
  }

  void PushWheels() {
    for (auto& r : recs) {
      if (!r->vehicle) continue;
      for (int i = 0; i < int(r->wheels.size()); ++i) {
        const WheelCollider& w = *r->wheels[i];
        world.SetWheelMotorTorque(r->vehicle, i, w.motorTorque);
        world.SetWheelBrakeTorque(r->vehicle, i, w.brakeTorque);
        world.SetWheelSteerAngle(r->vehicle, i, w.steerAngle);
      }
    }
  }

  void Pull() {
    for (auto& r : recs) {
      BodyRec& rec = *r;
      if (rec.kind != BodyRec::Kind::Main || !rec.id) continue;
      Transform& t = rec.rb->transform();
      if (rec.moveAfterStep) {
        t.SetPositionAndRotation(rec.movePosition, rec.moveRotation);
        rec.moveAfterStep = false;
        rec.version = t.version();
      } else if (!rec.kinematic && world.IsAwake(rec.id)) {
        const Pose pose = world.GetPose(rec.id);
        t.SetPositionAndRotation(pose.position, pose.rotation);
        rec.version = t.version();
      }
      if (!rec.vehicle) continue;
      for (int i = 0; i < int(rec.wheels.size()); ++i) {
        WheelCollider& w = *rec.wheels[i];
        // The wheel's pose is placed when it is read (GetWorldPose): most steps nobody does.
        const WheelState s = world.GetWheelState(rec.vehicle, i, false);
        w.rpm_ = s.rpm;
        w.suspensionTravel_ = s.suspensionLength;
        w.grounded_ = s.grounded;
        w.poseRead_ = false;
        w.groundPoint_ = s.contactPoint;
        const BodyRec* ground = RecOf(s.ground);
        w.ground_ = ground ? Pick(*ground, s.contactPoint) : nullptr;
      }
    }
  }

  struct Delivery {
    ContactEventType type;
    Ref<Collider> a, b;
    Vec3 point{0.0f};
    Vec3 relativeVelocity{0.0f};  // a's minus b's
  };

  // Turns the step's world events into collider-pair begins and ends, in the world's order.
  std::vector<Delivery> CollectContacts() {
    struct Touched {
      int before;
      Delivery d;
    };
    std::vector<std::pair<IdPair, Touched>> order;
    std::map<IdPair, size_t> seen;
    auto touch = [&](const IdPair& key, const ColliderPair& pair, const ContactEvent& e, int delta) {
      auto [it, fresh] = seen.try_emplace(key, order.size());
      if (fresh) {
        auto t = touching.find(key);
        order.push_back({key, {t == touching.end() ? 0 : t->second, {e.type, pair.a, pair.b, e.point, e.relativeVelocity}}});
      }
      if ((touching[key] += delta) <= 0) touching.erase(key);
      Delivery& d = order[it->second].second.d;
      if (delta > 0) {
        d.point = e.point;
        d.relativeVelocity = e.relativeVelocity;
      }
      d.type = e.type;
    };

    for (const ContactEvent& e : world.Events()) {
      const std::pair<BodyId, BodyId> bodies{e.a, e.b};
      const bool begin = e.type == ContactEventType::TriggerEnter || e.type == ContactEventType::CollisionEnter;
      if (begin) {
        const BodyRec* ra = RecOf(e.a);
        const BodyRec* rb = RecOf(e.b);
        if (!ra || !rb) continue;
        // The colliders of one rigid body never touch each other.
        if (ra->rb && ra->rb == rb->rb) continue;
        Collider* ca = Pick(*ra, e.point);
        Collider* cb = Pick(*rb, e.point);
        if (!ca || !cb) continue;
        ColliderPair pair{ca, cb, e.aIsTrigger || e.bIsTrigger};
        IdPair key{std::min(ca->id(), cb->id()), std::max(ca->id(), cb->id())};
        worldPairs[bodies] = {key, pair};
        touch(key, pair, e, 1);
      } else {
        auto it = worldPairs.find(bodies);
        if (it == worldPairs.end()) continue;
        auto [key, pair] = it->second;
        worldPairs.erase(it);
        touch(key, pair, e, -1);
      }
    }

    std::vector<Delivery> out;
    for (auto& [key, t] : order) {
      auto now = touching.find(key);
      const int after = now == touching.end() ? 0 : now->second;
      if ((t.before == 0) == (after == 0)) continue;
      Delivery d = t.d;
      if (after > 0) {
        d.type = d.type == ContactEventType::TriggerExit ? ContactEventType::TriggerEnter
                 : d.type == ContactEventType::CollisionExit ? ContactEventType::CollisionEnter
                                                             : d.type;
      } else {
        d.type = d.type == ContactEventType::TriggerEnter ? ContactEventType::TriggerExit
                 : d.type == ContactEventType::CollisionEnter ? ContactEventType::CollisionExit
                                                              : d.type;
        // An end that comes from a body going away (disabled, hidden, destroyed) is not reported.
        Collider* a = d.a.get();
        Collider* b = d.b.get();
        if (!a || !b || !RecOf(*a) || !RecOf(*b)) continue;
      }
      out.push_back(d);
    }
    return out;
  }

  std::vector<Ref<GameObject>> ReceiversOf(const Collider& c) const {
    std::vector<Ref<GameObject>> out{Ref<GameObject>(c.gameObject())};
    if (const BodyRec* rec = RecOf(c); rec && rec->rb && &rec->rb->gameObject() != &c.gameObject())
      out.emplace_back(rec->rb->gameObject());
    return out;
  }

  void Deliver(const std::vector<Delivery>& list) {
    for (const Delivery& d : list) {
      Collider* a = d.a.get();
      Collider* b = d.b.get();
      if (!a || !b) continue;
      // Receivers are fixed before any callback runs: a callback may move things about.
      auto forA = ReceiversOf(*a);
      auto forB = ReceiversOf(*b);
      for (auto& r : forA)
        if (GameObject* o = r.get(); o && d.b) DeliverContact(*o, d.type, *d.b, d.point, -d.relativeVelocity);
      for (auto& r : forB)
        if (GameObject* o = r.get(); o && d.a) DeliverContact(*o, d.type, *d.a, d.point, d.relativeVelocity);
    }
  }
};

// ---- the system ----

PhysicsSystem::PhysicsSystem(Engine&)
    : world_(std::make_unique<PhysicsWorld>()), impl_(std::make_unique<Impl>(*world_)) {
  g_current = this;
}

PhysicsSystem::~PhysicsSystem() {
  if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

void PhysicsSystem::FieldsChanged() {
  if (g_current) ++g_current->impl_->fieldWrites;
}

void PhysicsSystem::OnShutdown() { impl_->hovered = nullptr; }

void PhysicsSystem::Sync() {
  impl_->TakeMoves();
  if (impl_->NeedsRegroup()) {
    impl_->Regroup();
    impl_->MarkMoved();  // the records were renumbered
  }
  impl_->PushPoses();
}

void PhysicsSystem::OnFixedStep(float dt) {
  Sync();
  impl_->PushWheels();
  world_->Step(dt);
  impl_->Pull();
  impl_->Deliver(impl_->CollectContacts());
}

void PhysicsSystem::Teleport(GameObject& object) {
  Sync();
  const Transform& root = object.transform();
  for (auto& r : impl_->recs) {
    BodyRec& rec = *r;
    if (!rec.id) continue;
    Transform& anchor = rec.anchor();
    if (&anchor != &root && !anchor.IsChildOf(root)) continue;
    world_->SetPose(rec.id, anchor.GetPosition(), anchor.GetRotation());
    rec.moveAfterStep = false;
    rec.version = anchor.version();
  }
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                            bool hitTriggers, RaycastHit& hit) {
  Sync();
  const RayFilter filter{uint32_t(layerMask), hitTriggers, {}};
  if (auto h = world_->RayCast(origin, direction, maxDistance, filter)) {
    if (const BodyRec* rec = impl_->RecOf(h->body); rec && !rec->ghost) {
      if (Collider* c = Impl::Pick(*rec, h->point)) {
        hit = {c, rec->rb, &c->transform(), h->point, h->normal, h->distance};
        return true;
      }
    }
  } else {
    return false;
  }
  // The nearest body is one the scene does not name (being rebuilt): take the nearest that it does.
  auto all = RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
  if (all.empty()) return false;
  hit = all.front();
  return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  int layerMask, bool hitTriggers) {
  Sync();
  std::vector<RaycastHit> out;
  const RayFilter filter{uint32_t(layerMask), hitTriggers, {}};
  for (const RayHit& h : world_->RayCastAll(origin, direction, maxDistance, filter)) {
    const BodyRec* rec = impl_->RecOf(h.body);
    if (!rec || rec->ghost) continue;
    if (Collider* c = Impl::Pick(*rec, h.point)) out.push_back({c, rec->rb, &c->transform(), h.point, h.normal, h.distance});
  }
  return out;
}

void PhysicsSystem::UpdateHover(const std::optional<std::pair<Vec3, Vec3>>& ray) {
  GameObject* now = nullptr;
  RaycastHit hit;
  if (ray && Raycast(ray->first, ray->second, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                     Physics::queriesHitTriggers, hit))
    now = &hit.collider->gameObject();
  GameObject* before = impl_->hovered.get();
  if (now == before) return;
  impl_->hovered = now;
  Ref<GameObject> next(now);
  if (before) ForEachComponent(*before, "OnMouseExit", [](Component& c) { return c.OnMouseExit(), true; });
  if (GameObject* o = next.get())
    ForEachComponent(*o, "OnMouseEnter", [](Component& c) { return c.OnMouseEnter(), true; });
}

GameObject* PhysicsSystem::hovered() const { return impl_->hovered.get(); }

int PhysicsSystem::DeliverContact(GameObject& receiver, ContactEventType kind, Collider& other, const Vec3& point,
                                  const Vec3& relativeVelocity) {
  Ref<Collider> otherRef(other);
  const bool trigger = kind == ContactEventType::TriggerEnter || kind == ContactEventType::TriggerExit;
  const bool enter = kind == ContactEventType::TriggerEnter || kind == ContactEventType::CollisionEnter;
  return ForEachComponent(receiver, CallbackName(kind), [&](Component& c) {
    Collider* o = otherRef.get();
    if (!o) return false;
    if (trigger) {
      enter ? c.OnTriggerEnter(*o) : c.OnTriggerExit(*o);
    } else {
      // Relative velocity: the other collider's velocity relative to the receiver, at the contact.
      const Collision collision{o, &o->gameObject(), point, Vec3(0.0f), relativeVelocity};
      enter ? c.OnCollisionEnter(collision) : c.OnCollisionExit(collision);
    }
    return true;
  });
}

BodyId PhysicsSystem::BodyOf(const Component& c) {
  Sync();
  const BodyRec* rec = impl_->RecOf(c);
  return rec ? rec->id : BodyId{};
}

VehicleId PhysicsSystem::VehicleOf(const Rigidbody& b) {
  Sync();
  const BodyRec* rec = impl_->RecOf(b);
  return rec ? rec->vehicle : VehicleId{};
}

int PhysicsSystem::bodyCount() const { return world_->BodyCount(); }

// ---- registration ----

void PhysicsSystem::Add(Collider& c) {
  impl_->colliders.push_back(&c);
  impl_->dirty = true;
}

void PhysicsSystem::Remove(Collider& c) {
  std::erase(impl_->colliders, &c);
  if (BodyRec* rec = impl_->RecOf(c)) {
    std::replace(rec->colliders.begin(), rec->colliders.end(), &c, static_cast<Collider*>(nullptr));
    std::replace(rec->shapes.begin(), rec->shapes.end(), &c, static_cast<Collider*>(nullptr));
    impl_->recOf.erase(&c);
  }
  if (impl_->hovered && &impl_->hovered->transform() == &c.transform()) impl_->hovered = nullptr;
  impl_->dirty = true;
}

void PhysicsSystem::Add(Rigidbody& b) {
  impl_->bodies.push_back(&b);
  impl_->rbAt.try_emplace(&b.transform(), &b);
  impl_->dirty = true;
}

void PhysicsSystem::Remove(Rigidbody& b) {
  std::erase(impl_->bodies, &b);
  if (auto it = impl_->rbAt.find(&b.transform()); it != impl_->rbAt.end() && it->second == &b) {
    impl_->rbAt.erase(it);
    for (Rigidbody* other : impl_->bodies)
      if (&other->transform() == &b.transform()) impl_->rbAt.emplace(&b.transform(), other);
  }
  for (auto& r : impl_->recs)
    if (r->rb == &b) r->rb = nullptr;
  impl_->recOf.erase(&b);
  impl_->pending.erase(&b);
  impl_->groupOf.erase(&b);
  // A body that comes back starts at rest.
  b.velocity_ = Vec3(0.0f);
  b.angularVelocity_ = Vec3(0.0f);
  impl_->dirty = true;
}

void PhysicsSystem::Add(WheelCollider& w) {
  impl_->wheels.push_back(&w);
  impl_->dirty = true;
}

void PhysicsSystem::Remove(WheelCollider& w) {
  std::erase(impl_->wheels, &w);
  if (BodyRec* rec = impl_->RecOf(w)) {
    std::replace(rec->wheels.begin(), rec->wheels.end(), &w, static_cast<WheelCollider*>(nullptr));
    impl_->recOf.erase(&w);
  }
  impl_->dirty = true;
}

void PhysicsSystem::ApplyVelocity(Rigidbody& b) {
  const BodyRec* rec = impl_->RecOf(b);
  if (!rec || !rec->id) return;
  world_->SetLinearVelocity(rec->id, b.velocity_);
  world_->SetAngularVelocity(rec->id, b.angularVelocity_);
}

void PhysicsSystem::ApplyForce(Rigidbody& b, const Vec3& force, bool impulse) {
  Impl::Pending& p = impl_->pending[&b];
  (impulse ? p.impulse : p.force) += force;
}

void PhysicsSystem::QueueMove(Rigidbody& b, const std::optional<Vec3>& position, const std::optional<Quat>& rotation) {
  Impl::Pending& p = impl_->pending[&b];
  if (position) p.position = position;
  if (rotation) p.rotation = rotation;
}

Vec3 PhysicsSystem::VelocityOf(const Rigidbody& b, bool angular) const {
  const BodyRec* rec = impl_->RecOf(b);
  if (!rec || !rec->id) return angular ? b.angularVelocity_ : b.velocity_;
  return angular ? world_->GetAngularVelocity(rec->id) : world_->GetLinearVelocity(rec->id);
}

Vec3 PhysicsSystem::PointVelocity(const Rigidbody& b, const Vec3& point) const {
  const BodyRec* rec = impl_->RecOf(b);
  if (!rec || !rec->id) return b.velocity_;
  return world_->GetPointVelocity(rec->id, point);
}

bool PhysicsSystem::WheelPose(const WheelCollider& w, Vec3& position, Quat& rotation) const {
  const BodyRec* rec = impl_->RecOf(w);
  if (!rec || !rec->vehicle) return false;
  const auto it = std::find(rec->wheels.begin(), rec->wheels.end(), &w);
  if (it == rec->wheels.end()) return false;
  const WheelState s = world_->GetWheelState(rec->vehicle, int(it - rec->wheels.begin()));
  position = s.position;
  rotation = s.rotation;
  return true;
}

bool PhysicsSystem::IsSleeping(const Rigidbody& b) const {
  const BodyRec* rec = impl_->RecOf(b);
  return rec && rec->id && !world_->IsAwake(rec->id);
}

TRUCK_SYSTEM(PhysicsSystem, 300);

}  // namespace eng
