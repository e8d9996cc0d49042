#pragma once
// Drag-to-look: while the primary pointer button is held off the HUD, the drag turns the object
// about its vertical axis, tilts it within pitch limits, or both.
#include "engine/core/GameObject.h"

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

namespace look {
/// Turns `t` by one frame's look input as the drag-to-look rule does; `rotationY` accumulates pitch.
void Apply(eng::Transform& t, RotationAxes axes, float dx, float dy, float sensitivityX, float sensitivityY,
           float minimumY, float maximumY, float& rotationY);
}  // namespace look

class MouseLook2 : public eng::Behaviour {
 public:
  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 5;
  float sensitivityY = 5;
  float minimumY = -60;
  float maximumY = 60;
 private:
  float rotationY = 0;

 public:
  void Start() override;
  void Update() override;
  static void reflect(eng::Registry& r);
};
