#pragma once
// One reward tier of the gift card: the store items, diamond amounts and coin amounts it can give.
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"

struct RandomCardTier : eng::Record {
  std::vector<int> ProductIds;  // positions in the store's product list
  std::vector<int> Diamonds;
  std::vector<int> Coins;

  /// Draws a kind (product, coins, diamonds; one third each), grants one entry of it and returns
  /// the gift's text. An empty array or a position outside the product list gives nothing and "".
  std::string GiveRandomGift();
  void Init();

  static void reflect(eng::Registry& r);
};
