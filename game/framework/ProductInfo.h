#pragma once
// One store item bought with coins or diamonds: its prices, whether it can be bought again, and
// its owned count, saved under "Product<id>".
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "game/framework/ProductUI.h"

struct ProductInfo : eng::Record {
  int ProductId = 0;
  std::string ProductName;
  bool Consumeable = false;
  int PurchasedCount = 0;
  bool PurchaseWithCoins = false;
  bool PurchaseWithDiamonds = false;
  int PriceInCoins = 0;
  int PriceInDiamonds = 0;
  eng::Ref<ProductUI> Product;
  bool DoesContainsUI = false;

  /// Loads the owned count from the store and refreshes the labels.
  void Init();
  /// Each takes the price and raises the owned count in one store transaction: both or neither.
  bool TryPurchaseWithCoins();
  bool TryPurchaseWithDiamonds();
  bool CanPurchase();
  /// One more owned (a gift): raises the count and saves it.
  void UpdatePurchase();
  void RefreshUI();

  static void reflect(eng::Registry& r);

 private:
  bool Buy(std::string_view balanceKey, int price);
  void LogUpdated(const std::string& key);
};
