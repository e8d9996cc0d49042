#pragma once
// Internal to the engine: Instantiate's one path. A template's tree is copied into staged
// objects (no callbacks yet), references that pointed inside the template are pointed inside
// the copy, then the copy is placed and its creation callbacks run.
#include <unordered_map>

#include "engine/core/Engine.h"

namespace eng {

class Engine::Instantiation {
 public:
  /// The copy of `original` under `parent` (or a root); with a position and rotation the copy
  /// stands there before its creation callbacks run, so Awake sees its final pose.
  static GameObject& Copy(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation);

 private:
  using CopyMap = std::unordered_map<const GameObject*, GameObject*>;
  static GameObject& CloneTree(Store& store, const GameObject& src, CopyMap& map, Transform* parent);
};

}  // namespace eng
