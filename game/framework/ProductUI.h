#pragma once
// The labels and badges of one store item's button; the product list fills them.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class ProductUI : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> PriceInCoins;
  eng::Ref<eng::Text> PriceInDiamonds;
  eng::Ref<eng::Text> Name;
  eng::Ref<eng::Text> ConsumablePurchasedCount;
  eng::Ref<eng::GameObject> NonConsumableLockedImage;
  eng::Ref<eng::GameObject> NonConsumablePurchasedImage;

  static void reflect(eng::Registry& r);
};
