#pragma once
// Glides the camera to a viewpoint: position eases in, rotation turns at most 100 degrees a second.
// It takes the camera from the camera package's drag-rotate component on the same object.
#include "engine/core/GameObject.h"

class CameraMovement : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> target;

  void Start() override;
  void Update() override;
  static void reflect(eng::Registry& r);
};
