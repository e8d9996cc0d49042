// The showroom on its shipped panel: the vehicle on show, the arrows, the select button's faces,
// buying with coins (one store transaction), and the way on to the task list or the loading panel.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>

#include "engine/vehicle/camera/DragMouseOrbit.h"
#include "game/garage/BusSelection.h"
#include "game/garage/VehicleLockController.h"
#include "tests/game/frontend/PanelScene.h"

using namespace paneltest;

namespace {

const std::string kPanel = "/Canvas/Showroom";
// One button with two jobs: on a locked vehicle it starts the purchase, on an unlocked one it
// selects the vehicle and moves on.
const std::string kSelect = kPanel + "/SelectButton";
std::string VehiclePath(int i) { return "/ShowroomStage/Vehicles/Vehicle" + std::to_string(i); }

// Reads the showroom the way a player sees it. ShowsLocked and ShowsUnlocked gather every sign of
// a vehicle's state into one answer, and Next and Prev step with the real arrows.
class Showroom : public PanelScene {
 public:
  /// Loads the menu and opens the showroom panel as the main menu does.
  void OpenShowroom(const Prefs& prefs = {}) {
    Open("Menu", prefs);
    At(kPanel).SetActive(true);
    Frame();
  }
  static int OnShow() { return Comp<BusSelection>(kPanel).vehicleIndex; }
  // The whole row is returned so that a test can prove one vehicle is on show and the other three
  // are hidden.
  static std::vector<bool> VehiclesShown() {
    std::vector<bool> out;
    for (int i = 0; i < 4; ++i) out.push_back(Shown(VehiclePath(i)));
    return out;
  }
  // Needs the arrow to be on show. At the ends of the row, where it is hidden, the tests call the
  // panel's NextVehicle or PrevVehicle directly.
  void Next() {
    ASSERT_TRUE(Tap(kPanel + "/NextVehicle"));
    Frame();
  }
  void Prev() {
    ASSERT_TRUE(Tap(kPanel + "/PrevVehicle"));
    Frame();
  }
  // Four signs must agree: the locked face on, the unlocked face off, the bare price as caption
  // (1500 reads "1500") and the panel's badge.
  static bool ShowsLocked(int price) {
    return Shown(kSelect + "/LockedFace") && !Shown(kSelect + "/UnlockedFace") &&
           Label(kSelect + "/Caption") == std::to_string(price) && Shown(kPanel + "/LockedBadge");
  }
  // Not simply the opposite of ShowsLocked. A button caught halfway, say with the unlocked face
  // but still a price as caption, fails both.
  static bool ShowsUnlocked() {
    return !Shown(kSelect + "/LockedFace") && Shown(kSelect + "/UnlockedFace") &&
           Label(kSelect + "/Caption") == "下一个" && !Shown(kPanel + "/LockedBadge");
  }
};

TEST_F(Showroom, AFreshGameOpensOnTheFreeVehicleWithNoCoins) {
  const int64_t mark = eng::Log::Next();
  // Starts at 1 so that the 0 found after opening must have been written by the showroom.
  OpenShowroom({{"SelectedEnv", 1}});
  for (auto& e : Errors(mark)) ADD_FAILURE() << e;
  EXPECT_EQ(OnShow(), 0);
  EXPECT_EQ(VehiclesShown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(Label(kPanel + "/CoinBox/Coins"), "0");
  EXPECT_TRUE(ShowsUnlocked());
  EXPECT_EQ(Pref("SelectedEnv"), 0) << "every opening of the showroom resets the environment";
  EXPECT_FALSE(Shown("/Canvas/TaskList"));
  EXPECT_FALSE(Shown("/Canvas/Loading"));
  // The orbit has to follow the vehicle on show; the arrow test checks that its target moves along
  // with the index.
  auto& orbit = Comp<eng::DragMouseOrbit>("/ShowroomStage/ShowroomCamera");
  EXPECT_EQ(orbit.target.get(), &At(VehiclePath(0)).transform());
}

TEST_F(Showroom, ArrowsStepThroughTheVehiclesAndHideAtEitherEnd) {
  OpenShowroom();
  Next();
  EXPECT_EQ(OnShow(), 1);
  EXPECT_EQ(VehiclesShown(), (std::vector<bool>{false, true, false, false}));
  EXPECT_TRUE(ShowsLocked(1500));
  EXPECT_EQ(Comp<eng::DragMouseOrbit>("/ShowroomStage/ShowroomCamera").target.get(),
            &At(VehiclePath(1)).transform());
  // Vehicle 2 is passed without checks on the way to vehicle 3, the last, where the next arrow
  // must hide.
  Next();
  Next();
  EXPECT_EQ(OnShow(), 3);
  EXPECT_TRUE(ShowsLocked(4500));
  EXPECT_FALSE(Shown(kPanel + "/NextVehicle"));
  Comp<BusSelection>(kPanel).NextVehicle();  // the hidden arrow's operation keeps the last index
  Frame();
  EXPECT_EQ(OnShow(), 3);

  // Three steps back from vehicle 3 reach vehicle 0, where the arrows' roles are reversed:
  // previous hidden, next back on show.
  for (int i = 0; i < 3; ++i) Prev();
  EXPECT_EQ(OnShow(), 0);
  EXPECT_FALSE(Shown(kPanel + "/PrevVehicle"));
  EXPECT_TRUE(Shown(kPanel + "/NextVehicle"));
  Comp<BusSelection>(kPanel).PrevVehicle();
  EXPECT_EQ(OnShow(), 0);
  EXPECT_FALSE(HasPref("SelectedVehicle")) << "stepping through vehicles selects none";
}

// Each vehicle's camera point stands 20 degrees further round the turntable: vehicle 0's at
// (7.5, 3.4, 8.5) facing yaw 221, vehicle 1's at (4.141, 3.4, 10.553) facing yaw 201.
TEST_F(Showroom, TheArrowsGlideTheCameraToTheVehiclesCameraPointAndTheDragOrbitStaysOff) {
  const std::string camera = "/ShowroomStage/ShowroomCamera";
  const eng::Vec3 point0(7.5f, 3.4f, 8.5f), point1(4.141f, 3.4f, 10.553f);
  const eng::Quat facing0 = eng::QuatFromEuler(eng::Vec3(14, 221, 0)), facing1 = eng::QuatFromEuler(eng::Vec3(14, 201, 0));
  auto position = [&] { return At(camera).transform().GetPosition(); };
  // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
  // push the dot product just above 1, where acos gives NaN, hence the min. Facings 20 degrees
  // apart have a dot of cos 10, about 0.985, and 2 * acos turns that back into 20.
  auto turnedFrom = [&](const eng::Quat& q) {  // degrees between the camera's facing and q
    const float d = std::min(1.0f, std::abs(glm::dot(At(camera).transform().GetRotation(), q)));
    return glm::degrees(2.0f * std::acos(d));
  };
  OpenShowroom();
  Frame(3);
  EXPECT_FALSE(Comp<eng::DragMouseOrbit>(camera).enabled()) << "the glide switches the drag orbit off";
  EXPECT_LT(glm::distance(position(), point0), 1e-3f) << "the camera holds vehicle 0's viewpoint";

  Next();
  float left = glm::distance(position(), point1);
  // The two points lie about 3.94 apart. After the one frame inside Next the camera must be nearer
  // than that yet still more than 0.5 away, which rules out both standing still and jumping.
  EXPECT_LT(left, glm::distance(point0, point1)) << "the camera sets off toward vehicle 1's point";
  EXPECT_GT(left, 0.5f) << "it glides, it does not jump";
  // Every one of these frames must bring the camera strictly closer, so a glide that pauses,
  // overshoots or arrives within the first ten frames fails.
  for (int i = 0; i < 10; ++i) {
    Frame();
    const float now = glm::distance(position(), point1);
    EXPECT_LT(now, left) << "frame " << i;
    left = now;
  }
  // With the frame in Next and the ten above, the glide has had 61 frames to settle. The way back
  // gets the same: one in Prev and 60 more.
  Frame(50);
  EXPECT_LT(glm::distance(position(), point1), 1e-3f);
  EXPECT_LT(turnedFrom(facing1), 0.1f) << "it faces the vehicle from the new angle";

  Prev();
  Frame(60);
  EXPECT_LT(glm::distance(position(), point0), 1e-3f) << "the previous arrow glides back";
  EXPECT_LT(turnedFrom(facing0), 0.1f);
}

TEST_F(Showroom, OpeningOnTheSavedLastVehicleLeavesTheNextArrowUntilItIsPressed) {
  // The arrow is hidden by a step, not by opening. The first press finds no vehicle after 3, so it
  // keeps the index and hides the arrow.
  OpenShowroom({{"SelectedVehicle", 3}});
  EXPECT_EQ(OnShow(), 3);
  EXPECT_TRUE(Shown(kPanel + "/NextVehicle"));
  Next();
  EXPECT_EQ(OnShow(), 3);
  EXPECT_FALSE(Shown(kPanel + "/NextVehicle"));
}

TEST_F(Showroom, TheBalanceAndLocksShowTheStoreEveryFrame) {
  OpenShowroom({{"TotalCoins", 700}});
  EXPECT_EQ(Label(kPanel + "/CoinBox/Coins"), "700");
  // Written straight to the store without telling the panel, so the label can be right only if it
  // is read again during the frame.
  eng::PlayerPrefs::SetInt("TotalCoins", 2400);  // a reward elsewhere
  Frame();
  EXPECT_EQ(Label(kPanel + "/CoinBox/Coins"), "2400");
}

// One starting balance and what must come of it. The field left is read only when buys is true, so
// its value in a refused case means nothing.
struct PurchaseCase {
  const char* name;
  int coins;
  bool buys;
  int left;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in messages in
// place of the struct's raw bytes.
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class Purchase : public Showroom, public ::testing::WithParamInterface<PurchaseCase> {};

// Follows one press on a locked vehicle down both branches: too few coins ends at the not-enough
// dialog with nothing changed, enough coins goes through the confirmation to an owned vehicle that
// can then be selected.
TEST_P(Purchase, TheSelectButtonOfALockedVehicleOpensThePurchaseFlow) {
  const PurchaseCase& c = GetParam();
  OpenShowroom({{"TotalCoins", c.coins}});
  Next();  // vehicle 1, 1500 coins
  // Taken after stepping to the vehicle, so the log checks below cover the purchase alone.
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap(kSelect));
  Frame();
  // Exactly one of the two dialogs may open, whichever the balance calls for.
  EXPECT_EQ(Shown(kPanel + "/AreYouSureDialog"), c.buys);
  EXPECT_EQ(Shown(kPanel + "/NotEnoughCoinsDialog"), !c.buys);
  EXPECT_FALSE(Shown("/Canvas/TaskList")) << "a locked vehicle cannot be selected";
  if (!c.buys) {
    ASSERT_TRUE(Tap(kPanel + "/NotEnoughCoinsDialog/Window/Buttons/OkButton"));
    Frame();
    EXPECT_FALSE(Shown(kPanel + "/NotEnoughCoinsDialog"));
    EXPECT_EQ(Pref("TotalCoins"), c.coins);
    EXPECT_FALSE(HasPref("1Vehicle0"));
    EXPECT_TRUE(ShowsLocked(1500));
    return;
  }
  ASSERT_TRUE(Tap(kPanel + "/AreYouSureDialog/Window/Buttons/YesButton"));
  Frame();
  EXPECT_FALSE(Shown(kPanel + "/AreYouSureDialog"));
  EXPECT_EQ(Pref("TotalCoins"), c.left);
  EXPECT_EQ(Label(kPanel + "/CoinBox/Coins"), std::to_string(c.left));
  EXPECT_EQ(Pref("1Vehicle0"), 1);
  EXPECT_TRUE(ShowsUnlocked()) << "bought: the select button reads 下一个 at once";
  EXPECT_EQ(CountLines(mark, "Vehicle Lock Controller ... 1Vehicle0"), 1);
  EXPECT_FALSE(HasPref("SelectedVehicle")) << "buying does not select";
  EXPECT_TRUE(Errors(mark).empty());

  // The same button again: now that the vehicle is owned, this tap selects it and hands over to
  // the task list.
  ASSERT_TRUE(Tap(kSelect));
  Frame();
  EXPECT_EQ(Pref("SelectedVehicle"), 1);
  EXPECT_TRUE(Shown("/Canvas/TaskList"));
  EXPECT_FALSE(Shown(kPanel));
}

// The balances surround the price of 1500: 1499 is refused, 1500 leaves 0 and 2000 leaves 500. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Balances, Purchase,
                         ::testing::Values(PurchaseCase{"OneCoinShort", 1499, false, 0},
                                           PurchaseCase{"ExactlyThePrice", 1500, true, 0},
                                           PurchaseCase{"MoreThanThePrice", 2000, true, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Showroom, NoClosesTheConfirmationAndBuysNothing) {
  OpenShowroom({{"TotalCoins", 5000}});
  Next();
  // No frame is needed between the two taps, as the confirmation opens during the first.
  ASSERT_TRUE(Tap(kSelect));
  ASSERT_TRUE(Tap(kPanel + "/AreYouSureDialog/Window/Buttons/NoButton"));
  Frame();
  EXPECT_FALSE(Shown(kPanel + "/AreYouSureDialog"));
  EXPECT_EQ(Pref("TotalCoins"), 5000);
  EXPECT_TRUE(ShowsLocked(1500));
}

TEST_F(Showroom, APurchaseTheStoreRefusesTakesNoCoinsAndUnlocksNothing) {
  OpenShowroom({{"TotalCoins", 1500}});
  Next();
  // The store file refuses the purchase record (another writer's trigger): the coins must stay.
  sqlite3* db = nullptr;
  // The trigger is stored in the database file and outlives this connection. It blocks the key
  // "1Vehicle0" alone, so the coins could still be written; they stay at 1500 only if payment and
  // record succeed or fail together.
  ASSERT_EQ(sqlite3_open((data.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '1Vehicle0' "
                         "BEGIN SELECT RAISE(ABORT, 'disk says no'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap(kSelect));
  ASSERT_TRUE(Tap(kPanel + "/AreYouSureDialog/Window/Buttons/YesButton"));
  Frame();
  EXPECT_EQ(Pref("TotalCoins"), 1500);
  EXPECT_EQ(Label(kPanel + "/CoinBox/Coins"), "1500");
  EXPECT_FALSE(HasPref("1Vehicle0"));
  EXPECT_TRUE(ShowsLocked(1500));
  // The line that a successful purchase logs once must be absent.
  EXPECT_EQ(CountLines(mark, "Vehicle Lock Controller ... 1Vehicle0"), 0);
  const auto errors = Errors(mark);
  ASSERT_EQ(errors.size(), 2u);  // the store's line and the lock's
  // The order is part of the check: the store reports its failure first, then the lock says what
  // that meant for the purchase.
  EXPECT_EQ(errors[1], "Vehicle Lock Controller: the purchase of 1Vehicle0 could not be saved; nothing was bought");
}

TEST_F(Showroom, ABoughtVehicleIsUnlockedFromTheFirstFrameOfTheNextRun) {
  OpenShowroom({{"TotalCoins", 3000}});
  Next();
  Next();
  // The results of these taps are not checked one by one. The ASSERT on the saved purchase below
  // stops the test if either did not work.
  Tap(kSelect);
  Tap(kPanel + "/AreYouSureDialog/Window/Buttons/YesButton");
  ASSERT_EQ(Pref("2Vehicle0"), 1);

  Launch();
  // Buying does not select, so the bought vehicle is named here to make the panel open on it.
  // Coins and ownership are not passed and must come from the first run.
  OpenShowroom({{"SelectedVehicle", 2}});
  EXPECT_FALSE(Comp<VehicleLockController>(VehiclePath(2)).islocked);
  EXPECT_FALSE(Shown(VehiclePath(2) + "/LockBadge"));
  EXPECT_TRUE(ShowsUnlocked());
  EXPECT_TRUE(Comp<VehicleLockController>(VehiclePath(1)).islocked);
  // Vehicle 2 cost the full 3000, and the new run neither gives the coins back nor charges again.
  EXPECT_EQ(Pref("TotalCoins"), 0);
}

// The value of the "FreeMode" preference and where the panel must hand over: the task list if
// taskList is true, otherwise the loading panel.
struct SelectCase {
  const char* name;
  int freeMode;
  bool taskList;
};
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }
class SelectVehicle : public Showroom, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectVehicle, AnUnlockedVehicleIsSavedAndThePanelHandsOver) {
  OpenShowroom({{"FreeMode", GetParam().freeMode}});
  ASSERT_TRUE(Tap(kSelect));
  Frame();
  EXPECT_EQ(Pref("SelectedVehicle"), 0);
  // Vehicle 0 is selected, so the value alone could be mistaken for a key that was not written.
  // Its presence proves the save.
  EXPECT_TRUE(HasPref("SelectedVehicle"));
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_TRUE(Shown("/Canvas/BlackOut"));
  // Both panels are checked in both modes, so opening the two together fails as well.
  EXPECT_EQ(Shown("/Canvas/TaskList"), GetParam().taskList);
  EXPECT_EQ(Shown("/Canvas/Loading"), !GetParam().taskList);
}

INSTANTIATE_TEST_SUITE_P(Modes, SelectVehicle,
                         ::testing::Values(SelectCase{"Tasks", 0, true}, SelectCase{"FreeDrive", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Showroom, BackReturnsToTheMainMenu) {
  OpenShowroom();
  ASSERT_TRUE(Tap(kPanel + "/BackButton"));
  Frame();
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_TRUE(Shown("/Canvas/MainMenu"));
  EXPECT_TRUE(Shown("/Canvas/BlackOut"));
}

}  // namespace
