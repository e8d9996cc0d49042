// The showroom's paint, wheel and accessory shops on the shipped panels: what each press shows,
// what it saves, what it costs, and what a refused or unaffordable purchase leaves alone.
#include <sqlite3.h>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Toggle.h"
#include "game/garage/BusSelection.h"
#include "game/garage/ColourSelectionManager.h"
#include "game/garage/VehicleLockController.h"
#include "game/garage/WheelSelectionManager.h"
#include "tests/game/frontend/PanelScene.h"

using namespace paneltest;

namespace {

// Paths name objects in the shipped Menu scene, so renaming or moving one there breaks the tests
// that look it up. The shops and the confirmation dialogs are siblings under the panel, which is
// why a dialog's path starts at kPanel and not at its shop.
const std::string kPanel = "/Canvas/Showroom";
const std::string kPaint = kPanel + "/PaintShop";
const std::string kWheels = kPanel + "/WheelShop";
const std::string kExtras = kPanel + "/ExtrasShop";
const std::string kNoCoins = kPanel + "/NotEnoughCoinsDialog";
// Model(1) gives "/ShowroomStage/Vehicles/Vehicle1/Turntable/Model".
std::string Model(int v) { return "/ShowroomStage/Vehicles/Vehicle" + std::to_string(v) + "/Turntable/Model"; }
// The path ends in a second "Model" object below the named wheel. That inner object holds the
// wheel's own Tyre and Rim, and a fitted set is looked for among its direct children.
std::string Wheel(int v, const char* w) { return Model(v) + "/Wheels/" + w + "/Model"; }
const char* kWheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
// The order matters: entry k is the accessory sold by the shop's item Extra k, so AccessoriesShown
// and Toggles can be compared with the same pattern.
const char* kAccessories[] = {"RoofLights", "RoofRack", "BullBar", "Exhausts"};

// Takes the 0 to 255 channel values of the colour table and scales them to 0 to 1 with full alpha,
// so Rgb(180, 132, 44) has a red of 180 / 255, about 0.706.
eng::Color Rgb(int r, int g, int b) { return eng::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// Drives the shops through taps on the real scene and reads results back from three places: the
// objects on show, the saved preferences and the log. The read helpers look their objects up by
// path at each call, so they report the state at that moment.
class Shops : public PanelScene {
 public:
  // Preferences go in together with the scene load, before the panel wakes, so the showroom starts
  // from them. With no argument the store is left as it stands, which the restart test depends on.
  // No shop is open afterwards; each has its own button.
  void OpenShowroom(const Prefs& prefs = {}) {
    Open("Menu", prefs);
    At(kPanel).SetActive(true);
    Frame();
  }
  // The frame after the tap lets per-frame refreshes run before anything is checked. A failed
  // ASSERT here leaves this helper alone, not the calling test, so the test goes on and may report
  // further failures that follow from the first.
  void Press(const std::string& path) {
    ASSERT_TRUE(Tap(path)) << path;
    Frame();
  }
  // The cabin's material stands for the whole body's paint.
  static eng::Color Body(int v) {
    return At(Model(v) + "/Body/Shell/Cabin").GetComponent<eng::MeshRenderer>()->sharedMaterial()->color;
  }
  /// The wheel set fitted under a wheel ("" when none), and whether the wheel's own meshes draw.
  static std::string FittedSet(int v, const char* w) {
    // Names are joined, not just the first one returned. If an old set were left beside a new one
    // the result would be "WheelSet0(Clone)WheelSet1(Clone)", so comparing with a single name also
    // proves there is one set and no more.
    std::string found;
    for (eng::Transform* c : At(Wheel(v, w)).transform().children())
      if (c->gameObject().name.rfind("WheelSet", 0) == 0) found += c->gameObject().name;
    return found;
  }
  // True needs both renderers enabled, so a false result means that at least one of tyre and rim
  // is hidden. It looks at the renderers' enabled flags and not at whether the objects are active.
  static bool OwnMeshesDraw(int v, const char* w) {
    return At(Wheel(v, w) + "/Tyre").GetComponent<eng::MeshRenderer>()->enabled() &&
           At(Wheel(v, w) + "/Rim").GetComponent<eng::MeshRenderer>()->enabled();
  }
  // Entry k belongs to WheelSet k. Comparing the whole vector proves that the right mark is on and
  // that the other three are off.
  static std::vector<bool> Marks() {
    std::vector<bool> out;
    for (int k = 0; k < 4; ++k) out.push_back(Shown(kWheels + "/Items/Wheels" + std::to_string(k) + "/Chosen"));
    return out;
  }
  static std::vector<bool> Toggles() {
    std::vector<bool> out;
    for (int k = 0; k < 4; ++k) out.push_back(Comp<eng::Toggle>(kExtras + "/Items/Extra" + std::to_string(k)).isOn());
    return out;
  }
  static std::vector<bool> AccessoriesShown(int v) {
    std::vector<bool> out;
    for (const char* a : kAccessories) out.push_back(Shown(Model(v) + "/Dressing/Accessories/" + a));
    return out;
  }
  /// Makes the store refuse writing `key` from now on, as a full disk or another writer would.
  void Refuse(const std::string& key) {
    // A second connection to the store's own file adds the trigger. It becomes part of the
    // database, so it keeps working after this connection closes. RAISE(ABORT) makes the insert of
    // this key fail while other keys can still be written, and that is what shows whether coins
    // and purchase record are saved together. The key is part of the trigger's name so that one
    // test can refuse several keys.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    const std::string sql = "CREATE TRIGGER \"refuse " + key + "\" BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
                            "' BEGIN SELECT RAISE(ABORT, 'disk says no'); END";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
};

// ---- paint ----

TEST_F(Shops, AFreeColourPaintsTheVehicleAtOnceWithoutAnyDialog) {
  // The log position is taken before the scene loads, so an error logged while loading or opening
  // fails the test too, not just one caused by the press.
  const int64_t mark = eng::Log::Next();
  OpenShowroom();
  Press(kPanel + "/PaintButton");
  ASSERT_TRUE(Shown(kPaint));
  Press(kPaint + "/Items/Colour1");
  for (auto& e : Errors(mark)) ADD_FAILURE() << e;
  EXPECT_EQ(Body(0), Rgb(180, 132, 44));
  EXPECT_FALSE(Shown(kPanel + "/PaintDialog"));
  EXPECT_FALSE(Shown(kNoCoins));
  EXPECT_FALSE(HasPref("0JeepColor1")) << "a free colour is not bought";
}

TEST_F(Shops, BuyingAColourWithExactlyItsPriceTakesEveryCoinAndPaintsOnlyThatVehicle) {
  // The number in front of a key is the vehicle: "1Vehicle0" set to 1 marks vehicle 1 as bought,
  // and "0JeepColor2" below is colour 2 on vehicle 0. The 200 coins equal the price, which tests
  // the boundary and leaves 200 - 200 = 0 for the second half.
  OpenShowroom({{"TotalCoins", 200}, {"1Vehicle0", 1}});
  // Kept from before the purchase and compared twice: after vehicle 0 is painted, and after the
  // refused press on vehicle 1 itself.
  const eng::Color vehicle1 = Body(1);
  Press(kPanel + "/PaintButton");
  EXPECT_TRUE(Shown(kPaint + "/Items/Colour2/LockIcon"));
  EXPECT_TRUE(Shown(kPaint + "/Items/Colour2/Price"));
  Press(kPaint + "/Items/Colour2");
  ASSERT_TRUE(Shown(kPanel + "/PaintDialog"));
  // The price is written into the sentence, so this also checks that the dialog was filled in for
  // colour 2.
  EXPECT_EQ(Label(kPanel + "/PaintDialog/Window/Message"), "你确定要买这个用200?");
  EXPECT_NE(Body(0), Rgb(191, 55, 39)) << "nothing is painted before yes";
  Press(kPanel + "/PaintDialog/Window/Buttons/YesButton");
  EXPECT_FALSE(Shown(kPanel + "/PaintDialog"));
  EXPECT_EQ(Pref("TotalCoins"), 0);
  EXPECT_EQ(Pref("0JeepColor2"), 1);
  EXPECT_EQ(Label(kPanel + "/CoinBox/Coins"), "0");
  EXPECT_EQ(Body(0), Rgb(191, 55, 39));
  EXPECT_FALSE(Shown(kPaint + "/Items/Colour2/LockIcon"));
  EXPECT_EQ(Body(1), vehicle1);

  // The same colour on the next vehicle is still for sale.
  Press(kPanel + "/NextVehicle");
  // The shop has to be opened again because stepping to another vehicle closes it.
  Press(kPanel + "/PaintButton");
  EXPECT_TRUE(Shown(kPaint + "/Items/Colour2/LockIcon"));
  EXPECT_TRUE(Comp<VehicleLockController>(kPaint + "/Items/Colour2").islocked);
  // With no coins left, the press can lead only to the not-enough dialog if the colour counts as
  // unbought here. Had vehicle 0's purchase carried over, the colour would have gone on without
  // one.
  Press(kPaint + "/Items/Colour2");
  EXPECT_TRUE(Shown(kNoCoins));
  EXPECT_EQ(Body(1), vehicle1);
}

TEST_F(Shops, TooFewCoinsForAColourShowsTheNotEnoughDialogAndChangesNothing) {
  // One coin below the price of 200, the other side of the boundary from the test above.
  OpenShowroom({{"TotalCoins", 199}});
  const eng::Color before = Body(0);
  Press(kPanel + "/PaintButton");
  Press(kPaint + "/Items/Colour2");
  EXPECT_TRUE(Shown(kNoCoins));
  EXPECT_FALSE(Shown(kPanel + "/PaintDialog"));
  EXPECT_EQ(Body(0), before);
  EXPECT_EQ(Pref("TotalCoins"), 199);
  Press(kNoCoins + "/Window/Buttons/OkButton");
  EXPECT_FALSE(Shown(kNoCoins));
}

TEST_F(Shops, ColourNumbersPickTheirTableRowAndOthersLeaveTheMaterialAlone) {
  OpenShowroom();
  auto& paint = Comp<ColourSelectionManager>(kPaint);
  // Rows 0 and 9 are the two ends of the table, the others samples from between. A fresh material
  // for each row keeps one row's colour from passing for the next.
  const struct {
    int n;
    eng::Color expected;
  } rows[] = {{0, Rgb(35, 91, 158)}, {3, Rgb(50, 150, 150)}, {8, Rgb(38, 38, 38)}, {9, Rgb(31, 71, 29)}};
  for (const auto& row : rows) {
    eng::Material m;
    paint.ColourAssignment(row.n, m);
    EXPECT_EQ(m.color, row.expected) << row.n;
  }
  // The nearest numbers outside 0 to 9 on either side. The material starts with a colour that no
  // tested row has, partly transparent as well, so a fallback to black, white or a table row would
  // be noticed.
  for (int n : {-1, 10}) {
    eng::Material m;
    m.color = eng::Color(0.1f, 0.2f, 0.3f, 0.4f);
    paint.ColourAssignment(n, m);
    EXPECT_EQ(m.color, eng::Color(0.1f, 0.2f, 0.3f, 0.4f)) << n;
  }
}

// ---- wheels ----

TEST_F(Shops, TheWheelShopFitsTheSavedSetUnderEveryWheelInPlaceOfItsOwnMeshes) {
  const int64_t mark = eng::Log::Next();
  OpenShowroom();
  for (const char* w : kWheelNames) EXPECT_EQ(FittedSet(0, w), "") << "opening the showroom alone dresses nothing";
  Press(kPanel + "/WheelsButton");
  for (auto& e : Errors(mark)) ADD_FAILURE() << e;
  ASSERT_TRUE(Shown(kWheels));
  // Opening the wheel shop swaps cameras: the vehicle's own wheel camera comes on and the showroom
  // camera goes off.
  EXPECT_TRUE(Shown("/ShowroomStage/Vehicles/Vehicle0/WheelCamera"));
  EXPECT_FALSE(Shown("/ShowroomStage/ShowroomCamera"));
  for (const char* w : kWheelNames) {
    EXPECT_EQ(FittedSet(0, w), "WheelSet0(Clone)") << w;
    EXPECT_FALSE(OwnMeshesDraw(0, w)) << w;
    EXPECT_TRUE(Shown(Wheel(0, w) + "/WheelSet0(Clone)/Tyre")) << w;
  }
  EXPECT_EQ(At(Wheel(0, "WheelFR") + "/WheelSet0(Clone)").transform().GetLocalEulerAngles(), eng::Vec3(0))
      << "the showroom does not turn its right-hand tyres";
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(Pref("0WheelNum"), 0);
  // The value 0 by itself need not prove that anything was written; the key's presence does.
  EXPECT_TRUE(HasPref("0WheelNum")) << "every dressing saves the set";
}

TEST_F(Shops, BuyingAWheelSetFitsItAtOnceAndAFreeSetGoesBackOnWithoutADialog) {
  // Set 1 costs 400, so 450 - 400 = 50 must be left.
  OpenShowroom({{"TotalCoins", 450}});
  Press(kPanel + "/WheelsButton");
  Press(kWheels + "/Items/Wheels1");
  ASSERT_TRUE(Shown(kPanel + "/WheelDialog"));
  EXPECT_EQ(Label(kPanel + "/WheelDialog/Window/Message"), "你确定要买这个用400?");
  // Taken after the dialog has opened, so the count covers the yes press alone. Exactly one line
  // means the choice was applied once and not repeated by a second handler.
  const int64_t mark = eng::Log::Next();
  Press(kPanel + "/WheelDialog/Window/Buttons/YesButton");
  EXPECT_EQ(CountLines(mark, "SelectedIndex1"), 1);
  EXPECT_EQ(Pref("TotalCoins"), 50);
  EXPECT_EQ(Pref("0JeepWheel1"), 1);
  EXPECT_EQ(Pref("0WheelNum"), 1);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false}));
  for (const char* w : kWheelNames) EXPECT_EQ(FittedSet(0, w), "WheelSet1(Clone)") << w;
  EXPECT_FALSE(Shown(kWheels + "/Items/Wheels1/LockIcon"));

  Press(kWheels + "/Items/Wheels0");
  EXPECT_FALSE(Shown(kPanel + "/WheelDialog"));
  EXPECT_EQ(Pref("0WheelNum"), 0);
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false}));
  for (const char* w : kWheelNames) EXPECT_EQ(FittedSet(0, w), "WheelSet0(Clone)") << w;
}

TEST_F(Shops, RefusingOrFailingAWheelPurchaseLeavesTheVehicleInTheSetItWore) {
  // Enough for set 3, so both attempts get as far as the confirmation. The first ends with no; the
  // second says yes but cannot be saved.
  OpenShowroom({{"TotalCoins", 1000}});
  Press(kPanel + "/WheelsButton");
  Press(kWheels + "/Items/Wheels3");
  Press(kPanel + "/WheelDialog/Window/Buttons/NoButton");
  EXPECT_FALSE(Shown(kPanel + "/WheelDialog"));
  EXPECT_EQ(Pref("0WheelNum"), 0);
  EXPECT_EQ(Pref("TotalCoins"), 1000);
  for (const char* w : kWheelNames) EXPECT_EQ(FittedSet(0, w), "WheelSet0(Clone)") << w;

  // The store refuses the purchase record: no coins go, and the unpaid set is neither saved nor fitted.
  Refuse("0JeepWheel3");
  Press(kWheels + "/Items/Wheels3");
  Press(kPanel + "/WheelDialog/Window/Buttons/YesButton");
  EXPECT_EQ(Pref("TotalCoins"), 1000);
  EXPECT_FALSE(HasPref("0JeepWheel3"));
  EXPECT_EQ(Pref("0WheelNum"), 0);
  for (const char* w : kWheelNames) EXPECT_EQ(FittedSet(0, w), "WheelSet0(Clone)") << w;
}

TEST_F(Shops, ChangingVehicleRestoresTheOldWheelsAndDressesTheNewVehicleInItsOwnSet) {
  // Vehicle 1 starts bought, owning set 2 and wearing it. Vehicle 0 has nothing saved and so wears
  // set 0, which makes the two sets easy to tell apart after the step.
  OpenShowroom({{"1Vehicle0", 1}, {"1JeepWheel2", 1}, {"1WheelNum", 2}});
  Press(kPanel + "/WheelsButton");
  Press(kPanel + "/NextVehicle");
  Frame();  // the old copies are destroyed at the end of a frame
  for (const char* w : kWheelNames) {
    EXPECT_EQ(FittedSet(0, w), "") << w;
    EXPECT_TRUE(OwnMeshesDraw(0, w)) << w;
    EXPECT_EQ(FittedSet(1, w), "WheelSet2(Clone)") << w;
    EXPECT_FALSE(OwnMeshesDraw(1, w)) << w;
  }
  // The wheel shop's manager has to follow the vehicle on show even though the same press closes
  // its panel.
  EXPECT_EQ(Comp<WheelSelectionManager>(kWheels).VehicleIndex, 1);
  EXPECT_FALSE(Shown(kWheels)) << "the arrows close the shops";
  EXPECT_FALSE(Shown("/ShowroomStage/Vehicles/Vehicle1/WheelCamera"));
  EXPECT_EQ(Pref("1WheelNum"), 2);
}

// ---- accessories ----

TEST_F(Shops, EveryVehicleStartsWithAccessoryZeroAndItsToggleOn) {
  OpenShowroom();
  // Checked before the accessory shop is opened: the vehicle is dressed by the showroom itself,
  // and opening the shop must not change that.
  EXPECT_EQ(AccessoriesShown(0), (std::vector<bool>{true, false, false, false}));
  Press(kPanel + "/ExtrasButton");
  ASSERT_TRUE(Shown(kExtras));
  EXPECT_EQ(Toggles(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(AccessoriesShown(0), (std::vector<bool>{true, false, false, false}));
}

TEST_F(Shops, BuyingAnAccessoryShowsItAndMovesTheToggleButOnlyForThatVehicle) {
  // Exactly the price of accessory 1. Spending it all also means that vehicle 1 cannot afford the
  // same accessory later in the test.
  OpenShowroom({{"TotalCoins", 300}, {"1Vehicle0", 1}});
  Press(kPanel + "/ExtrasButton");
  Press(kExtras + "/Items/Extra1");
  ASSERT_TRUE(Shown(kPanel + "/ExtrasDialog"));
  EXPECT_EQ(Label(kPanel + "/ExtrasDialog/Window/Message"), "你确定要买这个用300?");
  const int64_t mark = eng::Log::Next();
  Press(kPanel + "/ExtrasDialog/Window/Buttons/YesButton");
  EXPECT_EQ(CountLines(mark, "What is CNUM1"), 1);
  EXPECT_EQ(Pref("TotalCoins"), 0);
  EXPECT_EQ(Pref("0JeepAssets1"), 1);
  EXPECT_EQ(Pref("0AssetNum"), 1);
  EXPECT_FALSE(Shown(kPanel + "/ExtrasDialog"));
  EXPECT_EQ(AccessoriesShown(0), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(Toggles(), (std::vector<bool>{false, true, false, false}));

  // A free accessory is chosen with no dialog; the shop's refresh moves the toggle.
  Press(kExtras + "/Items/Extra0");
  EXPECT_EQ(Pref("0AssetNum"), 0);
  EXPECT_EQ(AccessoriesShown(0), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(Toggles(), (std::vector<bool>{true, false, false, false}));

  Press(kPanel + "/NextVehicle");
  Press(kPanel + "/ExtrasButton");
  EXPECT_TRUE(Shown(kExtras + "/Items/Extra1/LockIcon"));
  Press(kExtras + "/Items/Extra1");
  EXPECT_TRUE(Shown(kNoCoins));
  // Neither opening the shop on vehicle 1 nor the failed purchase may save a choice for it.
  EXPECT_FALSE(HasPref("1AssetNum"));
}

TEST_F(Shops, RefusingAnAccessoryClearsEveryToggleForOneFrame) {
  OpenShowroom({{"TotalCoins", 800}});
  Press(kPanel + "/ExtrasButton");
  // Tap is used here and not Press, because Press runs a frame and the cleared toggles last just
  // until the next one. The dialog's opening and closing are visible straight after the taps.
  ASSERT_TRUE(Tap(kExtras + "/Items/Extra3"));
  ASSERT_TRUE(Shown(kPanel + "/ExtrasDialog"));
  ASSERT_TRUE(Tap(kPanel + "/ExtrasDialog/Window/Buttons/NoButton"));
  EXPECT_EQ(Toggles(), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(Shown(kPanel + "/ExtrasDialog"));
  // This frame's refresh sets the toggles again from the saved choice, still accessory 0, so the
  // pressed Extra3 must not stay on.
  Frame();
  EXPECT_EQ(Toggles(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(AccessoriesShown(0), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(Pref("TotalCoins"), 800);
  EXPECT_EQ(Pref("0AssetNum"), 0);
}

TEST_F(Shops, APaintOrAccessoryPurchaseTheStoreRefusesTakesNoCoinsAndAppliesNothing) {
  OpenShowroom({{"TotalCoins", 1000}});
  const eng::Color before = Body(0);
  // Set before the purchase so that the colour's record fails to save when yes is pressed. The
  // accessory's key is refused in the same way further down, as a second trigger.
  Refuse("0JeepColor9");
  Press(kPanel + "/PaintButton");
  Press(kPaint + "/Items/Colour9");
  Press(kPanel + "/PaintDialog/Window/Buttons/YesButton");
  EXPECT_EQ(Pref("TotalCoins"), 1000);
  EXPECT_EQ(Label(kPanel + "/CoinBox/Coins"), "1000");
  EXPECT_EQ(Body(0), before) << "an unpaid colour is not applied";
  EXPECT_TRUE(Shown(kPaint + "/Items/Colour9/LockIcon"));

  Refuse("0JeepAssets3");
  // The accessory shop is opened straight from the paint shop, without closing that one first.
  Press(kPanel + "/ExtrasButton");
  Press(kExtras + "/Items/Extra3");
  Press(kPanel + "/ExtrasDialog/Window/Buttons/YesButton");
  EXPECT_EQ(Pref("TotalCoins"), 1000);
  EXPECT_FALSE(Shown(kPanel + "/ExtrasDialog"));
  EXPECT_EQ(Pref("0AssetNum"), 0) << "an unpaid accessory is not saved as chosen";
  EXPECT_EQ(AccessoriesShown(0), (std::vector<bool>{true, false, false, false}));
  // The press on Extra3 must not leave its toggle on; the toggles follow the saved choice.
  EXPECT_EQ(Toggles(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(Shops, APurchaseRestartedIntoStaysBoughtAndTheChoicesStaySaved) {
  // Wheel set 1 takes 400 and accessory 2 the next 500, so 1100 - 400 - 500 = 200. That sum is
  // asserted before the restart, so a purchase that failed stops the test there.
  OpenShowroom({{"TotalCoins", 1100}});
  Press(kPanel + "/WheelsButton");
  Press(kWheels + "/Items/Wheels1");
  Press(kPanel + "/WheelDialog/Window/Buttons/YesButton");
  Press(kPanel + "/ExtrasButton");
  Press(kExtras + "/Items/Extra2");
  Press(kPanel + "/ExtrasDialog/Window/Buttons/YesButton");
  ASSERT_EQ(Pref("TotalCoins"), 200);

  Launch();  // a new run of the game on the same store
  // No preferences are passed, so everything checked below comes from what the first run saved.
  OpenShowroom();
  EXPECT_EQ(AccessoriesShown(0), (std::vector<bool>{false, false, true, false})) << "shown from the vehicle's first frame";
  Press(kPanel + "/WheelsButton");
  // Ownership and choice are saved under separate keys, so both are checked: the lock for the
  // first, the mark and the fitted wheels for the second.
  EXPECT_FALSE(Comp<VehicleLockController>(kWheels + "/Items/Wheels1").islocked);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false}));
  for (const char* w : kWheelNames) EXPECT_EQ(FittedSet(0, w), "WheelSet1(Clone)") << w;
  Press(kPanel + "/ExtrasButton");
  EXPECT_EQ(Toggles(), (std::vector<bool>{false, false, true, false}));
  EXPECT_FALSE(Shown(kExtras + "/Items/Extra2/LockIcon"));
}

}  // namespace
