// The main menu's store screen as authored: its items' labels and badges, coin and diamond
// purchases (refusals, balances, the rating event), owned counts across launches, and the balances
// shown on the screen.
#include "game/framework/ProductsPurchaseHandler.h"
#include "tests/game/frontend/FrontendScene.h"

using namespace frontendtest;

namespace {

// Item positions in the authored list: 0 "Nitro Pack" (id 1, consumable, 200 coins or 2 diamonds),
// 1 "Gold Horn" (id 2, buy once, 1000 coins), 2 "Road Atlas" (id 3, buy once, 5 diamonds),
// 3 "Fuel Can" (id 4, consumable, 100 coins).
const std::string Store = "/Canvas/StoreScreen";
// Positions count from 0 while the saved counts are named by product id, so position `pos` belongs
// to the key "Product" followed by pos + 1.
std::string Item(int pos) { return Store + "/Items/Item" + std::to_string(pos); }

// Reaches the store the way a player does, through the main menu's button, and buys by tapping the
// items' own buttons. The log lines of a purchase serve as its visible result, next to the saved
// balances and counts.
class StoreScreen : public FrontendScene {
 protected:
  void OpenStore(std::initializer_list<std::pair<const char*, int>> prefs = {}) {
    Launch();
    // The values are saved after the launch and before the menu opens, so the screen already finds
    // them when it is first built.
    for (auto& [k, v] : prefs) eng::PlayerPrefs::SetInt(k, v);
    Open("MainMenu");
    Frame(2);
    // A failed fatal assertion leaves only this helper. The calling test goes on, so its later
    // checks may fail as well.
    ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/StoreButton"));
    Frame();
    ASSERT_TRUE(Shown(Store));
  }
  void BuyCoins(int pos) { ASSERT_TRUE(Tap(Item(pos) + "/CoinPrice/Buy")); }
  void BuyDiamonds(int pos) { ASSERT_TRUE(Tap(Item(pos) + "/DiamondPrice/Buy")); }
  // Returns the texts logged from the given number on. Tests take `eng::Log::Next()` just before
  // an action to leave out everything logged earlier.
  static std::vector<std::string> Lines(int64_t since) {
    std::vector<std::string> out;
    for (auto& l : eng::Log::Since(since)) out.push_back(l.text);
    return out;
  }
};

TEST_F(StoreScreen, ItemsShowTheirNamesPricesAndOwnedStateFromTheSavedCounts) {
  OpenStore({{"Product1", 4}, {"Product2", 1}});
  EXPECT_EQ(Label(Item(0) + "/Name"), "Nitro Pack");
  EXPECT_EQ(Label(Item(0) + "/Owned"), "4");
  EXPECT_EQ(Label(Item(0) + "/CoinPrice"), "200");
  EXPECT_EQ(Label(Item(0) + "/DiamondPrice"), "2");
  EXPECT_FALSE(Shown(Item(0) + "/LockedBadge")) << "a consumable shows its count, no badge";
  // Bought once: the purchased badge replaces the locked one and the count label goes.
  EXPECT_TRUE(Shown(Item(1) + "/OwnedBadge"));
  EXPECT_FALSE(Shown(Item(1) + "/LockedBadge"));
  EXPECT_FALSE(Shown(Item(1) + "/Owned"));
  EXPECT_FALSE(Shown(Item(1) + "/DiamondPrice/Buy")) << "not sold for diamonds: its price is hidden";
  // Not bought: the locked badge keeps its scene state.
  EXPECT_TRUE(Shown(Item(2) + "/LockedBadge"));
  EXPECT_FALSE(Shown(Item(2) + "/OwnedBadge"));
  EXPECT_FALSE(Shown(Item(2) + "/CoinPrice/Buy"));
}

TEST_F(StoreScreen, AConsumableBoughtThreeTimesShowsThreeAndKeepsItAcrossLaunches) {
  OpenStore({{"TotalCoins", 1000}});
  const int64_t mark = eng::Log::Next();
  for (int i = 0; i < 3; ++i) BuyCoins(0);
  EXPECT_EQ(Label(Item(0) + "/Owned"), "3");
  EXPECT_EQ(Pref("Product1"), 3);
  // Three packs at 200 coins each take 1000 down to 400.
  EXPECT_EQ(Pref("TotalCoins"), 400);
  const auto lines = Lines(mark);
  // The first line reports the balance before any coins are taken. The two spaces after "Price"
  // are part of the text.
  EXPECT_EQ(lines.front(), "Trying To Purchase 1 Price  200 Total Coins 1000");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Updating Product Product1 3"), lines.end());

  // The second launch goes without OpenStore and its values, so the count and balance can come
  // only from what the first launch saved.
  Launch();
  Open("MainMenu");
  Frame(2);
  EXPECT_EQ(Label(Item(0) + "/Owned"), "3");
  EXPECT_EQ(Pref("TotalCoins"), 400);
}

// One refused purchase: the starting balances, the item and currency to try, and the last log line
// expected. The name is also the test's suffix, and the name "BoughtOnce" makes the test start
// with product 2 already owned.
struct Refusal {
  const char* name;
  int coins, diamonds;
  bool withDiamonds;
  int pos;
  const char* out;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Refusals : public StoreScreen, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, LeaveBalancesAndCountsAsTheyWere) {
  const Refusal& r = GetParam();
  // The comparison saves 1 for product 2 in the "BoughtOnce" case and 0 in the others.
  OpenStore({{"TotalCoins", r.coins}, {"TotalDiamonds", r.diamonds}, {"Product2", std::string(r.name) == "BoughtOnce"}});
  const int owned = Pref("Product" + std::to_string(r.pos + 1));
  const int64_t mark = eng::Log::Next();
  r.withDiamonds ? BuyDiamonds(r.pos) : BuyCoins(r.pos);
  const auto lines = Lines(mark);
  EXPECT_EQ(lines.back(), r.out);
  EXPECT_EQ(Pref("TotalCoins"), r.coins);
  EXPECT_EQ(Pref("TotalDiamonds"), r.diamonds);
  EXPECT_EQ(Pref("Product" + std::to_string(r.pos + 1)), owned);
}

// Each case fails for one reason alone: 90 coins against a price of 100, 4 diamonds against 5, and
// an owned horn with 5000 coins, more than its price of 1000.
INSTANTIATE_TEST_SUITE_P(
    Store, Refusals,
    ::testing::Values(Refusal{"TooFewCoins", 90, 0, false, 3, "Out 2"}, Refusal{"TooFewDiamonds", 0, 4, true, 2, "Out 2"},
                      Refusal{"BoughtOnce", 5000, 0, false, 1, "Out 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreScreen, ANonConsumableIsBoughtOnceThenRefused) {
  // After the first purchase 1500 coins are left, enough for another horn, so the second refusal
  // must come from ownership and not from the balance.
  OpenStore({{"TotalCoins", 2500}});
  BuyCoins(1);
  EXPECT_TRUE(Shown(Item(1) + "/OwnedBadge"));
  EXPECT_FALSE(Shown(Item(1) + "/LockedBadge"));
  const int64_t mark = eng::Log::Next();
  BuyCoins(1);
  const auto lines = Lines(mark);
  // Needed before the index below, since `lines.size() - 2` would wrap around with fewer than two
  // lines.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Non-Consumable Already Purchased, Cannot Purchase More");
  EXPECT_EQ(lines.back(), "Out 3");
  EXPECT_EQ(Pref("TotalCoins"), 1500);
  EXPECT_EQ(Pref("Product2"), 1);
}

TEST_F(StoreScreen, AnItemNotSoldForDiamondsRefusesWithOut1AndCallsByPositionOutsideDoNothing) {
  OpenStore({{"TotalDiamonds", 50}, {"TotalCoins", 50}});
  auto& list = *eng::FindObjectOfType<ProductsPurchaseHandler>();
  const int64_t mark = eng::Log::Next();
  // Despite the method's name the argument is a position: 3 picks the Fuel Can, and the log shows
  // its id 4. Its diamond price is 0, which means not for sale, so 50 diamonds do not help.
  list.PurchaseProductWithDiamondsWithProductId(3);
  EXPECT_EQ(Lines(mark), (std::vector<std::string>{"Trying To Purchase 4 Price  0", "Out 1"}));
  const int64_t later = eng::Log::Next();
  // Valid positions are 0 to 3, so 4 and -1 lie just outside at either end. Such calls return
  // before anything is logged.
  list.PurchaseProductWithCoinsWithProductId(4);
  list.PurchaseProductWithDiamondsWithProductId(-1);
  EXPECT_TRUE(Lines(later).empty());
  EXPECT_EQ(Pref("TotalDiamonds"), 50);
}

TEST_F(StoreScreen, ACoinPurchaseReportsToTheRatingPromptADiamondOneDoesNot) {
  OpenStore({{"TotalCoins", 1000}, {"TotalDiamonds", 10}});
  auto& prompt = eng::GameObject::Create("RatingSystem").AddComponent<RatingSystem>();
  // With a limit of 5 a single report stays below it, so the count can be read as 1 and is not
  // started again.
  prompt.RatingEvents = {RateEvent{{}, "AnyCoinPurchase", 5}};
  RatingSystem::Instance = &prompt;
  BuyCoins(3);
  BuyDiamonds(0);
  BuyDiamonds(0);
  // One coin purchase and two diamond purchases leave the count at 1. The balances confirm that
  // all three went through: 10 - 2 * 2 = 6 diamonds and 1000 - 100 = 900 coins.
  EXPECT_EQ(Pref("AnyCoinPurchase"), 1);
  EXPECT_EQ(Pref("TotalDiamonds"), 6);
  EXPECT_EQ(Pref("Product1"), 2);
  EXPECT_EQ(Pref("TotalCoins"), 900);
}

TEST_F(StoreScreen, BalancesFollowTheSavedValuesWithinAFrameAndTheVideoButtonAddsFiveHundred) {
  OpenStore({{"TotalCoins", 10}, {"TotalDiamonds", 3}});
  EXPECT_EQ(Label(Store + "/CoinBox/Count"), "10");
  EXPECT_EQ(Label(Store + "/DiamondBox/Count"), "3");
  // The values are changed directly in the saved data, without telling the screen, so the labels
  // must pick them up by themselves on the next frame.
  eng::PlayerPrefs::SetInt("TotalCoins", 777);
  eng::PlayerPrefs::SetInt("TotalDiamonds", 42);
  Frame();
  EXPECT_EQ(Label(Store + "/CoinBox/Count"), "777");
  EXPECT_EQ(Label(Store + "/DiamondBox/Count"), "42");
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Tap(Store + "/WatchVideoButton"));
  Frame();
  // Two taps add 500 each to the 777 saved above.
  EXPECT_EQ(Pref("TotalCoins"), 1777);
  EXPECT_EQ(Label(Store + "/CoinBox/Count"), "1777");
  ASSERT_TRUE(Tap(Store + "/CloseButton"));
  EXPECT_FALSE(Shown(Store));
}

}  // namespace
