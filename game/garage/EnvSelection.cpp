/*
 * Sells and opens environments, taking an active first child on a button as the sign that it is
 * locked. Start sets that badge from the saved unlock, PurchaseEnv1 clears it once the sale is
 * stored, and SelectEnv turns away a button whose badge is still active. The chosen number travels
 * separately, through SelectEnvNum into the preferences.
 */
#include "game/garage/EnvSelection.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

namespace {
// Null stands for a missing button as well as one without children. SelectEnv treats a button
// without a badge as unlocked; Start and PurchaseEnv1 then have nothing to switch.
eng::GameObject* Badge(eng::GameObject* button) {
  if (!button || button->transform().childCount() == 0) return nullptr;
  return &button->transform().GetChild(0)->gameObject();
}
void ShowObject(const eng::Ref<eng::GameObject>& o) {
  if (o) o->SetActive(true);
}
void ShowCoins(const eng::Ref<eng::Text>& label, int coins) {
  if (label) label->text = std::to_string(coins);
}
}  // namespace

void EnvSelection::Start() {
  totalCoinsCount = eng::PlayerPrefs::GetInt(keys::TotalCoins);
  ShowCoins(TotalCoins, totalCoinsCount);
  if (eng::GameObject* badge = Badge(LockEnv1.get())) badge->SetActive(eng::PlayerPrefs::GetInt(keys::LockEnv1) == 0);
}

// Stores the number without touching the panel; SelectEnv reads it back only for its log line.
void EnvSelection::SelectEnvNum(int envNum) { eng::PlayerPrefs::SetInt(keys::SelectedEnv, envNum); }

void EnvSelection::SelectEnv(eng::GameObject* env) {
  if (!env) return;
  if (eng::GameObject* badge = Badge(env); badge && badge->activeSelf()) return;
  ShowObject(BlackOut);
  ShowObject(LoadingSpin);
  gameObject().SetActive(false);
  eng::Log::Info("Selected Env " + std::to_string(eng::PlayerPrefs::GetInt(keys::SelectedEnv)));
}

void EnvSelection::PurchaseEnv1(int price) {
  // Read again rather than reusing the value from Start, since coins may have been spent or earned
  // in between.
  totalCoinsCount = eng::PlayerPrefs::GetInt(keys::TotalCoins);
  if (totalCoinsCount < price) return;
  const int balance = totalCoinsCount - price;
  // Coins and the unlock land together: a crash or a refused write never takes coins for nothing.
  if (!eng::PlayerPrefs::Batch().SetInt(keys::LockEnv1, 1).SetInt(keys::TotalCoins, balance).Commit()) {
    eng::Log::Error("Env Selection: the purchase of environment 1 could not be saved; nothing was bought");
    return;
  }
  ShowObject(BlackOut);
  if (eng::GameObject* badge = Badge(LockEnv1.get())) badge->SetActive(false);
  // Runs only after the commit: with 800 coins and a price of 300, 500 is stored and then shown.
  // After a refused write the label keeps its old text.
  totalCoinsCount = balance;
  ShowCoins(TotalCoins, totalCoinsCount);
}

void EnvSelection::Close() {
  ShowObject(BlackOut);
  gameObject().SetActive(false);
  ShowObject(busSelection);
}

void EnvSelection::reflect(eng::Registry& r) {
  using Self = EnvSelection;
  r.Component<Self>("EnvSelection")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(busSelection, LoadingSpin, BlackOut, totalCoinsCount, TotalCoins, LockEnv1)
      TRUCK_METHODS(SelectEnvNum, SelectEnv, PurchaseEnv1, Close);
}
TRUCK_REFLECT(EnvSelection);
