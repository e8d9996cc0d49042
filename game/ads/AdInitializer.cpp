/*
 * Handles the game's ad moments and the coin reward. Each placement method passes its moment to
 * RequestAd, which resets the failure count and asks the ad plan for a network; the plan logs the
 * moment and answers None. Some placements also report an event to the rating system, which is
 * separate from the ad request and happens whatever the plan answers. The coin methods bypass all
 * this and write straight to the player's saved preferences.
 */
#include "game/ads/AdInitializer.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/framework/RatingSystem.h"
#include "game/state/Keys.h"

// Shared by the whole program and not tied to a component instance; it is also registered as a
// static, so it can be reached through reflection.
int AdInitializer::consecutiveFailures = 0;

// Gives the name used in the ad plan's log lines. The switch has no default case, so compilers can
// warn when a new enumerator is not handled; a number outside the enumeration falls through to
// "Default".
const char* AdvertisementEventTypeName(AdvertisementEventType t) {
  switch (t) {
    case AdvertisementEventType::Default: return "Default";
    case AdvertisementEventType::GameStart: return "GameStart";
    case AdvertisementEventType::PlayButtonPress: return "PlayButtonPress";
    case AdvertisementEventType::SelectionScene: return "SelectionScene";
    case AdvertisementEventType::GameplayStart: return "GameplayStart";
    case AdvertisementEventType::GamePause: return "GamePause";
    case AdvertisementEventType::GameComplete: return "GameComplete";
    case AdvertisementEventType::GameFail: return "GameFail";
    case AdvertisementEventType::GameplayHome: return "GameplayHome";
    case AdvertisementEventType::MainMenuExitDialogue: return "MainMenuExitDialogue";
    case AdvertisementEventType::GameplayExitDialogue: return "GameplayExitDialogue";
  }
  return "Default";
}

namespace {
// Placements report to the rating prompt through its live instance, which must exist by then.
void Report(const char* event) {
  // The instance is looked up at each report. Without one the event is logged as an error and
  // dropped, not queued, so a RatingSystem started later won't learn of it.
  if (RatingSystem* r = RatingSystem::Instance.get()) r->EventDidOccur(event);
  else eng::Log::Error(std::string("Rating event ") + event + " reported before any RatingSystem started");
}
}  // namespace

// Both log lines are written on every call, since the answer doesn't depend on the moment; the
// moment only supplies the name in the text.
AdvertisementType AdInitializer::AdPlanNetworkFor(AdvertisementEventType moment) {
  const std::string name = AdvertisementEventTypeName(moment);
  eng::Log::Info("Get Ad Type " + name);
  eng::Log::Info("No Ad Event With Type " + name + " Added. Please Ad One(If Required)");
  return AdvertisementType::None;
}

void AdInitializer::RequestAd(AdvertisementEventType moment) {
  // The reset comes before the plan is asked, so it happens even though no network is chosen.
  consecutiveFailures = 0;
  const AdvertisementType network = AdPlanNetworkFor(moment);
  (void)network;  // no network serves any moment: nothing is shown
}

void AdInitializer::ShowGameStartedAdd() { RequestAd(AdvertisementEventType::GameStart); }
// Here the rating event follows the request, while the gameplay start, complete and fail
// placements report first. RequestAd returns without waiting for anything, so the order only
// decides whether the plan's log lines come before or after the report.
void AdInitializer::ShowStartButtonPressAdd() {
  RequestAd(AdvertisementEventType::PlayButtonPress);
  Report("StartButtonPress");
}
void AdInitializer::ShowSelectionScreenEntredAd() { RequestAd(AdvertisementEventType::SelectionScene); }
void AdInitializer::ShowGamePlayStartAdd() {
  Report("GameStart");
  RequestAd(AdvertisementEventType::GameplayStart);
}
// Pausing makes a request but reports no rating event; the same goes for the game start, selection
// screen and back-to-menu placements.
void AdInitializer::ShowGamePausedAdd() { RequestAd(AdvertisementEventType::GamePause); }
void AdInitializer::ShowGameCompleteScreenAdd() {
  Report("GameComplete");
  RequestAd(AdvertisementEventType::GameComplete);
}
void AdInitializer::ShowGameFaillScreenAdd() {
  Report("GameFail");
  RequestAd(AdvertisementEventType::GameFail);
}
void AdInitializer::ShowBackToMainMenuScreenAdd() { RequestAd(AdvertisementEventType::GameplayHome); }
void AdInitializer::ShowMainMenuExitDialogueAdd() {
  RequestAd(AdvertisementEventType::MainMenuExitDialogue);
  Report("MainMenuExit");
}
void AdInitializer::ShowGameplayExitDialogueAdd() {
  RequestAd(AdvertisementEventType::GameplayExitDialogue);
  Report("GameplayExit");
}

// Another name for the same grant, so calling both methods pays twice, 1000 coins in all.
void AdInitializer::ShowVideoAdIncentivizedGetCoins() { PurchaseCoinsVideoPlay(); }

// Reads the saved total and writes it back increased: 1200 becomes 1700. The grant is made at once
// in this call, with no ad state checked here.
void AdInitializer::PurchaseCoinsVideoPlay() {
  eng::PlayerPrefs::SetInt(keys::TotalCoins, eng::PlayerPrefs::GetInt(keys::TotalCoins) + 500);
}

void AdInitializer::reflect(eng::Registry& r) {
  // These strings match the ones AdvertisementEventTypeName returns, so a new moment needs an
  // entry in both places as well as in the enumeration.
  r.Enum<AdvertisementEventType>("AdvertisementEventType",
                                 {{"Default", AdvertisementEventType::Default},
                                  {"GameStart", AdvertisementEventType::GameStart},
                                  {"PlayButtonPress", AdvertisementEventType::PlayButtonPress},
                                  {"SelectionScene", AdvertisementEventType::SelectionScene},
                                  {"GameplayStart", AdvertisementEventType::GameplayStart},
                                  {"GamePause", AdvertisementEventType::GamePause},
                                  {"GameComplete", AdvertisementEventType::GameComplete},
                                  {"GameFail", AdvertisementEventType::GameFail},
                                  {"GameplayHome", AdvertisementEventType::GameplayHome},
                                  {"MainMenuExitDialogue", AdvertisementEventType::MainMenuExitDialogue},
                                  {"GameplayExitDialogue", AdvertisementEventType::GameplayExitDialogue}});
  r.Enum<AdvertisementType>("AdvertisementType", {{"None", AdvertisementType::None},
                                                  {"AdMob", AdvertisementType::AdMob},
                                                  {"Chartboost", AdvertisementType::Chartboost},
                                                  {"RewardedVideo", AdvertisementType::RewardedVideo},
                                                  {"AppLovin", AdvertisementType::AppLovin},
                                                  {"AdColony", AdvertisementType::AdColony},
                                                  {"Vungle", AdvertisementType::Vungle}});
  using Self = AdInitializer;
  // The names ending in NonStatic are the messages AdInitializerJS sends as plain strings.
  // Renaming one means changing the string there too, as the compiler can't see the link. The two
  // exit-dialogue placements have no such counterpart and are reached only as static methods.
  r.Component<Self>("AdInitializer")
      .Base<eng::Behaviour>()
      TRUCK_STATICS(consecutiveFailures)
      TRUCK_STATIC_METHODS(ShowGameStartedAdd, ShowStartButtonPressAdd, ShowSelectionScreenEntredAd,
                           ShowGamePlayStartAdd, ShowGamePausedAdd, ShowGameCompleteScreenAdd,
                           ShowGameFaillScreenAdd, ShowBackToMainMenuScreenAdd, ShowMainMenuExitDialogueAdd,
                           ShowGameplayExitDialogueAdd, ShowVideoAdIncentivizedGetCoins, PurchaseCoinsVideoPlay)
      TRUCK_METHODS(ShowGameStartedAddNonStatic, ShowStartButtonPressAddNonStatic,
                    ShowSelectionScreenEntredAdNonStatic, ShowGamePlayStartAddNonStatic, ShowGamePausedAddNonStatic,
                    ShowGameCompleteScreenAddNonStatic, ShowGameFaillScreenAddNonStatic,
                    ShowBackToMainMenuScreenAddNonStatic, StoreSceneEntred, StartGamePlay, ShowBannerView,
                    HideBannerView);
}
TRUCK_REFLECT(AdInitializer);
