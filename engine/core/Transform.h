#pragma once
// Position, rotation and scale in a parent-child hierarchy. Every GameObject has exactly one,
// as its first component.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Transform final : public Component {
 public:
  Vec3 GetPosition() const;
  void SetPosition(const Vec3& world);
  Quat GetRotation() const;
  void SetRotation(const Quat& world);
  Vec3 GetEulerAngles() const { return EulerFromQuat(GetRotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vec3 GetLossyScale() const;

  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& v);
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 GetLocalEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(QuatFromEuler(d)); }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& v);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return GetRotation() * Vec3(0, 0, 1); }
  Vec3 Up() const { return GetRotation() * Vec3(0, 1, 0); }
  Vec3 Right() const { return GetRotation() * Vec3(1, 0, 0); }

  /// Turns so that Forward() points at the target, with `worldUp` as the up hint.
  void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  void LookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0)) { LookAt(target.GetPosition(), worldUp); }
  /// Rotates by Euler angles in degrees, about local axes (or world axes when `world`).
  void Rotate(const Vec3& eulerDegrees, bool world = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  /// Moves by `delta`, in local axes (or world axes when `world`).
  void Translate(const Vec3& delta, bool world = false);

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return GetRotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(GetRotation()) * world; }

  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  /// The descendant at a "/"-separated path of child names, or nullptr.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform& ancestor) const;

  /// Bumped on every change of this transform or an ancestor; lets caches skip unchanged ones.
  uint64_t version() const;
  /// The sum of the versions from this transform up to, not including, `ancestor`: changes with
  /// any change between the two (it is version() minus the ancestor's), without refreshing world values.
  uint64_t VersionBelow(const Transform& ancestor) const;

  /// Marks this transform as followed by a system (counted: Watch and Unwatch pair up), so that
  /// TakeMoved reports it.
  void Watch();
  void Unwatch();
  /// Appends every watched transform whose world pose may have moved since the last call (its own
  /// local pose or parent changed, or an ancestor's), each once, and starts over. One taker per
  /// engine: the physics sync. Subtrees with nothing watched in them are not walked.
  static void TakeMoved(std::vector<Transform*>& out);

  ~Transform() override;
  static void reflect(Registry& r);

 private:
  friend class Engine;
  friend class GameObject;
  /// Records a change of this transform's local pose or parent: its own version goes up and the
  /// world values of its subtree are recomputed when next read.
  void Changed();
  void Refresh() const;
  /// Adds this subtree's watchers to its ancestors' counts (or takes them away), around a change
  /// of parent.
  void CountWatchedUp(bool add);
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 1;
  int32_t changedSlot_ = -1;  // in the list of changed transforms, while listed
  uint32_t watchers_ = 0;
  uint32_t watchedBelow_ = 0;  // watchers in this subtree, this transform included
  // World values cached from the parent chain. A stale transform's descendants are all stale too,
  // so marking stops at the first stale one and a read walks up only as far as something moved.
  mutable bool stale_ = true;
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable uint64_t chainVersion_ = 0;
};

}  // namespace eng
