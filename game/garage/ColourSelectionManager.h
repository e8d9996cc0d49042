#pragma once
// The paint shop: ten paint buttons, each bought per vehicle with coins. Paint is written into the
// vehicle's shared materials, which the gameplay scene's vehicle renders with too, so the vehicle
// drives in it until the game closes; nothing is saved but the purchase records.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/garage/JeepMaterials.h"

class BusSelection;

class ColourSelectionManager : public eng::Behaviour {
 public:
  int ColorNum = 0;
  std::vector<eng::Ref<eng::GameObject>> ColorButtons;
  int totalCoins = 0;
  eng::Ref<eng::GameObject> AreYouSureDialog;
  eng::Ref<eng::GameObject> NotEnoughCoinsDialog;
  std::vector<JeepMaterials> JeepColors;
  eng::Ref<BusSelection> SelectedVehicle;
  int SelectedJeep = 0;
  eng::Ref<eng::Text> DescText;

  void Start() override;
  void Update() override;

  /// Chooses colour `num` (the name is the shop's button binding; it changes the colour).
  void ChangeVehicle(int num);
  void YesClicked();
  void NoClicked();
  void PurchaseHandler(int num);
  void ColorChecking();
  void ColorAssignmentToSelectedVehicle(int n);
  /// Sets `galvanized`'s main colour to row `Cnum` of the table; other numbers change nothing.
  void ColourAssignment(int Cnum, eng::Material& galvanized);

  static void reflect(eng::Registry& r);
};
