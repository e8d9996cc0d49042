/*
 * Registers the test component's methods by name with the reflection registry; the calls
 * themselves are inline in the header and go to AdInitializerJS.
 */
#include "game/ads/AdCallingTestJS.h"

#include "engine/reflect/Registry.h"

void AdCallingTestJS::reflect(eng::Registry& r) {
  using Self = AdCallingTestJS;
  r.Component<Self>("AdCallingTestJS")
      .Base<eng::Behaviour>()
      TRUCK_METHODS(ShowStartButtonPressAdd, ShowGamePlayStartAdd, ShowGamePausedAdd, ShowGameCompleteScreenAdd,
                    ShowGameFaillScreenAdd, ShowBackToMainMenuScreenAdd, ShowSelectionScreenEntredAd,
                    ShowGameStartedAdd);
}
TRUCK_REFLECT(AdCallingTestJS);
