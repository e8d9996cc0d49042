/*
 * Callbacks for a black-out animation that switch the overlay, its image and the objective on or
 * off and change the global time scale. ShowO and HideO belong together: the slowdown set by the
 * first lasts until the second runs.
 */
#include "game/frontend/BlackOutHandler.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

namespace {
bool FreeMode() { return eng::PlayerPrefs::GetInt(keys::FreeMode) != 0; }
}  // namespace

void BlackOutHandler::HideBO() { gameObject().SetActive(false); }

void BlackOutHandler::ShowO() {
  if (FreeMode()) return;
  eng::Time::SetTimeScale(0.1f);
  if (Objective) Objective->SetActive(true);
}

void BlackOutHandler::HideO() {
  // Normal speed comes back in free mode too; only the objective is left alone there.
  eng::Time::SetTimeScale(1);
  if (!FreeMode() && Objective) Objective->SetActive(false);
}

void BlackOutHandler::ShowBOImge() {
  if (Image) Image->SetActive(true);
}

void BlackOutHandler::reflect(eng::Registry& r) {
  using Self = BlackOutHandler;
  r.Component<Self>("BlackOutHandler").Base<eng::Behaviour>() TRUCK_FIELDS(Objective, Image)
      TRUCK_METHODS(HideBO, ShowO, HideO, ShowBOImge);
}
TRUCK_REFLECT(BlackOutHandler);
