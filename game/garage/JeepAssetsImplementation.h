#pragma once
// A vehicle's accessory parts, of which one is shown: on its first frame the one saved for the
// selected vehicle ("<SelectedVehicle>AssetNum").
#include <vector>

#include "engine/core/GameObject.h"

class JeepAssetsImplementation : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> JeepAssets;

  void Start() override;
  /// Shows accessory `n` and hides every other one.
  void AssetShow(int n);

  static void reflect(eng::Registry& r);

 private:
  int assetNum = 0;
};
