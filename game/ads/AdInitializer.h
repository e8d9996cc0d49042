#pragma once
// The in-house ad layer: placement entry points for the game's fixed moments, and the coin grant
// of rewarded videos. Its ad plan names no network for any moment, so placements show nothing;
// they report their rating events and write the ad plan's log lines.
#include <string>

#include "engine/core/GameObject.h"
#include "game/ads/AdvertisementTypes.h"

class AdInitializer : public eng::Behaviour {
 public:
  // Placement entry points (static: callers need no reference to the ad layer's object).
  static void ShowGameStartedAdd();
  static void ShowStartButtonPressAdd();
  static void ShowSelectionScreenEntredAd();
  static void ShowGamePlayStartAdd();
  static void ShowGamePausedAdd();
  static void ShowGameCompleteScreenAdd();
  static void ShowGameFaillScreenAdd();
  static void ShowBackToMainMenuScreenAdd();
  static void ShowMainMenuExitDialogueAdd();
  static void ShowGameplayExitDialogueAdd();

  /// Rewarded-video coins: adds 500 to "TotalCoins" each time, with no limit.
  static void ShowVideoAdIncentivizedGetCoins();
  static void PurchaseCoinsVideoPlay();

  // The relay's messages: each calls the entry point of the same name without "NonStatic".
  void ShowGameStartedAddNonStatic() { ShowGameStartedAdd(); }
  void ShowStartButtonPressAddNonStatic() { ShowStartButtonPressAdd(); }
  void ShowSelectionScreenEntredAdNonStatic() { ShowSelectionScreenEntredAd(); }
  void ShowGamePlayStartAddNonStatic() { ShowGamePlayStartAdd(); }
  void ShowGamePausedAddNonStatic() { ShowGamePausedAdd(); }
  void ShowGameCompleteScreenAddNonStatic() { ShowGameCompleteScreenAdd(); }
  void ShowGameFaillScreenAddNonStatic() { ShowGameFaillScreenAdd(); }
  void ShowBackToMainMenuScreenAddNonStatic() { ShowBackToMainMenuScreenAdd(); }

  // Entry points of the framework that have nothing to do here.
  void StoreSceneEntred() {}
  void StartGamePlay() {}
  void ShowBannerView() {}
  void HideBannerView() {}

  /// Consecutive ad failures; every request starts it again from 0.
  static int consecutiveFailures;

  static void reflect(eng::Registry& r);

 private:
  /// Asks the ad plan for this moment's network and shows its interstitial (none here).
  static void RequestAd(AdvertisementEventType moment);
  /// The ad plan: which network serves a moment. It names none.
  static AdvertisementType AdPlanNetworkFor(AdvertisementEventType moment);
};
