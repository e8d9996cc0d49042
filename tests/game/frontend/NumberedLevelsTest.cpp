// The numbered-level path's components on tiny scenes built in code, with a scene list of the
// names they load: the picker's cycle, the level list's locks, the play scene's setup for the
// current level, its menus and the flags "next" saves, and the destination trigger.
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "game/frontend/DestinationManager.h"
#include "game/frontend/GameManager.h"
#include "game/frontend/LevelLockManager.h"
#include "game/frontend/PlayerPositionManager.h"
#include "game/frontend/SelectionManager.h"
#include "tests/game/frontend/FrontendScene.h"

using namespace frontendtest;

namespace {

/// Empty scenes under the names the numbered path loads.
struct NamedScenes : eng::SceneSource {
  // A build that is finished from its first step, so the tests can expect the new scene one frame
  // after a load. It owns its empty error text because Error returns a reference, which must not
  // point to a temporary.
  struct Build : eng::SceneBuild {
    std::string none;
    float Step() override { return 1; }
    bool Done() const override { return true; }
    const std::string& Error() const override { return none; }
    std::vector<eng::GameObject*> TakeRoots() override { return {}; }
  };
  // "StartMenu" and "startMenu" are separate entries because the lookup is case-sensitive. "Play"
  // has to stay first: SetUp opens it as index 0 and the restart test expects that index again.
  std::vector<std::string> names = {"Play", "StartMenu", "startMenu", "levels", "loading"};
  int SceneCount() const override { return int(names.size()); }
  std::string NameAt(int i) const override { return i >= 0 && i < SceneCount() ? names[size_t(i)] : ""; }
  int IndexOf(const std::string& n) const override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == n) return int(i);
    return -1;
  }
  std::unique_ptr<eng::SceneBuild> Begin(int, std::string&) override { return std::make_unique<Build>(); }
};

// The flag that opens each level after the first; entry k belongs to level k + 2. The spellings,
// "levelThere" included, are the keys the game stores, so they must match exactly.
const char* const kKeys[9] = {"levelTwo", "levelThere", "levelFour", "levelFive", "levelSix",
                              "levelSeven", "levelEight", "levelNine", "levelTen"};

class NumberedLevels : public FrontendScene {
 protected:
  void SetUp() override {
    // The current level is static and outlives engine and scene, so it is cleared before and after
    // each test to keep one test's level out of the next.
    PlayerPositionManager::currentLevel = 0;
    Launch();
    engine->SetSceneSource(std::make_unique<NamedScenes>());
    engine->NewScene("Play", 0);
  }
  void TearDown() override {
    PlayerPositionManager::currentLevel = 0;
    FrontendScene::TearDown();
  }
  static eng::GameObject& Make(const std::string& name, bool active = true) {
    eng::GameObject& o = eng::GameObject::Create(name);
    o.SetActive(active);
    return o;
  }
  /// The nine buttons of levels two to ten, each with its lock icon as child 0.
  static std::vector<eng::Ref<eng::GameObject>> LevelButtons() {
    std::vector<eng::Ref<eng::GameObject>> out;
    for (int k = 0; k < 9; ++k) {
      eng::GameObject& b = Make("Level" + std::to_string(k + 2));
      b.AddComponent<eng::Button>();
      eng::GameObject::Create("Lock", &b.transform());
      out.emplace_back(&b);
    }
    return out;
  }
  /// A play scene of `levels` levels; the player starts away from every marker.
  PlayerPositionManager& PlayScene(int levels, bool withPlayer = true) {
    auto& p = Make("Positions").AddComponent<PlayerPositionManager>();
    // Items and maps start hidden while the start markers are shown, so switching on the current
    // level's objects and hiding the other markers are both visible changes.
    for (int i = 0; i < levels; ++i) {
      p.levelItems.emplace_back(&Make("Items" + std::to_string(i), false));
      p.maps.emplace_back(&Make("Map" + std::to_string(i), false));
      eng::GameObject& start = Make("Start" + std::to_string(i));
      // Markers stand 100 apart along x, so the player's position tells which one was used: level
      // 2 gives x = 200.
      start.transform().SetPosition({float(i) * 100, 0, 5});
      p.playerPositions.emplace_back(&start);
    }
    if (withPlayer) p.playerHolder = &Make("Player");
    return p;
  }
};

TEST_F(NumberedLevels, PickerCyclesThreeVehiclesBothWaysAndStoresTheChoice) {
  auto& s = Make("Picker").AddComponent<SelectionManager>();
  std::vector<eng::GameObject*> jets, texts;
  for (int i = 0; i < 3; ++i) {
    jets.push_back(&Make("Jet" + std::to_string(i)));
    texts.push_back(&Make("About" + std::to_string(i)));
    s.jets.emplace_back(jets.back());
    s.descriptions.emplace_back(texts.back());
  }
  // Returns the index of the active vehicle, or -1 if none or several are active, so a picker that
  // forgets to hide the previous one fails. It also checks that the description with the same
  // index is the one shown.
  auto shown = [&] {
    int n = -1, count = 0;
    for (int i = 0; i < 3; ++i)
      if (jets[size_t(i)]->activeSelf()) n = i, ++count;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(texts[size_t(i)]->activeSelf(), i == n);
    return count == 1 ? n : -1;
  };
  // All three vehicles were created active; this frame lets the picker start before the first
  // move.
  Frame(1);
  // Starting from vehicle 0, the third step wraps from 2 to 0, and the row ends on 1, where the
  // leftward row begins. That one wraps from 0 to 2.
  const int rightFrom0[] = {1, 2, 0, 1};
  for (int expected : rightFrom0) {
    s.moveRight();
    EXPECT_EQ(shown(), expected);
  }
  const int leftFrom1[] = {0, 2, 1, 0};
  for (int expected : leftFrom1) {
    s.moveLeft();
    EXPECT_EQ(shown(), expected);
  }
  // The argument decides what is stored: vehicle 0 is on show at this point, yet 2 is saved.
  s.jetSelection(2);
  Frame(1);
  EXPECT_EQ(Pref("selectedJET"), 2);
  EXPECT_EQ(SceneName(), "levels");
}

TEST_F(NumberedLevels, LevelListOpensOnlyTheSavedLevelsAndAButtonStartsItsLevel) {
  eng::PlayerPrefs::SetInt("levelTwo", 1);
  eng::PlayerPrefs::SetInt("levelThere", 1);
  eng::PlayerPrefs::SetInt("levelSeven", 1);
  // The list stays inactive until its buttons are assigned and the log position is taken, so its
  // start-up finds the buttons and its log lines are all counted.
  eng::GameObject& holder = Make("List", false);
  auto& list = holder.AddComponent<LevelLockManager>();
  list.buttons = LevelButtons();
  const int64_t since = eng::Log::Next();
  holder.SetActive(true);
  Frame(2);
  const bool open[9] = {true, true, false, false, false, true, false, false, false};
  for (int k = 0; k < 9; ++k) {
    eng::GameObject& b = *list.buttons[size_t(k)];
    // An open level has lost its lock icon altogether, which was the button's only child.
    EXPECT_EQ(b.transform().childCount() == 0, open[k]) << "lock icon of level " << k + 2;
    EXPECT_EQ(b.GetComponent<eng::Button>()->interactable(), open[k]) << "level " << k + 2;
  }
  // One line for each level without a saved flag: nine levels minus the three stored above.
  EXPECT_EQ(Count(since, eng::LogLevel::Info, "value of num is now  0"), 6);

  // The index counts from zero, so 3 is level four. It is kept in the static current level, which
  // carries it through the "loading" scene.
  list.startLevel(3);
  Frame(1);
  EXPECT_EQ(PlayerPositionManager::currentLevel, 3);
  EXPECT_EQ(SceneName(), "loading");
}

TEST_F(NumberedLevels, LevelListScrollsBySlideValueWithinTheBar) {
  auto& list = Make("List").AddComponent<LevelLockManager>();
  auto& bar = Make("Bar").AddComponent<eng::Scrollbar>();
  list.viewSlider = &bar;
  list.slideValue = 0.4f;
  list.moveLeft();
  list.moveLeft();
  // moveLeft raises the bar's value: 0.4, then 0.8, and the third step would give 1.2 but stops at
  // 1.
  EXPECT_FLOAT_EQ(bar.value(), 0.8f);
  list.moveLeft();
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  // Down from 1 in steps of 0.4: 0.6, 0.2, and then 0 in place of -0.2.
  list.moveRight();
  list.moveRight();
  list.moveRight();
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
  list.backToMain();
  Frame(1);
  EXPECT_EQ(SceneName(), "startMenu");
}

TEST_F(NumberedLevels, PlaySceneKeepsOnlyTheCurrentLevelAndPlacesThePlayer) {
  PlayerPositionManager::currentLevel = 2;
  PlayerPositionManager& p = PlayScene(4);
  Frame(2);
  for (int i = 0; i < 4; ++i) {
    // The reference turns false when its object is destroyed, so this checks that the other
    // levels' items and maps are gone, not merely hidden. The start markers are kept and just
    // switched off.
    EXPECT_EQ(bool(p.levelItems[size_t(i)]), i == 2) << "items " << i;
    EXPECT_EQ(bool(p.maps[size_t(i)]), i == 2) << "map " << i;
    EXPECT_EQ(p.playerPositions[size_t(i)]->activeSelf(), i == 2) << "start " << i;
  }
  EXPECT_TRUE(p.levelItems[2]->activeSelf());
  EXPECT_TRUE(p.maps[2]->activeSelf());
  const eng::Vec3 at = p.playerHolder->transform().GetPosition();
  EXPECT_FLOAT_EQ(at.x, 200);
  EXPECT_FLOAT_EQ(at.z, 5);
}

// Without a player there is nobody to place, so the markers are left alone, but the other levels'
// items are still removed and the scene stays open.
TEST_F(NumberedLevels, PlaySceneWithoutPlayerLeavesTheStartMarkersShown) {
  PlayerPositionManager::currentLevel = 1;
  PlayerPositionManager& p = PlayScene(3, false);
  Frame(2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.playerPositions[size_t(i)]->activeSelf());
  EXPECT_FALSE(bool(p.levelItems[0]));
  EXPECT_EQ(SceneName(), "Play");
}

TEST_F(NumberedLevels, PastTheLastLevelThePlaySceneStartsOverAtTheLevelList) {
  // Ten levels use the indices 0 to 9, so 10 is the value that "next" leaves behind after the last
  // one.
  PlayerPositionManager::currentLevel = 10;
  PlayScene(10);
  Frame(2);
  EXPECT_EQ(SceneName(), "levels");
  EXPECT_EQ(PlayerPositionManager::currentLevel, 0);
}

TEST_F(NumberedLevels, NextStoresTheFlagOfTheFollowingLevelOnly) {
  // Level index played, then the key that "next" stores (none after level ten).
  const struct {
    // The index counts from zero and the key names from one: after index 0, level one, the flag of
    // level two is stored.
    int level;
    const char* key;
  } cases[] = {{0, "levelTwo"}, {1, "levelThere"}, {8, "levelTen"}, {9, nullptr}};
  for (const auto& c : cases) {
    // Run again for each case, because the previous one ended in the "loading" scene and needs a
    // fresh engine with "Play" open.
    SetUp();
    for (const char* key : kKeys) eng::PlayerPrefs::SetInt(key, 0);  // the store is shared by the cases
    PlayerPositionManager::currentLevel = c.level;
    auto& gm = Make("Game").AddComponent<GameManager>();
    Frame(1);
    gm.nextLevel();
    Frame(1);
    // All nine keys are read, so a flag stored for a wrong level fails as well. After level ten
    // none is set, but the level still advances to 10.
    for (const char* key : kKeys)
      EXPECT_EQ(Pref(key), c.key && std::string(key) == c.key ? 1 : 0) << "after level " << c.level << ": " << key;
    EXPECT_EQ(PlayerPositionManager::currentLevel, c.level + 1);
    EXPECT_EQ(SceneName(), "loading");
  }
}

TEST_F(NumberedLevels, MenusSetTheTimeScaleAndRestartReloadsTheSameScene) {
  // A scale other than 1, together with three visible menus, shows that the manager resets all of
  // this as it is activated, before a frame has run.
  eng::Time::SetTimeScale(0.5f);
  eng::GameObject& pause = Make("Pause");
  eng::GameObject& failed = Make("Failed");
  eng::GameObject& complete = Make("Complete");
  eng::GameObject& holder = Make("Game", false);
  auto& gm = holder.AddComponent<GameManager>();
  gm.pauseMenu = &pause;
  gm.levelFailedMenu = &failed;
  gm.levelCompleteMenu = &complete;
  holder.SetActive(true);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(pause.activeSelf() || failed.activeSelf() || complete.activeSelf());

  gm.pauseGame();
  EXPECT_TRUE(pause.activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  gm.resumeGame();
  EXPECT_FALSE(pause.activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  gm.levelFailed();
  EXPECT_TRUE(failed.activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);

  // Called from the failed menu with time stopped. The same scene comes back under its own index,
  // and no level flag is written on the way.
  gm.restartGame();
  Frame(1);
  EXPECT_EQ(SceneName(), "Play");
  EXPECT_EQ(engine->ActiveScene().buildIndex, 0);
  EXPECT_EQ(Pref("levelTwo"), 0);
}

TEST_F(NumberedLevels, DestinationCompletesOnlyForTheTaggedArrival) {
  eng::GameObject& complete = Make("Complete");
  eng::GameObject& holder = Make("Game", false);
  auto& gm = holder.AddComponent<GameManager>();
  gm.levelCompleteMenu = &complete;
  holder.SetActive(true);
  // The destination is not handed the game manager, so it has to find it in the scene; the manager
  // is therefore made and activated first.
  auto& dest = Make("Destination").AddComponent<DestinationManager>();
  dest.Tag = "Player";
  Frame(1);
  eng::GameObject& stranger = Make("Stranger");
  stranger.tag = "TrafficCar";
  eng::GameObject& truck = Make("Truck");
  truck.tag = "Player";

  const int64_t since = eng::Log::Next();
  // The collision is filled in by hand and passed to the handler directly, so no physics step is
  // involved. Its gameObject is the arriving party, whose tag is compared with dest.Tag.
  eng::Collision hit;
  hit.gameObject = &stranger;
  dest.OnCollisionEnter(hit);
  EXPECT_FALSE(complete.activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  hit.gameObject = &truck;
  dest.OnCollisionEnter(hit);
  EXPECT_TRUE(complete.activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  // The object's name follows the text without a space. The line is written for the matching tag
  // alone, so the stranger leaves no trace in the log.
  EXPECT_EQ(Count(since, eng::LogLevel::Info, "inside the CollsionEnterTruck"), 1);
  EXPECT_EQ(Count(since, eng::LogLevel::Info, "inside the CollsionEnterStranger"), 0);
}

}  // namespace
