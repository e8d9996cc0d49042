// The main menu's environment panel (environment 1's lock, its purchase, starting a drive), the
// environment dialogue, and the gift card: the tier a level draws from, what each gift grants and
// says, and the card screen as authored.
#include "game/framework/ProductsPurchaseHandler.h"
#include "game/garage/RandomCardGiftGenerator.h"
#include "tests/game/frontend/FrontendScene.h"

using namespace frontendtest;

namespace {

// Walks the real main menu by tapping its buttons and compares panels, labels, saved keys and log
// lines after each step. OpenMenu starts a new run with chosen keys, and OpenEnvPanel goes on from
// there through the showroom to the environment panel. The Generator fixture builds its own four
// tiers to test tier choice and grants apart from the authored card screen, which the last test
// covers. Log checks take a mark first and count only the lines after it.
const std::string Env = "/Canvas/EnvSelection";
const std::string Dialog = "/Canvas/EnvironmentSelection";
const std::string Gift = "/Canvas/GiftCard";

class MenuScreens : public FrontendScene {
 protected:
  // Keys are written after the launch, because they need a running store, and before the scene
  // opens, so the menu's first frames already see them. Calling it again in one test is a new run
  // that still finds earlier purchases.
  void OpenMenu(std::initializer_list<std::pair<const char*, int>> prefs = {}) {
    Launch();
    for (auto& [k, v] : prefs) eng::PlayerPrefs::SetInt(k, v);
    Open("MainMenu");
    Frame(2);
  }
  // Expects the main menu to be open and leaves the environment panel showing. A failed ASSERT
  // ends only this helper, not the calling test.
  void OpenEnvPanel() {
    ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/PlayButton"));
    Frame();
    ASSERT_TRUE(Tap("/Canvas/BusSelection/WorldsButton"));
    Frame();
    ASSERT_TRUE(Shown(Env));
    ASSERT_FALSE(Shown("/Canvas/BusSelection"));
  }
  // Returns the text of the log lines since the mark whatever their level, in contrast to Count,
  // which is given one.
  static std::vector<std::string> Lines(int64_t since) {
    std::vector<std::string> out;
    for (auto& l : eng::Log::Since(since)) out.push_back(l.text);
    return out;
  }
};

TEST_F(MenuScreens, WithNoSavedKeysEnvironmentOneIsLockedAndCannotBeStarted) {
  OpenMenu({{"TotalCoins", 1999}});
  OpenEnvPanel();
  EXPECT_EQ(Label(Env + "/CoinBox/Coins"), "1999");
  EXPECT_TRUE(Shown(Env + "/Env1/LockBadge"));
  // The tap's result is ignored, since only the outcome matters: the panel stays and no drive
  // starts.
  Tap(Env + "/Env1");
  EXPECT_TRUE(Shown(Env));
  EXPECT_FALSE(Shown("/Canvas/Loading"));
  ASSERT_TRUE(Tap(Env + "/Env1/LockBadge/BuyButton"));  // one coin short: nothing
  EXPECT_TRUE(Shown(Env + "/Env1/LockBadge"));
  EXPECT_EQ(Pref("TotalCoins"), 1999);
  // Looks at the kind of the entry because reading an absent key as a number gives 0, just like a
  // stored 0.
  EXPECT_FALSE(eng::PlayerPrefs::Store()->KindOf("LockEnv1") == eng::PrefStore::Kind::Int);
}

TEST_F(MenuScreens, ExactlyThePriceBuysEnvironmentOneAndItsButtonThenStartsTheDrive) {
  // The coins match the price of 2000 exactly, the lowest balance that can buy. SelectedEnv starts
  // at 5 so that the reset to 0 is visible; an absent key would read as 0 anyway.
  OpenMenu({{"TotalCoins", 2000}, {"SelectedEnv", 5}});
  OpenEnvPanel();
  EXPECT_EQ(Pref("SelectedEnv"), 0) << "opening the showroom resets the choice";
  ASSERT_TRUE(Tap(Env + "/Env1/LockBadge/BuyButton"));
  EXPECT_EQ(Pref("TotalCoins"), 0);
  EXPECT_EQ(Pref("LockEnv1"), 1);
  EXPECT_EQ(Label(Env + "/CoinBox/Coins"), "0");
  EXPECT_FALSE(Shown(Env + "/Env1/LockBadge"));
  EXPECT_FALSE(Shown(Env + "/Env1/LockBadge/BuyButton")) << "nothing left to pay for twice";
  EXPECT_EQ(Pref("SelectedEnv"), 0) << "buying does not choose";
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap(Env + "/Env1"));
  EXPECT_EQ(Pref("SelectedEnv"), 1);
  EXPECT_EQ(Count(mark, eng::LogLevel::Info, "Selected Env 1"), 1);
  EXPECT_FALSE(Shown(Env));
  EXPECT_TRUE(Shown("/Canvas/Loading"));

  // Bought for good: the next visit finds it open.
  OpenMenu();
  OpenEnvPanel();
  EXPECT_FALSE(Shown(Env + "/Env1/LockBadge"));
}

TEST_F(MenuScreens, BackFromTheEnvironmentPanelReturnsToTheShowroom) {
  OpenMenu();
  OpenEnvPanel();
  ASSERT_TRUE(Tap(Env + "/BackButton"));
  EXPECT_FALSE(Shown(Env));
  EXPECT_TRUE(Shown("/Canvas/BusSelection"));
}

TEST_F(MenuScreens, TheEnvironmentDialogueGoesToTheTaskListOrInFreeDriveToTheLoadingPanel) {
  for (const char* button : {"GreenButton", "SnowButton"}) {
    // FreeMode alone decides the way on: 0 leads to the task list and closes the dialogue, 1 leads
    // to the loading panel. Each pass opens the menu anew so that no panel stays up from the one
    // before.
    OpenMenu({{"FreeMode", 0}});
    ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/Bottom/EnvironmentButton"));
    Frame();
    ASSERT_TRUE(Tap(Dialog + "/Window/" + button));
    EXPECT_TRUE(Shown("/Canvas/LevelSelection")) << button;
    EXPECT_FALSE(Shown(Dialog)) << button;
    EXPECT_FALSE(Shown("/Canvas/Loading")) << button;

    OpenMenu({{"FreeMode", 1}});
    ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/Bottom/EnvironmentButton"));
    Frame();
    ASSERT_TRUE(Tap(Dialog + "/Window/" + button));
    EXPECT_TRUE(Shown("/Canvas/Loading")) << button;
    EXPECT_TRUE(Shown(Dialog)) << "the dialogue stays under the loading panel";
    EXPECT_FALSE(Shown("/Canvas/LevelSelection")) << button;
  }
  OpenMenu();
  ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/Bottom/EnvironmentButton"));
  Frame();
  ASSERT_TRUE(Tap(Dialog + "/Window/CloseButton"));
  EXPECT_FALSE(Shown(Dialog));
  EXPECT_FALSE(eng::PlayerPrefs::Store()->KindOf("SelectedEnv") == eng::PrefStore::Kind::Int)
      << "the dialogue records nothing";
}

// A generator with four tiers told apart by their only coin amount: tier t gives 100 * (t + 1).
class Generator : public MenuScreens {
 protected:
  // Borrowed pointer to the component on the "Cards" object; the fixture does not free it.
  RandomCardGiftGenerator* gen = nullptr;
  // Each list holds a single entry, so only the kind of gift is left to chance. Tier 2, for
  // example, gives 300 coins, 3 diamonds or store item 0.
  void SetUp() override {
    OpenMenu();
    gen = &eng::GameObject::Create("Cards").AddComponent<RandomCardGiftGenerator>();
    for (int t = 0; t < 4; ++t) {
      RandomCardTier tier;
      tier.Coins = {100 * (t + 1)};
      tier.Diamonds = {t + 1};
      tier.ProductIds = {0};
      gen->Tiers.push_back(tier);
    }
    Frame();
  }
};

// A level counted from 0, the number of levels, and the tier expected for them.
struct LevelCase {
  int level, total, tier;
};

TEST_F(Generator, LevelsSpreadEvenlyOverTheTiers) {
  // With four tiers, each expected tier equals level * 4 / total rounded down: 14 of 20 gives 2.8,
  // so tier 2, and 15 of 20 gives exactly 3. The pair 2 of 3 gives 2.67, so tier 2, which shows
  // that the total need not divide by four.
  const LevelCase cases[] = {{0, 20, 0}, {4, 20, 0}, {5, 20, 1}, {14, 20, 2}, {15, 20, 3}, {19, 20, 3}, {0, 1, 0}, {2, 3, 2}};
  EXPECT_EQ(gen->GetTotalTiersCount(), 4);
  for (const LevelCase& c : cases) {
    eng::PlayerPrefs::SetInt("SelectedLevel", c.level);
    eng::PlayerPrefs::SetInt("TotalLevels", c.total);
    const int64_t mark = eng::Log::Next();
    gen->GiveRandomGiftWithSelectedLevel();
    const auto lines = Lines(mark);
    ASSERT_GE(lines.size(), 2u);
    // Despite its wording, the first line carries the level and the total; the chosen tier is on
    // the second. Level 14 of 20 logs "Selected Tier is 14  Tier 20" and then "Tier 2".
    EXPECT_EQ(lines[0], "Selected Tier is " + std::to_string(c.level) + "  Tier " + std::to_string(c.total));
    EXPECT_EQ(lines[1], "Tier " + std::to_string(c.tier)) << c.level << " of " << c.total;
  }
}

TEST_F(Generator, ALevelOutsideTheLevelsOrATierOutsideTheTiersGivesNothing) {
  // No levels at all, a level one past the last (19 is the highest of 20), and a negative level.
  // Each is reported by one problem line.
  const std::pair<int, int> bad[] = {{0, 0}, {20, 20}, {-1, 20}};
  for (auto [level, total] : bad) {
    eng::PlayerPrefs::SetInt("SelectedLevel", level);
    eng::PlayerPrefs::SetInt("TotalLevels", total);
    const int64_t mark = eng::Log::Next();
    gen->GiveRandomGiftWithSelectedLevel();
    EXPECT_EQ(Problems(mark).size(), 1u) << level << " of " << total;
  }
  const int64_t mark = eng::Log::Next();
  // The tiers are numbered 0 to 3, so 4 is the first number outside.
  gen->GiveRandomGiftFromTier(4);
  EXPECT_EQ(Problems(mark).size(), 1u);
  EXPECT_EQ(Count(mark, eng::LogLevel::Info, "Gift Message 1"), 0);
  // Read at the end, so it covers the three bad levels as well as the bad tier.
  EXPECT_EQ(Pref("TotalCoins") + Pref("TotalDiamonds") + Pref("Product1"), 0);
}

TEST_F(Generator, EachKindComesAboutAThirdOfTheTimeAndGrantsExactlyWhatItSays) {
  // Tier 0 gives 100 coins, 1 diamond or the store's item 0 ("Nitro Pack", id 1).
  int coins = 0, diamonds = 0, products = 0;
  // An even split gives 300 of each kind with a standard deviation of about 14. The limits of 240
  // and 360 lie more than four deviations away, so a fair draw very rarely fails.
  const int draws = 900;
  for (int i = 0; i < draws; ++i) {
    // The counts are read before each draw because the grant adds to them; the returned text then
    // tells which one must have risen.
    const int c = Pref("TotalCoins"), d = Pref("TotalDiamonds"), p = Pref("Product1");
    const std::string text = gen->Tiers[0].GiveRandomGift();
    if (text == "Congratulations You Have Recieved 100 Coins") {
      ++coins;
      EXPECT_EQ(Pref("TotalCoins"), c + 100);
    } else if (text == "Congratulations You Have Recieved 1 Diamonds") {
      ++diamonds;
      EXPECT_EQ(Pref("TotalDiamonds"), d + 1);
    } else {
      ASSERT_EQ(text, "Congratulations You Have Recieved Nitro Pack");
      ++products;
      EXPECT_EQ(Pref("Product1"), p + 1);
    }
  }
  for (int n : {coins, diamonds, products}) {
    EXPECT_GT(n, 240);
    EXPECT_LT(n, 360);
  }
}

TEST_F(MenuScreens, TheCardScreenGrantsOneGiftOnTopOfTheSavedCountsAndDoneClosesIt) {
  // The saved counts start above zero so that a grant which overwrote them would show: one more
  // item 0 must give 8, not 1.
  OpenMenu({{"Product1", 7}, {"Product4", 2}, {"TotalCoins", 50}, {"TotalDiamonds", 1}});
  ASSERT_TRUE(Tap("/Canvas/MainMenuPanel/StoreButton"));
  ASSERT_TRUE(Tap("/Canvas/StoreScreen/GiftButton"));
  Frame();
  ASSERT_TRUE(Shown(Gift));
  EXPECT_FALSE(Shown(Gift + "/Window/DoneButton"));
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap(Gift + "/Window/Cards/Card0"));
  const std::string text = Label(Gift + "/Window/RandomCardResult");
  // Tier 0 of the authored card screen: items 0 or 3, 1 or 2 diamonds, 100 or 250 coins.
  const int gained = (Pref("Product1") - 7) + (Pref("Product4") - 2);
  const int coins = Pref("TotalCoins") - 50, diamonds = Pref("TotalDiamonds") - 1;
  const std::vector<std::string> known = {
      "Congratulations You Have Recieved Nitro Pack", "Congratulations You Have Recieved Fuel Can",
      "Congratulations You Have Recieved 1 Diamonds", "Congratulations You Have Recieved 2 Diamonds",
      "Congratulations You Have Recieved 100 Coins",  "Congratulations You Have Recieved 250 Coins"};
  EXPECT_NE(std::find(known.begin(), known.end(), text), known.end()) << text;
  // Each bracket counts as 0 or 1, so a sum of 1 means exactly one kind was granted. A gift of 250
  // coins gives 0 + 1 + 0.
  EXPECT_EQ((gained == 1) + (coins == 100 || coins == 250) + (diamonds == 1 || diamonds == 2), 1)
      << "one gift, and an item's count goes up from the saved one: " << text;
  // All three cards go away, not just the tapped one, so a second gift cannot be drawn from this
  // screen.
  for (int t = 0; t < 3; ++t) EXPECT_FALSE(Shown(Gift + "/Window/Cards/Card" + std::to_string(t)));
  EXPECT_TRUE(Shown(Gift + "/Window/DoneButton"));
  EXPECT_EQ(Count(mark, eng::LogLevel::Info, "Tier 0"), 1);
  EXPECT_EQ(Count(mark, eng::LogLevel::Info, "Gift Message 1"), 1);
  EXPECT_EQ(Count(mark, eng::LogLevel::Info, text), 1);
  Frame();
  if (gained) {
    // Product1 went from 7 to 8 or Product4 from 2 to 3, and the store's own label has to show the
    // new count one frame later.
    const bool nitro = Pref("Product1") == 8;
    EXPECT_EQ(Label(std::string("/Canvas/StoreScreen/Items/Item") + (nitro ? "0" : "3") + "/Owned"), nitro ? "8" : "3");
  }
  ASSERT_TRUE(Tap(Gift + "/Window/DoneButton"));
  EXPECT_EQ(Count(mark, eng::LogLevel::Info, "Gift Message 2"), 1);
  EXPECT_FALSE(Shown(Gift));
  EXPECT_TRUE(Shown("/Canvas/StoreScreen"));
}

}  // namespace
