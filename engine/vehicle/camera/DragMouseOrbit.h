#pragma once
// The camera package's drag-rotate component: while the primary pointer button is held, the
// pointer's drag ("Mouse X", "Mouse Y") turns the camera around its target at a fixed distance,
// with the pitch kept within limits; the scroll wheel zooms. After the drag ends the turn runs
// out over `inertia` seconds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class DragMouseOrbit final : public Component {
 public:
  Ref<Transform> target;
  Vec3 targetOffset{0.0f};  // the point orbited, relative to the target's pivot (world axes)
  float distance = 5.0f;
  float xSpeed = 120.0f;    // degrees of yaw per unit of "Mouse X", × 0.02
  float ySpeed = 120.0f;    // degrees of pitch per unit of "Mouse Y", × 0.02
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  float distanceMin = 0.5f;
  float distanceMax = 15.0f;
  float zoomSpeed = 5.0f;   // distance per unit of "Mouse ScrollWheel"
  float inertia = 0.3f;     // seconds for the turn to fade after a drag; 0 stops at once

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  /// Turns to these angles (pitch clamped) and places the camera at once.
  void SetAngles(float yawDegrees, float pitchDegrees);
  /// Places the camera from the current angles and distance.
  void Place();

  void Start() override;
  void LateUpdate() override;

  static void reflect(Registry& r);

 private:
  float yaw_ = 0;
  float pitch_ = 0;
  Vec2 velocity_{0.0f};  // degrees per frame, decaying after the drag
};

}  // namespace eng
