#pragma once
// The lock of anything bought with coins (a vehicle, a paint colour, a wheel set, an accessory):
// its price, its locked flag and its purchase record, "<jeepNumer><prefix><id>" = 1 once bought.
#include <string>

#include "engine/core/GameObject.h"

class VehicleLockController : public eng::Behaviour {
 public:
  int price = 0;
  bool islocked = false;
  int totalCoins = 0;  // the balance this lock last wrote
  std::string prefix;
  int id = 0;
  int jeepNumer = 0;
  eng::Ref<eng::GameObject> LockIcon;
  eng::Ref<eng::GameObject> ItemPriceText;

  void Start() override;
  /// Clears the lock when the purchase record says bought; never locks.
  void Unlock();
  /// Takes the price off the saved balance and records the purchase, as one store transaction:
  /// when the store refuses it, the balance, the record and the lock all stay as they were.
  /// The balance is not checked here: every caller compares it with the price first.
  void Purchase();

  /// The purchase record's key.
  std::string PurchaseKey() const;

  static void reflect(eng::Registry& r);
};
