#pragma once
// Cameras: field of view, clip planes and depth. With several cameras, the enabled one on an
// active object with the highest depth is the one that renders.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  /// The enabled camera on an active object tagged "MainCamera", else the first enabled one; or nullptr.
  static Camera* main();
  /// The camera that renders: the enabled one with the highest depth (the first of equals); or nullptr.
  static Camera* Rendering();
  /// Every enabled camera on an active object, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  /// Width over height of the screen.
  float aspect() const;
  /// World to view space; the view looks down its -Z (the camera's forward is the world's +Z turned).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  /// The ray through a screen point in pixels (origin at the top-left, as Input::mousePosition).
  Ray ScreenPointToRay(const Vec2& pixel) const;
  /// A world point in screen pixels (top-left origin); z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(const Vec3& world) const;

  void OnEnable() override;
  void OnDisable() override;

  static void reflect(Registry& r);
};

}  // namespace eng
