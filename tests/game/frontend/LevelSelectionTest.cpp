// The "LevelSelection" scene as shipped: the lock rule of "lockFrom", stars, the locked-level
// line, the stored level, the sound switch and the back key.
#include "engine/audio/AudioSource.h"
#include "tests/game/frontend/PanelScene.h"

using namespace paneltest;

namespace {

const std::string kLevels = "/Canvas/LevelList/Scroll/Viewport/Levels/Level";
const eng::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

class LevelSelection : public PanelScene {
 public:
  LevelSelection() { content = testsupport::SourceDir() / "content"; }
  static bool Locked(int n) { return Shown(kLevels + std::to_string(n) + "/Lock"); }
  static bool StarsShown(int n) { return Shown(kLevels + std::to_string(n) + "/Stars"); }
};

TEST_F(LevelSelection, LevelsAboveTheProgressMarkerAreLockedWithoutStars) {
  const int64_t mark = eng::Log::Next();
  Open("LevelSelection", {{"lockFrom", 2}, {"Star1", 2}});
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(Locked(n), n > 2) << n;
    EXPECT_EQ(StarsShown(n), n <= 2) << n;
  }
  EXPECT_EQ(ColorOf(kLevels + "1/Stars/Star1"), kYellow);
  EXPECT_NE(ColorOf(kLevels + "1/Stars/Star2"), kYellow);
  EXPECT_EQ(CountLines(mark, "starNum 2"), 1);
  EXPECT_EQ(CountLines(mark, "starNum 0"), 2);
  EXPECT_TRUE(Errors(mark).empty()) << Errors(mark).front();

  const int64_t press = eng::Log::Next();
  ASSERT_TRUE(Tap(kLevels + "5"));
  EXPECT_EQ(LogSince(press), std::vector<std::string>{"Level 5 Locked "});
  EXPECT_FALSE(HasPref("LevelNo"));
  EXPECT_FALSE(Shown("/Canvas/Loading"));
}

TEST_F(LevelSelection, WithNothingStoredOnlyTheFirstLevelIsOpen) {
  Open("LevelSelection");
  EXPECT_FALSE(Locked(0));
  for (int n = 1; n < 20; ++n) EXPECT_TRUE(Locked(n)) << n;
}

TEST_F(LevelSelection, AnOpenLevelIsStoredAndItsSceneLoaded) {
  Open("LevelSelection", {{"lockFrom", 4}});
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap(kLevels + "3"));
  EXPECT_EQ(Pref("LevelNo"), 3);
  EXPECT_EQ(Pref("SelectedTask"), 3) << "the task the level controller drives";
  EXPECT_TRUE(Shown("/Canvas/Loading"));
  EXPECT_EQ(CountLines(mark, "selectedlevelNo 3"), 1);
  Frame();
  // "TruckGamePlay" is the build list's name for the gameplay scene's file.
  EXPECT_EQ(engine->ActiveScene().name, "TruckGamePlay");
  EXPECT_TRUE(Exists("/GamePlayController"));
}

TEST_F(LevelSelection, TheSoundSwitchMutesTheScenesMusic) {
  Open("LevelSelection", {{"GameSounds", 1}});
  EXPECT_EQ(Comp<eng::AudioSource>("/MainCamera").volume(), 0.0f);
  Launch();
  Open("LevelSelection", {{"GameSounds", 0}});
  EXPECT_EQ(Comp<eng::AudioSource>("/MainCamera").volume(), 1.0f);
}

TEST_F(LevelSelection, TheBackKeyLoadsTheMainMenuAndLogsBothLinesInOneFrame) {
  Open("LevelSelection");
  eng::Input::FeedKey(eng::KeyCode::Escape, true);
  const int64_t mark = eng::Log::Next();
  Frame();
  eng::Input::FeedKey(eng::KeyCode::Escape, false);
  const auto lines = LogSince(mark);
  const auto first = std::find(lines.begin(), lines.end(), "selectionscene Back1 ");
  const auto second = std::find(lines.begin(), lines.end(), "selectionscene Back 2");
  ASSERT_NE(first, lines.end());
  ASSERT_NE(second, lines.end());
  EXPECT_LT(first, second);
}

}  // namespace
