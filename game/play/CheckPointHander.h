#pragma once
// The checkpoint chain's handler: counts the checkpoints taken; shows the first.
#include <vector>

#include "game/play/TargetChainHandler.h"

class CheckPointHander : public TargetChainHandler {
 public:
  std::vector<eng::Ref<eng::GameObject>> CheckPoints;
  eng::Ref<eng::GameObject> CheckPointTarget;
  void Start() override;
  void InitTargets();
  void InitPhotos();
  static void reflect(eng::Registry& r);
};
