/*
 * Runs a row of colour buttons in which a click either paints the showroom vehicle or opens a
 * purchase question. ChangeVehicle keeps the clicked number in ColorNum and tests that button's
 * lock: an unlocked colour is painted at once, a locked one goes through PurchaseHandler to the
 * dialogue, and YesClicked then buys and paints with the same ColorNum. Update points the locks at
 * the vehicle on show every frame, so a purchase is recorded for that vehicle.
 */
#include "game/garage/ColourSelectionManager.h"

#include <array>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/garage/BusSelection.h"
#include "game/garage/ShopButtons.h"
#include "game/state/Keys.h"
#include "game/state/Labels.h"

namespace {
// Goes into the exceptions LockOf throws, so a badly set up button can be traced to this shop.
constexpr const char* kShop = "ColourSelectionManager";
// The paint colours, 0-255 per channel.
constexpr std::array<std::array<int, 3>, 10> kPaint{{
    {35, 91, 158}, {180, 132, 44}, {191, 55, 39}, {50, 150, 150}, {144, 149, 149},
    {176, 164, 58}, {126, 69, 135}, {148, 133, 85}, {38, 38, 38}, {31, 71, 29},
}};

BusSelection& Showroom(const eng::Ref<BusSelection>& s) {
  if (!s) throw std::logic_error("ColourSelectionManager: SelectedVehicle is not set");
  return *s;
}
}  // namespace

void ColourSelectionManager::Start() { totalCoins = eng::PlayerPrefs::GetInt(keys::TotalCoins); }

void ColourSelectionManager::Update() {
  // Taken first because ColorChecking reads SelectedJeep for its record keys. An unset
  // SelectedVehicle throws here on the first frame.
  SelectedJeep = Showroom(SelectedVehicle).vehicleIndex;
  ColorChecking();
}

// LockCheck finds records by button position, while Purchase writes them with the lock's own
// prefix and id. The two must agree in the scene, or a bought colour with a price is locked again
// on the next frame.
void ColourSelectionManager::ColorChecking() { shop::LockCheck(ColorButtons, SelectedJeep, keys::PaintPrefix, kShop); }

void ColourSelectionManager::ChangeVehicle(int num) {
  // Set before the lock test because YesClicked needs the number once the dialogue has been
  // answered.
  ColorNum = num;
  if (shop::LockOf(ColorButtons, num, kShop).islocked) {
    PurchaseHandler(num);
    return;
  }
  ColorAssignmentToSelectedVehicle(Showroom(SelectedVehicle).vehicleIndex);
}

void ColourSelectionManager::PurchaseHandler(int num) {
  totalCoins = eng::PlayerPrefs::GetInt(keys::TotalCoins);
  const int price = shop::LockOf(ColorButtons, num, kShop).price;
  // A balance equal to the price is enough: 500 coins buy a 500-coin colour and leave 0.
  if (totalCoins < price) {
    shop::Show(NotEnoughCoinsDialog, true);
    return;
  }
  SetLabel(DescText, shop::Question(price));
  shop::Show(AreYouSureDialog, true);
}

void ColourSelectionManager::YesClicked() {
  shop::Show(AreYouSureDialog, false);
  VehicleLockController& lock = shop::LockOf(ColorButtons, ColorNum, kShop);
  lock.Purchase();
  BusSelection& showroom = Showroom(SelectedVehicle);
  // Read back from the store, so the label shows the saved balance whether or not the purchase
  // went through.
  SetLabel(showroom.TotalCoins, std::to_string(eng::PlayerPrefs::GetInt(keys::TotalCoins)));
  // A purchase the store refused leaves the colour locked: it is not applied for nothing.
  if (lock.islocked) return;
  ColorAssignmentToSelectedVehicle(showroom.vehicleIndex);
}

void ColourSelectionManager::NoClicked() { shop::Show(AreYouSureDialog, false); }

void ColourSelectionManager::ColorAssignmentToSelectedVehicle(int n) {
  if (n < 0 || size_t(n) >= JeepColors.size())
    throw std::out_of_range("ColourSelectionManager: no paint materials for vehicle " + std::to_string(n));
  for (auto& m : JeepColors[size_t(n)].mat)
    if (m) ColourAssignment(ColorNum, *m);
}

void ColourSelectionManager::ColourAssignment(int Cnum, eng::Material& galvanized) {
  if (Cnum < 0 || Cnum >= int(kPaint.size())) return;
  const auto& c = kPaint[size_t(Cnum)];
  // Scales 0-255 to 0-1: row 0, {35, 91, 158}, becomes about (0.137, 0.357, 0.620) at full alpha.
  galvanized.color = eng::Color(float(c[0]) / 255.0f, float(c[1]) / 255.0f, float(c[2]) / 255.0f, 1.0f);
}

void ColourSelectionManager::reflect(eng::Registry& r) {
  using Self = ColourSelectionManager;
  // ColourAssignment takes two arguments and stays off the name-addressed methods.
  r.Component<Self>("ColourSelectionManager")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(ColorNum, ColorButtons, totalCoins, AreYouSureDialog, NotEnoughCoinsDialog, JeepColors,
                   SelectedVehicle, SelectedJeep, DescText)
      TRUCK_METHODS(ChangeVehicle, YesClicked, NoClicked, PurchaseHandler, ColorChecking,
                    ColorAssignmentToSelectedVehicle);
}
TRUCK_REFLECT(ColourSelectionManager);
