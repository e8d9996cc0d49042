// Buys until the coins run out, through the game's own purchase code: environment 1 once
// (500 coins), then item 7 for 10 coins and item 8 for 1 diamond, alternately. Writes one byte to
// stdout when the store is open, so the killer knows purchases are under way.
//   purchase_buyer DATA_DIR CONTENT_DIR
#include <unistd.h>

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/ProductInfo.h"
#include "game/garage/EnvSelection.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: purchase_buyer DATA_DIR CONTENT_DIR\n");
    return 2;
  }
  eng::Engine engine(eng::EngineConfig{.dataDir = argv[1], .contentDir = argv[2], .seed = 1, .seeded = true});
  engine.SetSceneSource(std::make_unique<eng::JsonSceneSource>(argv[2]));

  auto& envButton = eng::GameObject::Create("Env1");
  eng::GameObject::Create("LockBadge", &envButton.transform());
  auto& env = eng::GameObject::Create("EnvSelection").AddComponent<EnvSelection>();
  env.LockEnv1 = &envButton;

  ProductInfo coinItem;
  coinItem.ProductId = 7;
  coinItem.Consumeable = true;
  coinItem.PurchaseWithCoins = true;
  coinItem.PriceInCoins = 10;
  ProductInfo diamondItem;
  diamondItem.ProductId = 8;
  diamondItem.Consumeable = true;
  diamondItem.PurchaseWithDiamonds = true;
  diamondItem.PriceInDiamonds = 1;
  coinItem.Init();
  diamondItem.Init();

  if (write(STDOUT_FILENO, "r", 1) != 1) return 3;
  for (long i = 0;; ++i) {
    if (eng::PlayerPrefs::GetInt("LockEnv1") == 0)
      env.PurchaseEnv1(500);
    else if (i % 2 == 0 ? !coinItem.TryPurchaseWithCoins() : !diamondItem.TryPurchaseWithDiamonds())
      return 0;
  }
}
