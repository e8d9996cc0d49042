// The main path's task list on its shipped panel: stars, the page on arrival, the highlight, and
// the way on to the loading panel or back to the showroom.
#include "engine/ui/Button.h"
#include "game/frontend/TaskSelection.h"
#include "tests/game/frontend/PanelScene.h"

using namespace paneltest;

namespace {

// Opens the task list of the "Menu" test scene with chosen saved keys, then compares what the
// panel shows and stores with what is expected. OpenList writes the keys before the scene loads
// and passes through the showroom, so the list comes up as it does for a player. From there the
// tests read star colours, pages and highlights, tap tasks and arrows, and follow Play and Back to
// the neighbouring panels.
const std::string kList = "/Canvas/TaskList";
// Tasks count from 0, ten to a page: 9 gives /FirstPanel/Task9 and 10 gives /SecondPanel/Task10.
std::string TaskPath(int n) {
  return kList + (n < 10 ? "/FirstPanel/Task" : "/SecondPanel/Task") + std::to_string(n);
}
const eng::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const eng::Color kSceneGrey{0.35f, 0.37f, 0.42f, 1.0f};

class TaskList : public PanelScene {
 public:
  /// Loads the menu, then opens the task list as the showroom does.
  void OpenList(const Prefs& prefs = {}) {
    Open("Menu", prefs);
    // The showroom gets one frame of its own before it gives way to the list, and the list gets
    // one too, so first-frame callbacks have run before a test looks.
    At("/Canvas/Showroom").SetActive(true);
    Frame();
    At("/Canvas/Showroom").SetActive(false);
    At(kList).SetActive(true);
    Frame();
  }
  // Reads activeSelf, so a highlight on the hidden page counts as well; a stray one there would
  // show up in the result.
  static std::vector<int> Highlighted() {
    std::vector<int> out;
    for (int n = 0; n < 20; ++n)
      if (At(TaskPath(n) + "/Highlight").activeSelf()) out.push_back(n);
    return out;
  }
};

TEST_F(TaskList, BestStarsLightTheirImagesYellowAndLeaveTheRestAsTheSceneHasThem) {
  OpenList({{"Star4", 2}, {"Star12", 3}});
  // Star4 = 2 lights stars 0 and 1 and leaves star 2 grey. Task 5 has no saved key, so its three
  // stars keep the scene's colour.
  const std::pair<int, std::vector<eng::Color>> expected[] = {
      {4, {kYellow, kYellow, kSceneGrey}},
      {12, {kYellow, kYellow, kYellow}},
      {5, {kSceneGrey, kSceneGrey, kSceneGrey}},
  };
  for (const auto& [task, colours] : expected)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(ColorOf(TaskPath(task) + "/Stars/Star" + std::to_string(k)), colours[size_t(k)])
          << "task " << task << " star " << k;
}

TEST_F(TaskList, EveryTaskIsOpenWhateverTheProgressMarkerSays) {
  OpenList({{"lockFrom", 0}});
  for (int n = 0; n < 20; ++n) {
    // activeSelf: the second page is hidden behind the first
    EXPECT_TRUE(At(TaskPath(n) + "/Face").activeSelf()) << n;
    EXPECT_FALSE(At(TaskPath(n) + "/Lock").activeSelf()) << n;
    EXPECT_TRUE(At(TaskPath(n) + "/Stars").activeSelf()) << n;
    EXPECT_TRUE(Comp<eng::Button>(TaskPath(n)).interactable()) << n;
  }
  EXPECT_FALSE(Shown("/Canvas/Showroom"));
}

struct ArrivalCase {
  int stored;
  bool secondPage;
};
class Arrival : public TaskList, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(Arrival, TheStoredTaskPicksThePageAndTheHighlight) {
  OpenList({{"SelectedTask", GetParam().stored}});
  EXPECT_EQ(Shown(kList + "/SecondPanel"), GetParam().secondPage);
  EXPECT_EQ(Shown(kList + "/FirstPanel"), !GetParam().secondPage);
  EXPECT_EQ(Highlighted(), std::vector<int>{GetParam().stored});
}

// The values 9 and 10 sit on either side of the page break; 0 and 19 are the first and last task.
INSTANTIATE_TEST_SUITE_P(Stored, Arrival, ::testing::Values(ArrivalCase{9, false}, ArrivalCase{10, true},
                                                             ArrivalCase{0, false}, ArrivalCase{19, true}));

TEST_F(TaskList, TappingATaskStoresItAndMovesTheHighlight) {
  OpenList({{"SelectedTask", 7}});
  ASSERT_TRUE(Tap(TaskPath(3)));
  EXPECT_EQ(Pref("SelectedTask"), 3);
  EXPECT_EQ(Highlighted(), std::vector<int>{3});

  // A task whose lock overlay shows is stored, but not highlighted.
  At(TaskPath(5) + "/Lock").SetActive(true);
  // Called directly instead of through a tap, so the choice reaches the component whatever the
  // overlay does to input.
  Comp<TaskSelection>(kList).SelectLevelNum(5);
  EXPECT_EQ(Pref("SelectedTask"), 5);
  // The highlight left task 3 as well, so no task carries one.
  EXPECT_TRUE(Highlighted().empty());
}

TEST_F(TaskList, PageArrowsSwapThePagesAndTheHoverGrowsTheTask) {
  OpenList();
  ASSERT_TRUE(Tap(kList + "/FirstPanel/NextPage"));
  EXPECT_TRUE(Shown(kList + "/SecondPanel"));
  EXPECT_FALSE(Shown(kList + "/FirstPanel"));
  ASSERT_TRUE(Tap(TaskPath(14)));
  EXPECT_EQ(Pref("SelectedTask"), 14);
  ASSERT_TRUE(Tap(kList + "/SecondPanel/PrevPage"));
  EXPECT_TRUE(Shown(kList + "/FirstPanel"));

  auto& list = Comp<TaskSelection>(kList);
  // The pointer handlers take the task's index. Hovering scales x and y by 1.1 and leaves z at 1,
  // and leaving restores all three.
  list.OnPointerEnterCalled(2);
  EXPECT_EQ(At(TaskPath(2)).transform().localScale(), eng::Vec3(1.1f, 1.1f, 1.0f));
  list.OnPointerExitCalled(2);
  EXPECT_EQ(At(TaskPath(2)).transform().localScale(), eng::Vec3(1.0f));
}

TEST_F(TaskList, PlayHandsOverToTheLoadingPanelAndBackReturnsToTheShowroom) {
  OpenList();
  ASSERT_TRUE(Tap(kList + "/PlayButton"));
  EXPECT_TRUE(Shown("/Canvas/Loading"));
  EXPECT_TRUE(Shown("/Canvas/BlackOut"));
  EXPECT_FALSE(Shown(kList));

  // Play left the list hidden and the loading panel up, so both are put back by hand before the
  // Back button is tried.
  At("/Canvas/Loading").SetActive(false);
  At(kList).SetActive(true);
  ASSERT_TRUE(Tap(kList + "/BackButton"));
  EXPECT_FALSE(Shown(kList));
  EXPECT_TRUE(Shown("/Canvas/Showroom"));
}

}  // namespace
