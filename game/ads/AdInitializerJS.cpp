#include "game/ads/AdInitializerJS.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

eng::Ref<eng::GameObject> AdInitializerJS::CurrentgameObject;

void AdInitializerJS::Start() { CurrentgameObject = &gameObject(); }

void AdInitializerJS::Relay(const char* message) {
  eng::GameObject* target = CurrentgameObject.get();
  if (!target) {
    // No relay has started (or its object is gone): the request has nowhere to go.
    eng::Log::Error(std::string("SendMessage ") + message + " has no receiver!");
    return;
  }
  target->SendMessage(message, {}, /*requireReceiver=*/true);
}

void AdInitializerJS::ShowStartButtonPressAdd() { Relay("ShowStartButtonPressAddNonStatic"); }
void AdInitializerJS::ShowGamePlayStartAdd() { Relay("ShowGamePlayStartAddNonStatic"); }
void AdInitializerJS::ShowGamePausedAdd() { Relay("ShowGamePausedAddNonStatic"); }
void AdInitializerJS::ShowGameCompleteScreenAdd() { Relay("ShowGameCompleteScreenAddNonStatic"); }
void AdInitializerJS::ShowGameFaillScreenAdd() { Relay("ShowGameFaillScreenAddNonStatic"); }
void AdInitializerJS::ShowBackToMainMenuScreenAdd() { Relay("ShowBackToMainMenuScreenAddNonStatic"); }
void AdInitializerJS::ShowSelectionScreenEntredAd() { Relay("ShowSelectionScreenEntredAdNonStatic"); }
void AdInitializerJS::ShowGameStartedAdd() { Relay("ShowGameStartedAddNonStatic"); }

void AdInitializerJS::reflect(eng::Registry& r) {
  r.Component<AdInitializerJS>("AdInitializerJS")
      .Base<eng::Behaviour>()
      .Static("CurrentgameObject", &AdInitializerJS::CurrentgameObject)
      .StaticMethod<&AdInitializerJS::ShowStartButtonPressAdd>("ShowStartButtonPressAdd")
      .StaticMethod<&AdInitializerJS::ShowGamePlayStartAdd>("ShowGamePlayStartAdd")
      .StaticMethod<&AdInitializerJS::ShowGamePausedAdd>("ShowGamePausedAdd")
      .StaticMethod<&AdInitializerJS::ShowGameCompleteScreenAdd>("ShowGameCompleteScreenAdd")
      .StaticMethod<&AdInitializerJS::ShowGameFaillScreenAdd>("ShowGameFaillScreenAdd")
      .StaticMethod<&AdInitializerJS::ShowBackToMainMenuScreenAdd>("ShowBackToMainMenuScreenAdd")
      .StaticMethod<&AdInitializerJS::ShowSelectionScreenEntredAd>("ShowSelectionScreenEntredAd")
      .StaticMethod<&AdInitializerJS::ShowGameStartedAdd>("ShowGameStartedAdd");
}
TRUCK_REFLECT(AdInitializerJS);

void AdCallingTestJS::reflect(eng::Registry& r) {
  r.Component<AdCallingTestJS>("AdCallingTestJS")
      .Base<eng::Behaviour>()
      .Method<&AdCallingTestJS::ShowStartButtonPressAdd>("ShowStartButtonPressAdd")
      .Method<&AdCallingTestJS::ShowGamePlayStartAdd>("ShowGamePlayStartAdd")
      .Method<&AdCallingTestJS::ShowGamePausedAdd>("ShowGamePausedAdd")
      .Method<&AdCallingTestJS::ShowGameCompleteScreenAdd>("ShowGameCompleteScreenAdd")
      .Method<&AdCallingTestJS::ShowGameFaillScreenAdd>("ShowGameFaillScreenAdd")
      .Method<&AdCallingTestJS::ShowBackToMainMenuScreenAdd>("ShowBackToMainMenuScreenAdd")
      .Method<&AdCallingTestJS::ShowSelectionScreenEntredAd>("ShowSelectionScreenEntredAd")
      .Method<&AdCallingTestJS::ShowGameStartedAdd>("ShowGameStartedAdd");
}
TRUCK_REFLECT(AdCallingTestJS);
