/*
 * Start finds the Text on its own object, which must carry one, and writes it once. A level saved
 * later does not change the label.
 */
#include "game/frontend/RefreshLevelNoOnStart.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

void RefreshLevelNoOnStart::Start() {
  Label = gameObject().GetComponent<eng::Text>();
  (*Label).text = LevelPrefix + std::to_string(eng::PlayerPrefs::GetInt(keys::SelectedLevel));
}

void RefreshLevelNoOnStart::reflect(eng::Registry& r) {
  using Self = RefreshLevelNoOnStart;
  r.Component<Self>("RefreshLevelNoOnStart").Base<eng::Behaviour>() TRUCK_FIELDS(LevelPrefix, Label);
}
TRUCK_REFLECT(RefreshLevelNoOnStart);
