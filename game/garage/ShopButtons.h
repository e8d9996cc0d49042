#pragma once
// What the paint, wheel and accessory shops share: the lock check of a row of item buttons (each
// with a VehicleLockController whose record is "<vehicle><prefix><position>") and the question the
// confirmation dialogue asks.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/garage/VehicleLockController.h"
#include "game/state/Keys.h"

namespace shop {

/// The lock of item button `i`; a button without one is a scene error.
inline VehicleLockController& LockOf(const std::vector<eng::Ref<eng::GameObject>>& buttons, int i,
                                     std::string_view shop) {
  if (i < 0 || size_t(i) >= buttons.size() || !buttons[size_t(i)])
    throw std::out_of_range(std::string(shop) + ": no item button " + std::to_string(i) + " of " +
                            std::to_string(buttons.size()));
  auto* lock = buttons[size_t(i)]->GetComponent<VehicleLockController>();
  if (!lock) throw std::logic_error(std::string(shop) + ": item button " + std::to_string(i) + " has no VehicleLockController");
  return *lock;
}

inline void Show(const eng::Ref<eng::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

/// Points every button's lock at `vehicle` and redraws it from the purchase records: bought items
/// lose lock and price tag; unbought items with a price show both; free unbought items keep the
/// lock state the scene gave them.
inline void LockCheck(const std::vector<eng::Ref<eng::GameObject>>& buttons, int vehicle, std::string_view prefix,
                      std::string_view shop) {
  for (size_t i = 0; i < buttons.size(); ++i) LockOf(buttons, int(i), shop).jeepNumer = vehicle;
  for (size_t i = 0; i < buttons.size(); ++i) {
    VehicleLockController& lock = LockOf(buttons, int(i), shop);
    if (eng::PlayerPrefs::GetInt(keys::PurchaseLock(vehicle, prefix, int(i))) == 1) {
      Show(lock.LockIcon, false);
      Show(lock.ItemPriceText, false);
      lock.islocked = false;
    } else if (lock.price > 0) {
      Show(lock.LockIcon, true);
      lock.islocked = true;
      Show(lock.ItemPriceText, true);
    }
  }
}

/// The confirmation dialogue's text for a price: 你确定要买这个用500?
inline std::string Question(int price) { return "你确定要买这个用" + std::to_string(price) + "?"; }

}  // namespace shop
