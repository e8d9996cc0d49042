/*
 * Hides five help panels at the start and offers one button handler per panel to hide it again.
 * The only state is whether each panel is active, and no method here shows one.
 */
#include "game/frontend/HelpController.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

namespace {
void Hide(const eng::Ref<eng::GameObject>& o) {
  // An unassigned panel is skipped, so a scene can leave some out.
  if (o) o->SetActive(false);
}
}  // namespace

void HelpController::Start() {
  Hide(RaceHelp);
  Hide(ExcavatorModeSwitchHelp);
  Hide(ExGearBoxHelp);
  Hide(TruckGearBoxHelp);
  Hide(AboutDirtHelp);
}

// Each handler touches only its own panel, so the others stay as they are.
void HelpController::RaceButton() { Hide(RaceHelp); }
void HelpController::ExcavatorModeSwitchButton() { Hide(ExcavatorModeSwitchHelp); }
void HelpController::ExGearBoxButton() { Hide(ExGearBoxHelp); }
void HelpController::TruckGearBoxButton() { Hide(TruckGearBoxHelp); }
void HelpController::AboutDirtButton() { Hide(AboutDirtHelp); }

void HelpController::reflect(eng::Registry& r) {
  using Self = HelpController;
  r.Component<Self>("HelpController").Base<eng::Behaviour>()
      TRUCK_FIELDS(RaceHelp, ExcavatorModeSwitchHelp, ExGearBoxHelp, TruckGearBoxHelp, AboutDirtHelp)
      TRUCK_METHODS(RaceButton, ExcavatorModeSwitchButton, ExGearBoxButton, TruckGearBoxButton, AboutDirtButton);
}
TRUCK_REFLECT(HelpController);
