#pragma once
// The photo points' handler: counts the photos taken; shows the first point.
#include <vector>

#include "game/play/TargetChainHandler.h"

class PhotosHander : public TargetChainHandler {
 public:
  std::vector<eng::Ref<eng::GameObject>> Photos;
  eng::Ref<eng::GameObject> PhotoTarget;
  void Start() override;
  void InitTargets();
  void InitPhotos();
  static void reflect(eng::Registry& r);
};
