#pragma once
// A purchase flag of its own under "<prefix><id>"; takes no coins. Gates nothing in the garage.
#include <string>

#include "engine/core/GameObject.h"

class Lock : public eng::Behaviour {
 public:
  bool isLock = false;
  std::string prefix;
  int id = 0;

  void OnEnable() override;
  /// Records the purchase and clears the flag.
  void Purchased();

  static void reflect(eng::Registry& r);
};
