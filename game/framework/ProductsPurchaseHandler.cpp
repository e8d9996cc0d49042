/*
 * Loads the saved count of each item at Start, then passes a button's list position on to that
 * item's purchase and drops the result.
 */
#include "game/framework/ProductsPurchaseHandler.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void ProductsPurchaseHandler::Start() {
  for (auto& p : Products) p.Init();
}

void ProductsPurchaseHandler::PurchaseProductWithCoinsWithProductId(int ind) {
  // The size is cast so that the comparison stays signed: with 3 items, 0 to 2 pass, while -1 and
  // 3 are ignored.
  if (ind >= 0 && ind < int(Products.size())) Products[ind].TryPurchaseWithCoins();
}

void ProductsPurchaseHandler::PurchaseProductWithDiamondsWithProductId(int ind) {
  if (ind >= 0 && ind < int(Products.size())) Products[ind].TryPurchaseWithDiamonds();
}

void ProductsPurchaseHandler::reflect(eng::Registry& r) {
  using Self = ProductsPurchaseHandler;
  r.Component<Self>("ProductsPurchaseHandler")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(Products)
      TRUCK_METHODS(PurchaseProductWithCoinsWithProductId, PurchaseProductWithDiamondsWithProductId);
}
TRUCK_REFLECT(ProductsPurchaseHandler);
