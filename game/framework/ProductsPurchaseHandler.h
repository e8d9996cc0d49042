#pragma once
// The store's item list: store buttons buy by position; the gift card grants through it too.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/framework/ProductInfo.h"

class ProductsPurchaseHandler : public eng::Behaviour {
 public:
  std::vector<ProductInfo> Products;

  void Start() override;
  /// `ind` is a position in Products, not an id; outside the list nothing happens.
  void PurchaseProductWithCoinsWithProductId(int ind);
  void PurchaseProductWithDiamondsWithProductId(int ind);

  static void reflect(eng::Registry& r);
};
