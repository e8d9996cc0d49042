#pragma once
// Five topic help panels, all hidden on arrival; each closes with its own button. Bindings and
// triggers in the scene show them.
#include "engine/core/GameObject.h"

class HelpController : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> RaceHelp;
  eng::Ref<eng::GameObject> ExcavatorModeSwitchHelp;
  eng::Ref<eng::GameObject> ExGearBoxHelp;
  eng::Ref<eng::GameObject> TruckGearBoxHelp;
  eng::Ref<eng::GameObject> AboutDirtHelp;

  void Start() override;
  void RaceButton();
  void ExcavatorModeSwitchButton();
  void ExGearBoxButton();
  void TruckGearBoxButton();
  void AboutDirtButton();

  static void reflect(eng::Registry& r);
};
