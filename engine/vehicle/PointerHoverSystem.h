#pragma once
// 3D hover for the game's objects: at the start of every frame, once input has latched, a ray from
// the main camera through the pointer finds the collider under it, and OnMouseEnter / OnMouseExit
// go to the components of the objects the pointer comes onto and leaves. It lives with the vehicle
// package because that is the module built on physics, input and rendering together.
#include "engine/core/Engine.h"

namespace eng {

class PointerHoverSystem final : public System {
 public:
  explicit PointerHoverSystem(Engine&) {}
  void OnFrameStart() override;
};

}  // namespace eng
