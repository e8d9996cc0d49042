/*
 * Moves the player on from a choice of environment. Both environment buttons end in MoveOn, which
 * reads the free mode setting to decide between the loading panel and the selection scene, while
 * CloseDialogue just hides the dialogue. Start hides the selection scene so that it appears only
 * through MoveOn.
 */
#include "game/garage/JeepEnvSelection.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

void JeepEnvSelection::Start() {
  if (SelectionScene) SelectionScene->SetActive(false);
}

void JeepEnvSelection::MoveOn() {
  // Any value but 0 counts as free mode, and the selection scene is then left hidden.
  if (eng::PlayerPrefs::GetInt(keys::FreeMode) != 0) {
    if (LoadingSpine) LoadingSpine->SetActive(true);  // the dialogue stays under the loading panel
    return;
  }
  if (SelectionScene) SelectionScene->SetActive(true);
  gameObject().SetActive(false);
}

void JeepEnvSelection::GreenEnvSelectButtonOnClick() { MoveOn(); }
void JeepEnvSelection::SnowEnvSelectButtonOnClick() { MoveOn(); }
void JeepEnvSelection::CloseDialogue() { gameObject().SetActive(false); }

void JeepEnvSelection::reflect(eng::Registry& r) {
  using Self = JeepEnvSelection;
  r.Component<Self>("JeepEnvSelection")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(SelectionScene, LoadingSpine)
      TRUCK_METHODS(GreenEnvSelectButtonOnClick, SnowEnvSelectButtonOnClick, CloseDialogue);
}
TRUCK_REFLECT(JeepEnvSelection);
