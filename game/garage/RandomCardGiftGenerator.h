#pragma once
// The gift card screen: a card button grants one random gift from a reward tier, shows its text,
// hides the cards and shows the done button, whose message goes back to the screen's owner.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/garage/RandomCardTier.h"

class RandomCardGiftGenerator : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> CardResultShowText;
  std::vector<eng::Ref<eng::GameObject>> Buttons;
  bool HideButtonsOnGiftGive = true;
  std::vector<RandomCardTier> Tiers;
  eng::Ref<eng::GameObject> GiftMessageReceiver;
  std::string Message;
  eng::Ref<eng::GameObject> DoneButton;

  void Start() override;
  /// The tier of "SelectedLevel" among "TotalLevels" levels; a level outside them gives nothing.
  void GiveRandomGiftWithSelectedLevel();
  /// A tier outside Tiers gives nothing.
  void GiveRandomGiftFromTier(int t);
  void GiftMessage();
  int GetTotalTiersCount();

  static void reflect(eng::Registry& r);
};
