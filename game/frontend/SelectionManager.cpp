/*
 * The arrow buttons step index and pass it to both lists, so a vehicle and its description stay
 * paired by array position. Picking a vehicle uses the number given by the button, not index.
 * Awake sets the time scale to 1, so a pause or slowdown left from before does not hold here.
 */
#include "game/frontend/SelectionManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

namespace {
// Shows entry `number` and hides the others; an index past the array shows nothing.
void ShowOnly(const std::vector<eng::Ref<eng::GameObject>>& items, int number) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]) items[i]->SetActive(int(i) == number);
}
}  // namespace

void SelectionManager::Awake() { eng::Time::SetTimeScale(1); }

// The cycle runs over three vehicles whatever the arrays hold.
void SelectionManager::moveRight() {
  // Wraps at the top: 0 goes to 1, 1 to 2, and 2 back to 0.
  index = index > 1 ? 0 : index + 1;
  showAndHide(index);
  changeDiscription(index);
}

void SelectionManager::moveLeft() {
  // Wraps at the bottom: from 0 the step would give -1, so it goes to 2.
  index = index - 1 < 0 ? 2 : index - 1;
  showAndHide(index);
  changeDiscription(index);
}

void SelectionManager::showAndHide(int number) { ShowOnly(jets, number); }
void SelectionManager::changeDiscription(int number) { ShowOnly(descriptions, number); }

void SelectionManager::jetSelection(int num) {
  eng::PlayerPrefs::SetInt("selectedJET", num);
  eng::Engine::Current().LoadScene("levels");
}

void SelectionManager::backToMain() { eng::Engine::Current().LoadScene("StartMenu"); }

void SelectionManager::reflect(eng::Registry& r) {
  using Self = SelectionManager;
  r.Component<Self>("SelectionManager").Base<eng::Behaviour>() TRUCK_FIELDS(jets, descriptions, index)
      TRUCK_METHODS(moveLeft, moveRight, jetSelection, backToMain, showAndHide, changeDiscription);
}
TRUCK_REFLECT(SelectionManager);
