/*
 * Registers the button's references under their field names; ProductInfo writes to them, and this
 * component runs no logic itself.
 */
#include "game/framework/ProductUI.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void ProductUI::reflect(eng::Registry& r) {
  using Self = ProductUI;
  r.Component<Self>("ProductUI")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(PriceInCoins, PriceInDiamonds, Name, ConsumablePurchasedCount, NonConsumableLockedImage,
                   NonConsumablePurchasedImage);
}
TRUCK_REFLECT(ProductUI);
