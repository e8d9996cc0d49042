#pragma once
// An orbit camera: dragging turns it around its target, the scroll wheel zooms in proportion to
// the distance, and while the player steers it swings back behind the target.
#include "engine/core/GameObject.h"

class CameraOrbit : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> target;
  float targetHeight = 1.7f;
  float distance = 10;
  float maxDistance = 20;
  float minDistance = 0.6f;
  float xSpeed = 200;
  float ySpeed = 200;
  int yMinLimit = -80;
  int yMaxLimit = 80;
  int zoomRate = 40;
  float rotationDampening = 3;
  float zoomDampening = 5;
 private:
  float xDeg = 0;
  float yDeg = 0;
  float currentDistance = 0;
  float desiredDistance = 0;
  float correctedDistance = 0;

 public:
  void Start() override;
  void LateUpdate() override;
  static void reflect(eng::Registry& r);
};
