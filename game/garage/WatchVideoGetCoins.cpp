/*
 * Passes the button's press, which arrives by method name through the reflected table, on to the
 * static ad initializer and keeps no state.
 */
#include "game/garage/WatchVideoGetCoins.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/ads/AdInitializer.h"

void WatchVideoGetCoins::WatchVideoAndGetCoins() { AdInitializer::ShowVideoAdIncentivizedGetCoins(); }

void WatchVideoGetCoins::reflect(eng::Registry& r) {
  using Self = WatchVideoGetCoins;
  r.Component<Self>("WatchVideoGetCoins").Base<eng::Behaviour>() TRUCK_METHODS(WatchVideoAndGetCoins);
}
TRUCK_REFLECT(WatchVideoGetCoins);
