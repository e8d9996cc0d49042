#pragma once
#include "engine/core/GameObject.h"

/// On a photo camera: looks at the vehicle and takes the picture 0.2 s (game time) after it is first shown.
class photoCameraHandle : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> playertrans;
  eng::Ref<eng::GameObject> flash;
  eng::Ref<eng::GameObject> gameplay;
  void Start() override;
  void Update() override;
  void Captured();
  static void reflect(eng::Registry& r);
};
