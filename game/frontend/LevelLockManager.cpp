/*
 * Reads the saved unlock flags, applies them to the level buttons and starts the chosen level.
 * Awake fills one field per flag, Start gathers them into levelLocks, and lockUnlock walks that
 * list beside the buttons. GameManager writes the flags through the key table defined here.
 */
#include "game/frontend/LevelLockManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "game/frontend/PlayerPositionManager.h"

// These strings are keys of saved data, so changing a spelling, even "levelThere", would lose
// stored progress. Their order matters too, because GameManager::unlockLevels picks a key by
// index.
const std::array<const char*, 9> LevelLockManager::kLevelKeys = {
    "levelTwo", "levelThere", "levelFour", "levelFive", "levelSix", "levelSeven", "levelEight", "levelNine", "levelTen"};

void LevelLockManager::Awake() {
  using eng::PlayerPrefs;
  // The 0 is the value for a key that was never saved, so these levels start locked.
  levelTwo = PlayerPrefs::GetInt("levelTwo", 0);
  levelThere = PlayerPrefs::GetInt("levelThere", 0);
  levelFour = PlayerPrefs::GetInt("levelFour", 0);
  levelFive = PlayerPrefs::GetInt("levelFive", 0);
  levelSix = PlayerPrefs::GetInt("levelSix", 0);
  levelSeven = PlayerPrefs::GetInt("levelSeven", 0);
  levelEight = PlayerPrefs::GetInt("levelEight", 0);
  levelNine = PlayerPrefs::GetInt("levelNine", 0);
  levelTen = PlayerPrefs::GetInt("levelTen", 0);
}

void LevelLockManager::Start() {
  // Must keep the order of buttons, since flag and button are paired by index: entry 0 is level
  // two.
  levelLocks = {levelTwo, levelThere, levelFour, levelFive, levelSix, levelSeven, levelEight, levelNine, levelTen};
  lockUnlock();
}

void LevelLockManager::lockUnlock() {
  // A list with fewer buttons than flags leaves the missing ones alone.
  for (size_t k = 0; k < levelLocks.size() && k < buttons.size(); ++k) {
    eng::GameObject* button = buttons[k].get();
    // An empty slot is passed over without shifting the pairs after it.
    if (!button) continue;
    if (levelLocks[k] != 0) {
      // The lock icon is child 0; the count check covers a button that has no children.
      if (button->transform().childCount() > 0) eng::Destroy(&button->transform().GetChild(0)->gameObject());
    } else {
      eng::Log::Info("value of num is now  0");
      if (auto* b = button->GetComponent<eng::Button>()) b->SetInteractable(false);
    }
  }
}

void LevelLockManager::startLevel(int levelNumber) {
  // Levels count from 0, as GameManager::nextLevel opens level two when this is 0. It is set
  // before the loading scene is requested.
  PlayerPositionManager::currentLevel = levelNumber;
  eng::Engine::Current().LoadScene("loading");
}

void LevelLockManager::backToMain() { eng::Engine::Current().LoadScene("startMenu"); }

// The scrollbar clamps its value to 0..1.
void LevelLockManager::moveLeft() {
  // Left raises the value and right lowers it: with a slideValue of 0.25, a value of 0.5 becomes
  // 0.75 here and 0.25 in moveRight.
  if (viewSlider) viewSlider->SetValue(viewSlider->value() + slideValue);
}

void LevelLockManager::moveRight() {
  if (viewSlider) viewSlider->SetValue(viewSlider->value() - slideValue);
}

void LevelLockManager::reflect(eng::Registry& r) {
  using Self = LevelLockManager;
  r.Component<Self>("LevelLockManager").Base<eng::Behaviour>()
      TRUCK_FIELDS(viewSlider, slideValue, levelTwo, levelThere, levelFour, levelFive, levelSix, levelSeven,
                   levelEight, levelNine, levelTen, levelLocks, buttons)
      TRUCK_METHODS(startLevel, backToMain, moveLeft, moveRight, lockUnlock);
}
TRUCK_REFLECT(LevelLockManager);
