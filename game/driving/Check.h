#pragma once
// A hover highlight: shows `obk` while the pointer is over this object's collider.
#include "engine/core/GameObject.h"

class Check : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> obk;

  void OnMouseEnter() override;
  void OnMouseExit() override;
  static void reflect(eng::Registry& r);
};
