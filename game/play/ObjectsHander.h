#pragma once
// The collectable objects' handler: counts the objects taken; shows the first.
#include <vector>

#include "game/play/TargetChainHandler.h"

class ObjectsHander : public TargetChainHandler {
 public:
  std::vector<eng::Ref<eng::GameObject>> Objects;
  eng::Ref<eng::GameObject> ObjectTimer;
  eng::Ref<eng::GameObject> ObjectTarget;
  void Start() override;
  void InitTargets();
  void InitObjects();
  static void reflect(eng::Registry& r);
};
