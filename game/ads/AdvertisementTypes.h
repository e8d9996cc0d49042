/*
 * Numbers the moments an ad can be requested for and the networks that could serve them.
 */
#pragma once
// The ad layer's moment kinds and network kinds.

enum class AdvertisementEventType {
  Default = 0,
  GameStart = 1,
  PlayButtonPress = 2,
  SelectionScene = 3,
  GameplayStart = 4,
  GamePause = 5,
  GameComplete = 6,
  GameFail = 7,
  GameplayHome = 8,
  MainMenuExitDialogue = 9,
  GameplayExitDialogue = 10,
};

// Values count up from None = 0 to Vungle = 6, so inserting a network in the middle renumbers
// those after it.
enum class AdvertisementType { None = 0, AdMob, Chartboost, RewardedVideo, AppLovin, AdColony, Vungle };

const char* AdvertisementEventTypeName(AdvertisementEventType t);
