/*
 * Looks up the accessory saved for the selected vehicle at start and switches the parts so that
 * only that one is active.
 */
#include "game/garage/JeepAssetsImplementation.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

void JeepAssetsImplementation::Start() {
  assetNum = eng::PlayerPrefs::GetInt(keys::AssetNum(eng::PlayerPrefs::GetInt(keys::SelectedVehicle)));
  AssetShow(assetNum);
}

// A number outside the list matches no part and hides them all. Empty slots are skipped but still
// count as positions, so the saved numbers keep their meaning.
void JeepAssetsImplementation::AssetShow(int n) {
  for (size_t i = 0; i < JeepAssets.size(); ++i)
    if (JeepAssets[i]) JeepAssets[i]->SetActive(int(i) == n);
}

void JeepAssetsImplementation::reflect(eng::Registry& r) {
  using Self = JeepAssetsImplementation;
  r.Component<Self>("JeepAssetsImplementation")
      .Base<eng::Behaviour>() TRUCK_FIELDS(JeepAssets, assetNum) TRUCK_METHODS(AssetShow);
}
TRUCK_REFLECT(JeepAssetsImplementation);
