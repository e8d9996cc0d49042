/*
 * Keeps local position, rotation and scale as the source and caches world values derived from
 * them. Setters end in Changed, which raises the version, lists the transform in g_changed and
 * marks its subtree stale; readers call Refresh when they meet a stale cache. TakeMoved empties
 * that list and reports the watched transforms that moved, directly or through an ancestor.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {
// Transforms changed since the list was last taken (physics takes it every step); a destroyed one
// leaves a hole (null), and the holes are squeezed out once they are most of the list, so a scene
// that nobody takes the list from keeps it no longer than its transforms.
std::vector<Transform*> g_changed;
// Must equal the number of nulls in g_changed, so it is reset wherever they are removed.
size_t g_changedHoles = 0;
}  // namespace

// changedSlot_ is the index in g_changed, or -1 when not listed. Leaving a null keeps the other
// slots valid; squeezing shifts them, so they are numbered again. The 65th hole triggers this if
// the list has fewer than 130 entries.
Transform::~Transform() {
  if (changedSlot_ < 0) return;
  g_changed[size_t(changedSlot_)] = nullptr;
  if (++g_changedHoles > 64 && 2 * g_changedHoles > g_changed.size()) {
    std::erase(g_changed, nullptr);
    for (size_t i = 0; i < g_changed.size(); ++i) g_changed[i]->changedSlot_ = int32_t(i);
    g_changedHoles = 0;
  }
}

// watchedBelow_ sums the watches on a transform and everything under it, so a walk can skip a
// branch whose count is 0.
void Transform::Watch() {
  ++watchers_;
  for (Transform* t = this; t; t = t->parent_) ++t->watchedBelow_;
}

void Transform::Unwatch() {
  if (!watchers_) return;
  --watchers_;
  for (Transform* t = this; t; t = t->parent_)
    if (t->watchedBelow_) --t->watchedBelow_;
}

// Applies this subtree's whole count to each ancestor along the current parent_, so it must run
// while parent_ leads to the chain to be adjusted.
void Transform::CountWatchedUp(bool add) {
  if (!watchedBelow_) return;
  for (Transform* a = parent_; a; a = a->parent_) a->watchedBelow_ = add ? a->watchedBelow_ + watchedBelow_ : a->watchedBelow_ - std::min(a->watchedBelow_, watchedBelow_);
}

// Appends to `out` without clearing it.
void Transform::TakeMoved(std::vector<Transform*>& out) {
  // A listed transform's subtree is walked once; a listed descendant is left for its own walk.
  thread_local std::vector<Transform*> todo;
  for (Transform* t : g_changed) {
    if (!t || !t->watchedBelow_) continue;
    todo.assign(1, t);
    while (!todo.empty()) {
      Transform* n = todo.back();
      todo.pop_back();
      if (n->watchers_ && !n->owner_->destroying_) out.push_back(n);  // a destroyed one waits for its delete
      // A child with its own slot is skipped, or it would be reported twice. That is why the slots
      // are reset only after all the walks are finished.
      for (Transform* c : n->children_)
        if (c->changedSlot_ < 0 && c->watchedBelow_) todo.push_back(c);
    }
  }
  for (Transform* t : g_changed)
    if (t) t->changedSlot_ = -1;
  g_changed.clear();
  g_changedHoles = 0;
}

void Transform::Changed() {
  ++version_;
  if (changedSlot_ < 0) {
    changedSlot_ = int32_t(g_changed.size());
    g_changed.push_back(this);
  }
  // Relies on everything below a stale transform being stale too. Versioning and listing come
  // first, because a transform can still be stale after TakeMoved has unlisted it.
  if (stale_) return;
  // Mark the subtree stale without recursion on the C++ stack; stale subtrees are skipped whole.
  thread_local std::vector<const Transform*> todo;
  todo.assign(1, this);
  while (!todo.empty()) {
    const Transform* t = todo.back();
    todo.pop_back();
    t->stale_ = true;
    for (const Transform* c : t->children_)
      if (!c->stale_) todo.push_back(c);
  }
}

void Transform::Refresh() const {
  // The nearest fresh ancestor (or the root) bounds the walk; refresh downwards from there.
  const Transform* top = this;
  while (top->parent_ && top->parent_->stale_) top = top->parent_;
  // Collected upwards and computed downwards, since each step reads its parent's finished values.
  // With a fresh root above stale A, B and this one, the chain is this, B, A, and A is computed
  // first.
  thread_local std::vector<const Transform*> chain;
  chain.clear();
  for (const Transform* t = this; t != top->parent_; t = t->parent_) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* t = *it;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0).
    const Mat4 local = glm::translate(Mat4(1), t->localPosition_) * glm::mat4_cast(t->localRotation_) *
                       glm::scale(Mat4(1), t->localScale_);
    if (const Transform* p = t->parent_) {
      t->world_ = p->world_ * local;
      t->worldRotation_ = p->worldRotation_ * t->localRotation_;
      // Multiplied axis by axis, so it leaves out the skew that world_ can carry when a rotated
      // child sits under an unevenly scaled parent.
      t->worldScale_ = p->worldScale_ * t->localScale_;
      // Sums the versions from the root down, so a change at any level shows: root 3 and child 2
      // give 5, and moving the root makes it 6.
      t->chainVersion_ = p->chainVersion_ + t->version_;
    } else {
      t->world_ = local;
      t->worldRotation_ = t->localRotation_;
      t->worldScale_ = t->localScale_;
      t->chainVersion_ = t->version_;
    }
    t->stale_ = false;
  }
}

// Leaves out the ancestor's own version, so the sum reacts to movement relative to it and not to
// the ancestor moving. If `ancestor` is not above this transform, the sum runs to the root.
uint64_t Transform::VersionBelow(const Transform& ancestor) const {
  uint64_t sum = 0;
  for (const Transform* t = this; t && t != &ancestor; t = t->parent_) sum += t->version_;
  return sum;
}

uint64_t Transform::version() const {
  if (stale_) Refresh();
  return chainVersion_;
}

Mat4 Transform::LocalToWorld() const {
  if (stale_) Refresh();
  return world_;
}

// Inverted on each call, not cached. A zero scale on any axis up the chain leaves no inverse.
Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }

// Needs only the parent's matrix, so a stale transform need not refresh itself to give its
// position.
Vec3 Transform::GetPosition() const {
  if (!parent_) return localPosition_;
  if (parent_->stale_) parent_->Refresh();
  return Vec3(parent_->world_ * Vec4(localPosition_, 1));
}

void Transform::SetPosition(const Vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Changed();
}

Quat Transform::GetRotation() const {
  if (!parent_) return localRotation_;
  if (stale_) Refresh();
  return worldRotation_;
}

// Takes the parent's turn off first: under a parent at 90 degrees about Y, a world rotation of 120
// about Y is stored as 30.
void Transform::SetRotation(const Quat& world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->GetRotation()) * world : world);
  Changed();
}

Vec3 Transform::GetLossyScale() const {
  if (!parent_) return localScale_;
  if (stale_) Refresh();
  return worldScale_;
}

void Transform::SetLocalPosition(const Vec3& v) {
  localPosition_ = v;
  Changed();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Changed();
}
void Transform::SetLocalScale(const Vec3& v) {
  localScale_ = v;
  Changed();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetRotation(q);
  SetPosition(p);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - GetPosition();
  // A target at the transform's own position gives no direction, so the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  Vec3 f = glm::normalize(dir);
  Vec3 up = worldUp;
  // Forward and up within about 0.8 degrees of one line would leave no dependable sideways axis.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);  // looking straight up or down
  // quatLookAtLH: +Z forward, matching our convention.
  SetRotation(glm::quatLookAtLH(f, up));
}

// Multiplying on the left turns about the world axes, on the right about the transform's own.
void Transform::Rotate(const Vec3& eulerDegrees, bool world) {
  const Quat q = QuatFromEuler(eulerDegrees);
  if (world) SetRotation(q * GetRotation());
  else SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Turns the offset from the point, then the orientation by the same angle. Around the origin, 90
  // degrees about Y takes (1,0,0) to (0,0,-1).
  SetPosition(point + q * (GetPosition() - point));
  SetRotation(q * GetRotation());
}

void Transform::Translate(const Vec3& delta, bool world) {
  SetPosition(GetPosition() + (world ? delta : GetRotation() * delta));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Refuses a parent from its own subtree, which would close a loop and make the upward walks
  // endless. A null parent makes this a root.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  // World values and the active state are read before Reparent, because afterwards they would
  // follow from the new parent.
  const Vec3 p = GetPosition();
  const Quat q = GetRotation();
  const Vec3 s = GetLossyScale();
  GameObject& o = *owner_;
  Engine::Store& e = *Engine::Current().store_;
  const bool wasActive = o.activeInHierarchy();
  e.Reparent(*this, parent);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(q);
    const Vec3 ps = parent ? parent->GetLossyScale() : Vec3(1);
    // A world scale of 6 under a parent scale of 2 becomes 3. An axis where the parent's scale is
    // 0 is divided by 1 instead.
    localScale_ = Vec3(s.x / (ps.x ? ps.x : 1), s.y / (ps.y ? ps.y : 1), s.z / (ps.z ? ps.z : 1));
    Changed();
  }
  if (o.staged_) return;
  // The object's own flag does not change, but its state in the hierarchy can: an active child
  // moved under a hidden parent is propagated as inactive.
  const bool nowActive = o.activeSelf() && (!parent || parent->gameObject().activeInHierarchy());
  if (nowActive != wasActive) e.Propagate(o, nowActive);
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < int(children_.size()) ? children_[index] : nullptr;
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (!parent_) {
    // A root's order is kept by its scene; without a scene the index is 0.
    Scene* s = owner_->scene();
    if (!s) return 0;
    for (size_t i = 0; i < s->roots().size(); ++i)
      if (s->roots()[i] == owner_) return int(i);
    return 0;
  }
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == this) return int(i);
  return 0;
}

// An empty path gives this transform. The first child of a matching name is taken without
// backtracking, so with two children "A", "A/B" looks only in the first. "A/" finds the same as
// "A", but "/A" starts by looking for a child with an empty name.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name == seg) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself, which SetParent's loop check must allow for.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Writes go through the ordinary setters, so values set by name also reach Changed.
void Transform::reflect(Registry& r) {
  r.Component<Transform>("Transform")
      .Base<Component>()
      .Property<Vec3>("position", [](const Transform& t) { return t.GetPosition(); },
                      [](Transform& t, const Vec3& v) { t.SetPosition(v); })
      .Property<Quat>("rotation", [](const Transform& t) { return t.GetRotation(); },
                      [](Transform& t, const Quat& q) { t.SetRotation(q); })
      .Property<Vec3>("localPosition", [](const Transform& t) { return t.localPosition(); },
                      [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); })
      .Property<Quat>("localRotation", [](const Transform& t) { return t.localRotation(); },
                      [](Transform& t, const Quat& q) { t.SetLocalRotation(q); })
      .Property<Vec3>("localScale", [](const Transform& t) { return t.localScale(); },
                      [](Transform& t, const Vec3& v) { t.SetLocalScale(v); });
}

TRUCK_REFLECT(Transform);

}  // namespace eng
