/*
 * Runs the play scene's menus by showing or hiding them while stopping or resuming game time.
 * Completion and failure share EndWith, while restartGame, nextLevel and backToMain leave by
 * loading a scene. The level number is the static PlayerPositionManager::currentLevel, which
 * nextLevel advances.
 */
#include "game/frontend/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/frontend/LevelLockManager.h"
#include "game/frontend/PlayerPositionManager.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void GameManager::Awake() {
  // The end menus stop time and the scene-loading methods do not restart it, so a newly loaded
  // play scene does so here.
  eng::Time::SetTimeScale(1);
  Show(pauseMenu, false);
  Show(levelFailedMenu, false);
  Show(levelCompleteMenu, false);
  mAudioSource = eng::Ref<eng::AudioSource>(eng::FindObjectOfType<eng::AudioSource>());
}

void GameManager::pauseGame() {
  Show(pauseMenu, true);
  eng::Time::SetTimeScale(0);
}

void GameManager::resumeGame() {
  Show(pauseMenu, false);
  eng::Time::SetTimeScale(1);
}

void GameManager::EndWith(const eng::Ref<eng::GameObject>& menu, const std::shared_ptr<eng::AudioClip>& clip) {
  Show(menu, true);
  // The sound is optional: without a source or clip, the menu still appears and time still stops.
  if (mAudioSource && clip) mAudioSource->PlayOneShot(clip);
  eng::Time::SetTimeScale(0);
}

void GameManager::levelComplete() { EndWith(levelCompleteMenu, levelCompleteSound); }
void GameManager::levelFailed() { EndWith(levelFailedMenu, levelFailSound); }

void GameManager::restartGame() {
  eng::Engine& e = eng::Engine::Current();
  e.LoadScene(e.ActiveScene().buildIndex);
}

void GameManager::unlockLevels(int number) {
  // Keeps the index inside the nine-entry key table: 0 stores "levelTwo", 8 stores "levelTen", and
  // 9 has no following level to open.
  if (number < 0 || number >= int(LevelLockManager::kLevelKeys.size())) return;
  eng::PlayerPrefs::SetInt(LevelLockManager::kLevelKeys[size_t(number)], 1);
}

void GameManager::nextLevel() {
  // Must run before the increment: with currentLevel at 0 this stores "levelTwo" and then moves on
  // to 1. In the opposite order it would store "levelThere" instead.
  unlockLevels(PlayerPositionManager::currentLevel);
  ++PlayerPositionManager::currentLevel;
  eng::Engine::Current().LoadScene("loading");
}

void GameManager::backToMain() { eng::Engine::Current().LoadScene("startMenu"); }

void GameManager::reflect(eng::Registry& r) {
  using Self = GameManager;
  r.Component<Self>("GameManager").Base<eng::Behaviour>()
      TRUCK_FIELDS(pauseMenu, levelFailedMenu, levelCompleteMenu, levelCompleteSound, levelFailSound, mAudioSource)
      TRUCK_METHODS(pauseGame, resumeGame, restartGame, nextLevel, backToMain, levelComplete, levelFailed,
                    unlockLevels);
}
TRUCK_REFLECT(GameManager);
