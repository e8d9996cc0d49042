// The back key: the main menu's and the gameplay scene's exit dialogues (copies of a template,
// the game at 1/100 speed while one is open) and the selection screen's way back.
#include "engine/input/Input.h"
#include "tests/game/frontend/PanelScene.h"
#include "tests/game/play/GamePlayScene.h"

using namespace paneltest;

namespace {

/// The shown copies of the exit dialogue under `parent` (the template itself stays hidden; a copy
/// is named after it with "(Clone)").
std::vector<eng::GameObject*> OpenDialogues(const std::string& parent) {
  std::vector<eng::GameObject*> out;
  eng::Transform& t = PanelScene::At(parent).transform();
  for (int i = 0; i < t.childCount(); ++i) {
    eng::GameObject& c = t.GetChild(i)->gameObject();
    // The exact name keeps the template "ExitDialogue" out even if it were shown, and
    // activeInHierarchy leaves out a copy that is itself hidden or has a hidden parent. Only
    // direct children of `parent` are searched.
    if (c.name == "ExitDialogue(Clone)" && c.activeInHierarchy()) out.push_back(&c);
  }
  return out;
}

class MainMenuBack : public PanelScene {
 public:
  void SetUp() override {
    PanelScene::SetUp();
    Open("Menu");
  }
  // Returns false without a click unless exactly one dialogue is open. The button is looked up
  // under the open copy's own path, so the click cannot land on the hidden template.
  bool TapOnDialogue(const std::string& button) {
    auto open = OpenDialogues("/Canvas");
    if (open.size() != 1) return false;
    return eng::EventSystem::current()->Click(*eng::automation::FindPath(open[0]->Path() + "/Window/Buttons/" + button));
  }
};

TEST_F(MainMenuBack, EscapeOpensTheDialogueAtAHundredthSpeedAndClosesItAgain) {
  int64_t mark = eng::Log::Next();
  PressEscape();
  EXPECT_EQ(OpenDialogues("/Canvas").size(), 1u);
  EXPECT_FLOAT_EQ(TimeScale(), 0.01f);
  // Only the first two lines are held to a fixed order. Later ones, the ad request among them, are
  // counted by text, so more logging after these two does not break the test.
  const auto lines = LogSince(mark);
  const std::vector<std::string> expected = {"Escape Button Pressed", "Instantiating Exit Dialogue"};
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), expected);
  EXPECT_EQ(CountLines(mark, "Exit Dialogue"), 1);
  EXPECT_EQ(CountLines(mark, "Get Ad Type MainMenuExitDialogue"), 1);
  EXPECT_FALSE(Shown("/Canvas/ExitDialogue")) << "the template stays hidden";

  // A new mark drops the opening's lines. The closing press is then compared with the whole log,
  // so one extra line fails it.
  mark = eng::Log::Next();
  PressEscape();
  EXPECT_TRUE(OpenDialogues("/Canvas").empty());
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(LogSince(mark), (std::vector<std::string>{"Escape Button Pressed", "Destroy Exit Dialogue"}));

  PressEscape();
  EXPECT_EQ(OpenDialogues("/Canvas").size(), 1u) << "a third press opens a new dialogue";
  EXPECT_FLOAT_EQ(TimeScale(), 0.01f);
}

TEST_F(MainMenuBack, NoClosesTheDialogueAndTheNextEscapeOpensAFreshOne) {
  PressEscape();
  ASSERT_TRUE(TapOnDialogue("NoButton"));
  // One more frame runs before the dialogues are counted, so the test does not demand that the
  // copy is gone within the click itself.
  Frame();
  EXPECT_TRUE(OpenDialogues("/Canvas").empty());
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

  const int64_t mark = eng::Log::Next();
  PressEscape();
  // If the No button left the controller believing a dialogue was still open, this press would
  // take the closing branch: a "Destroy" line and no new copy.
  EXPECT_EQ(CountLines(mark, "Destroy Exit Dialogue"), 0) << "no stale dialogue is destroyed";
  EXPECT_EQ(CountLines(mark, "Instantiating Exit Dialogue"), 1);
  EXPECT_EQ(OpenDialogues("/Canvas").size(), 1u);
  for (auto& e : Errors(mark)) ADD_FAILURE() << e;
}

TEST_F(MainMenuBack, YesQuitsTheGame) {
  PressEscape();
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(TapOnDialogue("YesButton"));
  EXPECT_EQ(CountLines(mark, "Quting Application"), 1);
  // Quitting is only a request here: the process runs on, so the speed can still be read after it.
  EXPECT_TRUE(eng::Application::quitRequested());
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

class GameplayBack : public gameplaytest::GamePlayScene {
 public:
  // Holds the key for one frame and releases it for another. The released frame is needed: without
  // it, two calls in a row could look like one long press.
  void PressEscape() {
    eng::Input::FeedKey(eng::KeyCode::Escape, true);
    Frame();
    eng::Input::FeedKey(eng::KeyCode::Escape, false);
    Frame();
  }
};

TEST_F(GameplayBack, EscapeOverThePauseScreenOpensTheDialogueAndClosingItRestoresFullSpeed) {
  // Taken before Start so that the ad line logged while the scene comes up is counted too.
  const int64_t start = eng::Log::Next();
  Start({{"SelectedTask", 2}});
  EXPECT_EQ(CountLines(start, "Get Ad Type GameplayStart"), 1);
  ASSERT_TRUE(Tap("/Canvas/HUD/PauseButton"));
  ASSERT_TRUE(Shown("/Canvas/PausePanel"));
  // The pause runs slower than the dialogue does, so the 0.01 expected below proves that the
  // dialogue sets its own speed over the pause's.
  ASSERT_LT(TimeScale(), 0.01f);

  const int64_t mark = eng::Log::Next();
  PressEscape();
  ASSERT_EQ(OpenDialogues("/Canvas").size(), 1u);
  EXPECT_FLOAT_EQ(TimeScale(), 0.01f);
  EXPECT_EQ(CountLines(mark, "Get Ad Type GameplayExitDialogue"), 1);
  PressEscape();
  EXPECT_TRUE(OpenDialogues("/Canvas").empty());
  // Closing sets full speed and does not bring back the pause's lower value, although the pause
  // screen is still up.
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_TRUE(Shown("/Canvas/PausePanel")) << "the pause screen stays, at full speed";

  PressEscape();
  auto open = OpenDialogues("/Canvas");
  ASSERT_EQ(open.size(), 1u);
  ASSERT_TRUE(Tap(open[0]->Path() + "/Window/Buttons/NoButton"));
  Frame();
  EXPECT_TRUE(OpenDialogues("/Canvas").empty());
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(GameplayBack, YesRequestsTheHomeAdAndTakesThePlayerHome) {
  Start({{"SelectedTask", 0}});
  PressEscape();
  auto open = OpenDialogues("/Canvas");
  ASSERT_EQ(open.size(), 1u);
  // Taken once the dialogue is open, so the lines of its opening stay out and the home ad must
  // come from the Yes button.
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap(open[0]->Path() + "/Window/Buttons/YesButton"));
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(CountLines(mark, "Get Ad Type GameplayHome"), 1);
  EXPECT_TRUE(Shown("/Canvas/Loading")) << "home: the loading overlay, then \"MainMenu\"";
}

}  // namespace
