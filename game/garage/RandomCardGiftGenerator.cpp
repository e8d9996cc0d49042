/*
 * Turns a card press into a gift and updates the screen around it. GiveRandomGiftWithSelectedLevel
 * works out a tier from the saved level and passes it to GiveRandomGiftFromTier, which can also be
 * called directly; the tier grants the gift and hands back its text. GiftMessage is a separate
 * step that sends Message to the receiver.
 */
#include "game/garage/RandomCardGiftGenerator.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

void RandomCardGiftGenerator::Start() {
  if (DoneButton) DoneButton->SetActive(false);
  // A text found by this name replaces the one set in the scene; if none is found, the scene's own
  // stays.
  if (eng::GameObject* result = eng::GameObject::Find("RandomCardResult"))
    if (auto* label = result->GetComponent<eng::Text>()) CardResultShowText = label;
}

void RandomCardGiftGenerator::GiveRandomGiftWithSelectedLevel() {
  const int level = eng::PlayerPrefs::GetInt(keys::SelectedLevel);
  const int total = eng::PlayerPrefs::GetInt(keys::TotalLevels);
  eng::Log::Info("Selected Tier is " + std::to_string(level) + "  Tier " + std::to_string(total));
  // The levels spread evenly over the tiers, in single precision as the level screens count them.
  if (total <= 0 || level < 0 || level >= total) {
    eng::Log::Error("Random Card: level " + std::to_string(level) + " is not one of " + std::to_string(total) +
                    " levels; no gift");
    return;
  }
  // Level 7 of 20 with 4 tiers gives 7 / 20 * 4 = 1.4, cut to tier 1; level 19 gives 3.8, so tier
  // 3. With no tiers the result is 0, which GiveRandomGiftFromTier rejects.
  const float tier = float(level) / float(total) * float(Tiers.size());
  GiveRandomGiftFromTier(int(tier));
}

void RandomCardGiftGenerator::GiveRandomGiftFromTier(int t) {
  eng::Log::Info("Tier " + std::to_string(t));
  if (t < 0 || t >= int(Tiers.size())) {
    eng::Log::Error("Random Card: there is no tier " + std::to_string(t) + "; no gift");
    return;
  }
  const std::string text = Tiers[t].GiveRandomGift();
  // A draw that gave nothing returns an empty text and still passes through here: the label is
  // cleared and the done button appears.
  if (CardResultShowText) CardResultShowText->text = text;
  if (HideButtonsOnGiftGive)
    for (auto& b : Buttons)
      if (b) b->SetActive(false);
  eng::Log::Info("Gift Message 1");
  if (DoneButton) DoneButton->SetActive(true);
}

void RandomCardGiftGenerator::GiftMessage() {
  eng::Log::Info("Gift Message 2");
  if (GiftMessageReceiver) GiftMessageReceiver->SendMessage(Message);
}

int RandomCardGiftGenerator::GetTotalTiersCount() { return int(Tiers.size()); }

void RandomCardGiftGenerator::reflect(eng::Registry& r) {
  using Self = RandomCardGiftGenerator;
  r.Component<Self>("RandomCardGiftGenerator")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(CardResultShowText, Buttons, HideButtonsOnGiftGive, Tiers, GiftMessageReceiver, Message, DoneButton)
      TRUCK_METHODS(GiveRandomGiftWithSelectedLevel, GiveRandomGiftFromTier, GiftMessage, GetTotalTiersCount);
}
TRUCK_REFLECT(RandomCardGiftGenerator);
