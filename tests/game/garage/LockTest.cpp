// Lock components: the purchase record's key and value decide the lock; Lock and LockController.
#include "game/garage/Lock.h"
#include "game/garage/LockController.h"
#include "game/garage/VehicleLockController.h"
#include "tests/game/frontend/PanelScene.h"

using namespace paneltest;

namespace {

// Sets saved keys and component fields by hand and checks when three lock components open.
// VehicleLockController reads the key made of jeepNumer, prefix and id on its first frame, and its
// Purchase writes 1 there and takes the price. Lock uses prefix and id alone, reads its record
// when its object is shown and takes no coins. LockController works from its isColourLocked flag
// and decides whether a menu may open.
struct RecordCase {
  const char* name;
  // The key and value saved before the lock's first frame; they need not belong to the item under
  // test.
  const char* key;
  int value;
  // Together with prefix and id this forms the item's own key: 2, "JeepColor" and 5 give
  // "2JeepColor5".
  int jeepNumer;
  const char* prefix;
  int id;
  bool unlocked;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class PurchaseRecord : public PanelScene, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(PurchaseRecord, OnlyTheValueOneUnderTheItemsOwnKeyUnlocksIt) {
  const RecordCase& c = GetParam();
  eng::PlayerPrefs::SetInt(c.key, c.value);
  auto& item = eng::GameObject::Create("PaintButton");
  auto& badge = eng::GameObject::Create("Badge", &item.transform());
  auto& lock = item.AddComponent<VehicleLockController>();
  lock.price = 500;
  // Starts locked, so only the re-read of the record can open it and hide the badge.
  lock.islocked = true;
  lock.jeepNumer = c.jeepNumer;
  lock.prefix = c.prefix;
  lock.id = c.id;
  lock.LockIcon = &badge;
  const int64_t mark = eng::Log::Next();
  Frame();  // the first frame re-reads the record
  EXPECT_EQ(CountLines(mark, "Cheking lock unlock......"), 1);
  EXPECT_EQ(!lock.islocked, c.unlocked);
  EXPECT_EQ(!badge.activeSelf(), c.unlocked);
}

// The first case alone has both the right key and the value 1. The next two save 1 under a key
// that differs in vehicle or in item, and the last two use the right key with 2 and 0.
INSTANTIATE_TEST_SUITE_P(
    Records, PurchaseRecord,
    ::testing::Values(RecordCase{"Bought", "2JeepColor5", 1, 2, "JeepColor", 5, true},
                      RecordCase{"BoughtForAnotherVehicle", "0JeepColor5", 1, 1, "JeepColor", 5, false},
                      RecordCase{"AnotherItemOfTheVehicle", "1JeepWheel2", 1, 1, "JeepWheel", 3, false},
                      RecordCase{"ValueTwo", "1JeepAssets0", 2, 1, "JeepAssets", 0, false},
                      RecordCase{"ValueZero", "3Vehicle0", 0, 3, "Vehicle", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelScene, AFreeItemIsWhatTheSceneSetsUnlockedAndNothingRelocksIt) {
  auto& item = eng::GameObject::Create("Free");
  auto& lock = item.AddComponent<VehicleLockController>();
  lock.price = 0;
  lock.islocked = false;
  // No purchase record exists here, and the first frame's check still leaves the item open.
  Frame();
  EXPECT_FALSE(lock.islocked);
}

TEST_F(PanelScene, APurchaseTakesThePriceWithoutLookingAtTheBalance) {
  eng::PlayerPrefs::SetInt("TotalCoins", 300);
  auto& lock = eng::GameObject::Create("Wheel").AddComponent<VehicleLockController>();
  lock.price = 500;
  lock.islocked = true;
  lock.jeepNumer = 1;
  lock.prefix = "JeepWheel";
  lock.id = 2;
  lock.Purchase();  // LockIcon unset: skipped
  EXPECT_EQ(Pref("TotalCoins"), -200) << "callers compare the balance first";
  // The component's own coin count follows the saved one: 300 - 500 = -200 in both places.
  EXPECT_EQ(lock.totalCoins, -200);
  EXPECT_EQ(Pref("1JeepWheel2"), 1);
  EXPECT_FALSE(lock.islocked);
}

TEST_F(PanelScene, LockReadsItsFlagWhenShownAndRecordsAPurchaseWithoutCoins) {
  eng::PlayerPrefs::SetInt("TotalCoins", 100);
  auto& holder = eng::GameObject::Create("Menu");
  // The object is inactive while Lock is added and filled in, so the read happens at
  // SetActive(true), with prefix and id set and after the log mark.
  holder.SetActive(false);
  auto& lock = holder.AddComponent<Lock>();
  lock.prefix = "Paint";
  lock.id = 3;
  int64_t mark = eng::Log::Next();
  holder.SetActive(true);
  EXPECT_EQ(LogSince(mark), std::vector<std::string>{"What is prefix: Paintwhat is unlocked: 0"});
  EXPECT_TRUE(lock.isLock);

  mark = eng::Log::Next();
  lock.Purchased();
  EXPECT_EQ(LogSince(mark), std::vector<std::string>{"prefix Paint id 3"});
  EXPECT_EQ(Pref("Paint3"), 1);
  EXPECT_EQ(Pref("TotalCoins"), 100);
  // Hiding and showing the object makes Lock read its record again, and the stored 1 now opens it.
  holder.SetActive(false);
  holder.SetActive(true);
  EXPECT_FALSE(lock.isLock);
}

TEST_F(PanelScene, LockControllerHidesItsMenuAndOpensItOnlyWhileLocked) {
  auto& menu = eng::GameObject::Create("ColourMenu");
  auto& a = eng::GameObject::Create("ColourA");
  auto& aTick = eng::GameObject::Create("Tick", &a.transform());
  aTick.SetActive(false);
  auto& gate = eng::GameObject::Create("Gate").AddComponent<LockController>();
  gate.Menu = &menu;
  gate.colours = {&a};
  // The first frame hides the menu and turns on the tick under the first colour, although the test
  // had switched it off.
  Frame();
  EXPECT_FALSE(menu.activeSelf());
  EXPECT_TRUE(aTick.activeSelf());

  int64_t mark = eng::Log::Next();
  gate.selectColour();
  EXPECT_TRUE(menu.activeSelf());
  EXPECT_EQ(LogSince(mark), std::vector<std::string>{"menu is open."});

  menu.SetActive(false);
  // With the colour unlocked, selectColour leaves the menu closed and logs nothing.
  gate.isColourLocked = false;
  mark = eng::Log::Next();
  gate.selectColour();
  EXPECT_FALSE(menu.activeSelf());
  EXPECT_TRUE(LogSince(mark).empty());
}

}  // namespace
