#pragma once
// A marked place on the map: creates its direction marker from a template on the first frame and
// hides or shows the marker with itself.
#include "engine/core/GameObject.h"

class MapPoint : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> MapPointMidPoint;
  eng::Ref<eng::GameObject> MapPointMidPointInstance;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void reflect(eng::Registry& r);
};
