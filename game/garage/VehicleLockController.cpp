/*
 * Holds the lock of one item and carries out its sale. Start and Unlock only ever open the lock
 * from a saved record, and Purchase opens it after storing the new balance and the record. The
 * vehicle number in jeepNumer is part of the record's key, so it must be set before either is
 * called.
 */
#include "game/garage/VehicleLockController.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

// Built anew on each call, because the shops change jeepNumer as the player browses vehicles.
std::string VehicleLockController::PurchaseKey() const { return keys::PurchaseLock(jeepNumer, prefix, id); }

void VehicleLockController::Start() { Unlock(); }

void VehicleLockController::Unlock() {
  eng::Log::Info("Cheking lock unlock......");
  if (eng::PlayerPrefs::GetInt(PurchaseKey()) != 1) return;
  islocked = false;
  if (LockIcon) LockIcon->SetActive(false);
}

void VehicleLockController::Purchase() {
  const std::string key = PurchaseKey();
  // The price is taken off without a comparison here; the shops compare coins and price before
  // they open the dialogue.
  const int balance = eng::PlayerPrefs::GetInt(keys::TotalCoins) - price;
  // Coins and record land together: a crash or a refused write never takes coins for nothing.
  if (!eng::PlayerPrefs::Batch().SetInt(keys::TotalCoins, balance).SetInt(key, 1).Commit()) {
    eng::Log::Error("Vehicle Lock Controller: the purchase of " + key + " could not be saved; nothing was bought");
    return;
  }
  totalCoins = balance;
  eng::Log::Info("Vehicle Lock Controller ... " + key);
  // Reached only after a successful commit. Callers read islocked after Purchase to learn whether
  // the item was bought.
  islocked = false;
  if (LockIcon) LockIcon->SetActive(false);
}

void VehicleLockController::reflect(eng::Registry& r) {
  using Self = VehicleLockController;
  r.Component<Self>("VehicleLockController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(price, islocked, totalCoins, prefix, id, jeepNumer, LockIcon, ItemPriceText)
      TRUCK_METHODS(Unlock, Purchase);
}
TRUCK_REFLECT(VehicleLockController);
