// The mission screen (levels above "UnlockedLevels" dimmed and marked) and the level label.
#include "game/frontend/SelectionSceneHandler.h"
#include "tests/game/frontend/PanelScene.h"

using namespace paneltest;

namespace {

const eng::Color kWhite{1.0f};
// A locked panel loses its own tint and turns white at an alpha of 50/255, about 0.2. The locked
// label is fainter still, with 20/255, about 0.08.
const eng::Color kDimmedPanel{1.0f, 1.0f, 1.0f, 50.0f / 255.0f};
const eng::Color kDimmedLabel{1.0f, 1.0f, 1.0f, 20.0f / 255.0f};
// The tint the scene gives its mission panels. Finding it unchanged shows that open levels are not
// recoloured.
const eng::Color kPanelColour{0.2f, 0.3f, 0.4f, 1.0f};

std::string Mission(int i) { return "/Canvas/Missions/Mission" + std::to_string(i); }

TEST_F(PanelScene, WithNothingStoredOnlyLevelZeroIsOpenAndALockedLevelDimsTheLabel) {
  Open("MissionScreen");
  EXPECT_FALSE(Shown("/Canvas/Buttons/Level0/Lock"));
  EXPECT_EQ(ColorOf(Mission(0)), kPanelColour);
  for (int i = 1; i < 5; ++i) {
    EXPECT_TRUE(Shown("/Canvas/Buttons/Level" + std::to_string(i) + "/Lock")) << i;
    EXPECT_EQ(ColorOf(Mission(i)), kDimmedPanel) << i;
  }
  EXPECT_TRUE(Shown(Mission(0)));
  EXPECT_EQ(Label("/Canvas/MissionLabel"), "Mission text 0");
  EXPECT_EQ(Comp<eng::Text>("/Canvas/MissionLabel").color, kWhite);
  EXPECT_FALSE(Shown("/Canvas/LockText"));

  auto& screen = Comp<SelectionSceneHandler>("/Canvas/Screen");
  // Level 3 is above the unlocked level 0, yet it can be selected: its panel and text appear, and
  // the dimmed label and the lock text mark it as locked.
  screen.SelectLevelNo(3);
  EXPECT_FALSE(Shown(Mission(0)));
  EXPECT_TRUE(Shown(Mission(3)));
  EXPECT_EQ(Label("/Canvas/MissionLabel"), "Mission text 3");
  EXPECT_EQ(Comp<eng::Text>("/Canvas/MissionLabel").color, kDimmedLabel);
  EXPECT_TRUE(Shown("/Canvas/LockText"));

  screen.NextButtonPressed();  // a locked level is stored as well
  EXPECT_EQ(Pref("SelectedLevel"), 3);
  // Going back to an open level must undo the locked look, not just swap the panels.
  screen.LevelDidSelected(0);
  EXPECT_FALSE(Shown(Mission(3)));
  EXPECT_FALSE(Shown("/Canvas/LockText"));
}

TEST_F(PanelScene, UnlockedLevelsOpenTheLevelsUpToIt) {
  Open("MissionScreen", {{"UnlockedLevels", 2}});
  // The stored number is the highest open level, counted from zero: with 2, levels 0 to 2 are open
  // and the locks show on 3 and 4.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown("/Canvas/Buttons/Level" + std::to_string(i) + "/Lock"), i > 2) << i;
  Comp<SelectionSceneHandler>("/Canvas/Screen").SelectLevelNo(2);
  EXPECT_FALSE(Shown("/Canvas/LockText"));
}

TEST_F(PanelScene, TheLevelLabelShowsTheStoredLevel) {
  Open("MissionScreen");
  EXPECT_EQ(Label("/Canvas/LevelLabel"), "Level 0");
  // Starts over before the second opening, so the label has to take the 4 from the preferences
  // when its scene starts.
  Launch();
  Open("MissionScreen", {{"SelectedLevel", 4}});
  EXPECT_EQ(Label("/Canvas/LevelLabel"), "Level 4");
}

}  // namespace
