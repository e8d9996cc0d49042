#pragma once
// The game's process-wide values as a new process has them: no live single instances, no ad
// relay object, no failures counted, no menu displays. Tests that start several engines in one
// process reset them between engines.
#include "game/ads/AdInitializer.h"
#include "game/ads/AdInitializerJS.h"
#include "game/framework/RatingSystem.h"
#include "game/framework/TAVOApplication.h"
#include "game/state/AppSingleton.h"
#include "game/state/MusicManager.h"

namespace gametest {

inline void ResetGameStatics() {
  RatingSystem::Instance = nullptr;
  AdInitializerJS::CurrentgameObject = nullptr;
  AdInitializer::consecutiveFailures = 0;
  TAVOApplication::MainMenuDisplayCount = 0;
  MusicManager::instance = nullptr;
  AppSingleton::instance = nullptr;
}

}  // namespace gametest
