/*
 * Sells one store item against a saved coin or diamond balance. Both purchase methods check the
 * currency flag, the balance and the ownership rule, and then Buy commits the new balance and the
 * new count together. PurchasedCount is the in-memory copy of the saved count and the base for the
 * next one, so Init has to run before anything is bought or granted. RefreshUI redraws the labels
 * from that copy after each change.
 */
#include "game/framework/ProductInfo.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "game/framework/RatingSystem.h"
#include "game/state/Keys.h"

namespace {
void Hide(const eng::Ref<eng::GameObject>& o) {
  if (o) o->SetActive(false);
}
void HideLabel(const eng::Ref<eng::Text>& t) {
  if (t) t->gameObject().SetActive(false);
}
void Show(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t) t->text = s;
}
}  // namespace

void ProductInfo::Init() {
  eng::Log::Info("Counstructor");
  PurchasedCount = eng::PlayerPrefs::GetInt(keys::Product(ProductId));
  RefreshUI();
}

bool ProductInfo::CanPurchase() {
  // A consumable passes at any count; a non-consumable passes only while its count is 0.
  if (!Consumeable && PurchasedCount != 0) {
    eng::Log::Info("Non-Consumable Already Purchased, Cannot Purchase More");
    return false;
  }
  return true;
}

bool ProductInfo::TryPurchaseWithCoins() {
  const int coins = eng::PlayerPrefs::GetInt(keys::TotalCoins);
  eng::Log::Info("Trying To Purchase " + std::to_string(ProductId) + " Price  " + std::to_string(PriceInCoins) +
                 " Total Coins " + std::to_string(coins));
  if (!PurchaseWithCoins) {
    eng::Log::Info("Out 1");
    return false;
  }
  // A balance equal to the price is enough: 200 coins buy an item priced at 200 and leave 0.
  if (coins < PriceInCoins) {
    eng::Log::Info("Out 2");
    return false;
  }
  if (!CanPurchase()) {
    eng::Log::Info("Out 3");
    return false;
  }
  // A commit that fails ends here, so the rating event below counts only purchases that were
  // saved.
  if (!Buy(keys::TotalCoins, PriceInCoins)) return false;
  // The prompt is optional here: a scene without it still sells.
  if (RatingSystem::Instance) RatingSystem::Instance->EventDidOccur("AnyCoinPurchase");
  return true;
}

bool ProductInfo::TryPurchaseWithDiamonds() {
  eng::Log::Info("Trying To Purchase " + std::to_string(ProductId) + " Price  " + std::to_string(PriceInDiamonds));
  const int diamonds = eng::PlayerPrefs::GetInt(keys::TotalDiamonds);
  if (!PurchaseWithDiamonds) {
    eng::Log::Info("Out 1");
    return false;
  }
  if (diamonds < PriceInDiamonds) {
    eng::Log::Info("Out 2");
    return false;
  }
  if (!CanPurchase()) {
    eng::Log::Info("Out 3");
    return false;
  }
  return Buy(keys::TotalDiamonds, PriceInDiamonds);
}

// Leaves the affordability and ownership checks to its callers and subtracts without testing. With
// 500 coins, a price of 200 and 1 owned, it commits 300 coins and a count of 2.
bool ProductInfo::Buy(std::string_view balanceKey, int price) {
  const std::string key = keys::Product(ProductId);
  const int balance = eng::PlayerPrefs::GetInt(balanceKey) - price;
  const int count = PurchasedCount + 1;
  // Price and item land together: a crash or a refused write never takes one without the other.
  if (!eng::PlayerPrefs::Batch().SetInt(balanceKey, balance).SetInt(key, count).Commit()) {
    eng::Log::Error("Products: the purchase of " + key + " could not be saved; nothing was bought");
    return false;
  }
  // Raised only after the commit, so a refused write leaves the count and the labels as they were.
  PurchasedCount = count;
  RefreshUI();
  LogUpdated(key);
  return true;
}

// Takes no payment and does not ask CanPurchase, so even a non-consumable's count can pass 1; that
// is why ownership is tested as non-zero.
void ProductInfo::UpdatePurchase() {
  const std::string key = keys::Product(ProductId);
  ++PurchasedCount;
  RefreshUI();
  eng::PlayerPrefs::SetInt(key, PurchasedCount);
  LogUpdated(key);
}

void ProductInfo::LogUpdated(const std::string& key) {
  // Reads the count back from the preferences, so the log shows the stored value and not
  // PurchasedCount.
  eng::Log::Info("Updating Product " + key + " " + std::to_string(eng::PlayerPrefs::GetInt(key)));
}

void ProductInfo::RefreshUI() {
  // Items without a button skip the drawing, and buying works the same for them.
  if (!DoesContainsUI || !Product) return;
  ProductUI& ui = *Product;
  Show(ui.Name, ProductName);
  if (Consumeable) {
    Show(ui.ConsumablePurchasedCount, std::to_string(PurchasedCount));
    Hide(ui.NonConsumableLockedImage);
    Hide(ui.NonConsumablePurchasedImage);
  } else {
    HideLabel(ui.ConsumablePurchasedCount);
    if (PurchasedCount != 0) {
      Hide(ui.NonConsumableLockedImage);
      if (ui.NonConsumablePurchasedImage) ui.NonConsumablePurchasedImage->SetActive(true);
    } else {
      Hide(ui.NonConsumablePurchasedImage);
    }
  }
  if (PurchaseWithCoins)
    Show(ui.PriceInCoins, std::to_string(PriceInCoins));
  else
    HideLabel(ui.PriceInCoins);
  if (PurchaseWithDiamonds)
    Show(ui.PriceInDiamonds, std::to_string(PriceInDiamonds));
  else
    HideLabel(ui.PriceInDiamonds);
}

void ProductInfo::reflect(eng::Registry& r) {
  using Self = ProductInfo;
  r.RecordType<Self>("ProductInfo")
      TRUCK_FIELDS(ProductId, ProductName, Consumeable, PurchasedCount, PurchaseWithCoins, PurchaseWithDiamonds,
                   PriceInCoins, PriceInDiamonds, Product, DoesContainsUI);
}
TRUCK_REFLECT(ProductInfo);
