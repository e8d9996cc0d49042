/*
 * Forwards static placement calls as named messages to one remembered game object. Start stores
 * the component's own object in CurrentgameObject, and Relay reads it on each call, so Start must
 * have run before a request can arrive.
 */
#include "game/ads/AdInitializerJS.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

eng::Ref<eng::GameObject> AdInitializerJS::CurrentgameObject;

// A later relay replaces an earlier one, so an AdInitializer has to sit on the newest relay's
// object to get the messages.
void AdInitializerJS::Start() { CurrentgameObject = &gameObject(); }

void AdInitializerJS::Relay(const char* message) {
  eng::GameObject* target = CurrentgameObject.get();
  if (!target) {
    // No relay has started (or its object is gone): the request has nowhere to go.
    eng::Log::Error(std::string("SendMessage ") + message + " has no receiver!");
    return;
  }
  // A receiver is required because a request that nothing on the object answers would otherwise go
  // unnoticed.
  target->SendMessage(message, {}, /*requireReceiver=*/true);
}

// The message is the method's own name plus "NonStatic", and must match a method AdInitializer
// registers.
void AdInitializerJS::ShowStartButtonPressAdd() { Relay("ShowStartButtonPressAddNonStatic"); }
void AdInitializerJS::ShowGamePlayStartAdd() { Relay("ShowGamePlayStartAddNonStatic"); }
void AdInitializerJS::ShowGamePausedAdd() { Relay("ShowGamePausedAddNonStatic"); }
void AdInitializerJS::ShowGameCompleteScreenAdd() { Relay("ShowGameCompleteScreenAddNonStatic"); }
void AdInitializerJS::ShowGameFaillScreenAdd() { Relay("ShowGameFaillScreenAddNonStatic"); }
void AdInitializerJS::ShowBackToMainMenuScreenAdd() { Relay("ShowBackToMainMenuScreenAddNonStatic"); }
void AdInitializerJS::ShowSelectionScreenEntredAd() { Relay("ShowSelectionScreenEntredAdNonStatic"); }
void AdInitializerJS::ShowGameStartedAdd() { Relay("ShowGameStartedAddNonStatic"); }

void AdInitializerJS::reflect(eng::Registry& r) {
  using Self = AdInitializerJS;
  r.Component<Self>("AdInitializerJS")
      .Base<eng::Behaviour>()
      TRUCK_STATICS(CurrentgameObject)
      TRUCK_STATIC_METHODS(ShowStartButtonPressAdd, ShowGamePlayStartAdd, ShowGamePausedAdd,
                           ShowGameCompleteScreenAdd, ShowGameFaillScreenAdd, ShowBackToMainMenuScreenAdd,
                           ShowSelectionScreenEntredAd, ShowGameStartedAdd);
}
TRUCK_REFLECT(AdInitializerJS);
