/*
 * Writes the two stored balances into their labels on each Update, keeping no copy that could fall
 * out of step. An unset label is skipped and does not affect the other one.
 */
#include "game/garage/CoinsDiamondsDisplayCount.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

void CoinsDiamondsDisplayCount::Update() {
  if (CoinsCountDisplay) CoinsCountDisplay->text = std::to_string(eng::PlayerPrefs::GetInt(keys::TotalCoins));
  if (DiamondsCountDisplay) DiamondsCountDisplay->text = std::to_string(eng::PlayerPrefs::GetInt(keys::TotalDiamonds));
}

void CoinsDiamondsDisplayCount::reflect(eng::Registry& r) {
  using Self = CoinsDiamondsDisplayCount;
  r.Component<Self>("CoinsDiamondsDisplayCount").Base<eng::Behaviour>() TRUCK_FIELDS(CoinsCountDisplay, DiamondsCountDisplay);
}
TRUCK_REFLECT(CoinsDiamondsDisplayCount);
