#include "game/frontend/LoadingHelpHandler.h"

#include "engine/core/Random.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void LoadingHelpHandler::Start() {
  (*Help1).SetActive(false);
  (*Help2).SetActive(false);
  (*Help3).SetActive(false);
  // The draw maps 1 to the third hint and 2 to the second, as the panels were authored.
  switch (eng::Random::Range(0, 3)) {
    case 0: Help1->SetActive(true); break;
    case 1: Help3->SetActive(true); break;
    default: Help2->SetActive(true); break;
  }
}

void LoadingHelpHandler::reflect(eng::Registry& r) {
  using Self = LoadingHelpHandler;
  r.Component<Self>("LoadingHelpHandler").Base<eng::Behaviour>() TRUCK_FIELDS(Help1, Help2, Help3);
}
TRUCK_REFLECT(LoadingHelpHandler);
