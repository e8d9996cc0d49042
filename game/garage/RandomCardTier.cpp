/*
 * Picks a kind of gift at random, then one entry from that kind's list, and grants it at once.
 * Draw chooses the entry or reports an empty list; the product goes through
 * ProductsPurchaseHandler, while coins and diamonds are added to the saved balances. The returned
 * text is empty when nothing was granted, and those exits come before anything is written.
 */
#include "game/garage/RandomCardTier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "game/framework/ProductsPurchaseHandler.h"
#include "game/state/Keys.h"

namespace {
constexpr const char* Congratulations = "Congratulations You Have Recieved ";

// The pointer refers into the tier's own list, so it holds only while that list is unchanged; null
// means the list was empty.
const int* Draw(const std::vector<int>& from, const char* what) {
  if (from.empty()) {
    eng::Log::Error(std::string("Random Card: this tier has no ") + what + " to give");
    return nullptr;
  }
  // Relies on Range leaving out its upper bound: three entries give positions 0 to 2.
  return &from[eng::Random::Range(0, int(from.size()))];
}
}  // namespace

void RandomCardTier::Init() {}

std::string RandomCardTier::GiveRandomGift() {
  std::string text;
  switch (eng::Random::Range(0, 3)) {
    case 0: {
      const int* pos = Draw(ProductIds, "products");
      if (!pos) return "";
      auto* list = eng::FindObjectOfType<ProductsPurchaseHandler>();
      if (!list || *pos < 0 || *pos >= int(list->Products.size())) {
        eng::Log::Error("Random Card: no store product at position " + std::to_string(*pos));
        return "";
      }
      // A reference, so UpdatePurchase acts on the product in the store's list and not on a copy.
      ProductInfo& product = list->Products[*pos];
      product.UpdatePurchase();
      text = Congratulations + product.ProductName;
      break;
    }
    case 1: {
      const int* coins = Draw(Coins, "coins");
      if (!coins) return "";
      // The amount is added to the balance as stored now: 200 saved coins and a draw of 50 leave
      // 250.
      eng::PlayerPrefs::SetInt(keys::TotalCoins, eng::PlayerPrefs::GetInt(keys::TotalCoins) + *coins);
      text = Congratulations + std::to_string(*coins) + " Coins";
      break;
    }
    default: {
      const int* diamonds = Draw(Diamonds, "diamonds");
      if (!diamonds) return "";
      eng::PlayerPrefs::SetInt(keys::TotalDiamonds, eng::PlayerPrefs::GetInt(keys::TotalDiamonds) + *diamonds);
      text = Congratulations + std::to_string(*diamonds) + " Diamonds";
      break;
    }
  }
  eng::Log::Info(text);
  return text;
}

void RandomCardTier::reflect(eng::Registry& r) {
  using Self = RandomCardTier;
  r.RecordType<Self>("RandomCardTier") TRUCK_FIELDS(ProductIds, Diamonds, Coins);
}
TRUCK_REFLECT(RandomCardTier);
