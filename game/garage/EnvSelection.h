#pragma once
// The environment panel: environment buttons (environment 1 locked until bought with coins); an
// unlocked one starts the drive through the loading panel; Close goes back to the showroom.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class EnvSelection : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> busSelection;
  eng::Ref<eng::GameObject> LoadingSpin;
  eng::Ref<eng::GameObject> BlackOut;

 private:
  int totalCoinsCount = 0;  // the balance as last read

 public:
  eng::Ref<eng::Text> TotalCoins;
  eng::Ref<eng::GameObject> LockEnv1;  // environment 1's button; child 0 is its lock badge

  void Start() override;
  void SelectEnvNum(int envNum);
  /// Starts the drive unless `env`'s lock badge (its first child) is shown.
  void SelectEnv(eng::GameObject* env);
  /// Takes `price` coins and unlocks environment 1, in one store transaction; too few coins: nothing.
  void PurchaseEnv1(int price);
  void Close();

  static void reflect(eng::Registry& r);
};
