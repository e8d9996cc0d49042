#pragma once
// Shows the saved coin and diamond balances; re-read every frame so any change shows at once.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class CoinsDiamondsDisplayCount : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> CoinsCountDisplay;
  eng::Ref<eng::Text> DiamondsCountDisplay;

  void Update() override;
  static void reflect(eng::Registry& r);
};
