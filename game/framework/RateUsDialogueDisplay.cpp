/*
 * Finds the dialogue if none is set, hides it, and shows it again when the process-wide display
 * count calls for it. The count is tested before it is raised: a Start that sees 3 shows the
 * dialogue and leaves 4. A Start that finds no dialogue does not count.
 */
#include "game/framework/RateUsDialogueDisplay.h"

#include "engine/reflect/Registry.h"
#include "game/framework/TAVOApplication.h"

void RateUsDialogueDisplay::Start() {
  if (!Dialogue) {
    // The dialogue starts hidden, so search the loaded scenes including hidden objects.
    for (eng::GameObject* root : eng::LoadedRoots()) {
      // A std::function lets the lambda call itself; the search goes depth first and the first
      // match wins.
      std::function<eng::GameObject*(eng::GameObject&)> find = [&](eng::GameObject& o) -> eng::GameObject* {
        if (o.name == "RateUsDialogue") return &o;
        for (eng::Transform* c : o.transform().children())
          if (eng::GameObject* f = find(c->gameObject())) return f;
        return nullptr;
      };
      if (eng::GameObject* f = find(*root)) {
        Dialogue = f;
        break;
      }
    }
  }
  if (!Dialogue) return;
  Dialogue->SetActive(false);
  if (ShowsOn(TAVOApplication::MainMenuDisplayCount)) Dialogue->SetActive(true);
  ++TAVOApplication::MainMenuDisplayCount;
}

void RateUsDialogueDisplay::reflect(eng::Registry& r) {
  using Self = RateUsDialogueDisplay;
  r.Component<Self>("RateUsDialogueDisplay").Base<eng::Behaviour>() TRUCK_FIELDS(Dialogue);
}
TRUCK_REFLECT(RateUsDialogueDisplay);
