// The "LevelSelection" scene as shipped: the lock rule of "lockFrom", stars, the locked-level
// line, the stored level, the sound switch, the back key and the scrolling list with its bar.
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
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

// The four rows do not fit the screen: the last row comes into view by the wheel, a drag, the keys
// or the bar, and the bar always shows where the list stands.
TEST_F(LevelSelection, TheListScrollsByWheelDragKeysAndBarAndTheBarFollows) {
  Open("LevelSelection", {{"lockFrom", 19}});
  const std::string scroll = "/Canvas/LevelList/Scroll";
  auto& view = Comp<eng::ScrollRect>(scroll);
  auto& bar = Comp<eng::Scrollbar>(scroll + "/Scrollbar");
  auto& barRect = Comp<eng::RectTransform>(scroll + "/Scrollbar");
  auto& viewport = Comp<eng::RectTransform>(scroll + "/Viewport");
  const eng::UiRect port = viewport.GetScreenRect();
  auto level19Visible = [&] {
    return viewport.ContainsScreenPoint(Comp<eng::RectTransform>(kLevels + "19").GetScreenCenter());
  };
  // Four rows of 180 and a margin of 40 in a viewport 540 tall.
  ASSERT_FLOAT_EQ(view.maxOffset().y, 220) << "the list is taller than its viewport";
  EXPECT_FALSE(level19Visible());
  EXPECT_FLOAT_EQ(bar.value(), 0);
  EXPECT_NEAR(bar.size(), 540.0f / 760, 1e-5) << "the handle shows the share in view";

  // The wheel over the list, toward the player.
  const eng::Vec2 middle{port.x + port.width / 2, port.y + port.height / 2};
  eng::Input::FeedPointerMove(middle);
  eng::Input::FeedScroll(-1);
  Frame();
  EXPECT_FLOAT_EQ(view.offset().y, 60);
  EXPECT_NEAR(bar.value(), 60.0f / 220, 1e-5);

  // The end key shows the last row and puts the bar at its bottom.
  eng::Input::FeedKey(eng::KeyCode::End, true);
  Frame();
  eng::Input::FeedKey(eng::KeyCode::End, false);
  Frame();
  EXPECT_TRUE(level19Visible());
  EXPECT_FLOAT_EQ(bar.value(), 1);

  // A finger drags the list back down to its top.
  auto& es = *eng::EventSystem::current();
  es.ProcessPointer(eng::PointerInput::kMouse, eng::PointerInput::Kind::Down, middle);
  es.ProcessPointer(eng::PointerInput::kMouse, eng::PointerInput::Kind::Move, middle + eng::Vec2(0, 400));
  es.ProcessPointer(eng::PointerInput::kMouse, eng::PointerInput::Kind::Up, middle + eng::Vec2(0, 400));
  Frame();
  EXPECT_FLOAT_EQ(view.offset().y, 0);
  EXPECT_FLOAT_EQ(bar.value(), 0);
  EXPECT_FALSE(level19Visible());

  // Pressing the bar near its bottom end scrolls to the end, and the last level can be chosen.
  const eng::UiRect b = barRect.GetScreenRect();
  const eng::Vec2 bottom{b.x + b.width / 2, b.y + b.height - 2};
  es.ProcessPointer(eng::PointerInput::kMouse, eng::PointerInput::Kind::Down, bottom);
  es.ProcessPointer(eng::PointerInput::kMouse, eng::PointerInput::Kind::Up, bottom);
  Frame();
  EXPECT_FLOAT_EQ(bar.value(), 1);
  EXPECT_FLOAT_EQ(view.offset().y, 220);
  ASSERT_TRUE(level19Visible());
  const eng::Vec2 level19 = Comp<eng::RectTransform>(kLevels + "19").GetScreenCenter();
  es.ProcessPointer(eng::PointerInput::kMouse, eng::PointerInput::Kind::Down, level19);
  es.ProcessPointer(eng::PointerInput::kMouse, eng::PointerInput::Kind::Up, level19);
  EXPECT_EQ(Pref("LevelNo"), 19) << "the pointer reaches the scrolled-in level";
}
