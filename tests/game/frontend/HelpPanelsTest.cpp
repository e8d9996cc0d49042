// The tutorial steps, the gameplay help and map panels and the topic help panels on tiny scenes
// built in code: what is shown when, the buttons' states and the saved "HelpToShow".
#include <functional>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "game/frontend/GPHelpController.h"
#include "game/frontend/GPMapController.h"
#include "game/frontend/HelpController.h"
#include "game/frontend/MapView.h"
#include "game/frontend/TutotialManager.h"
#include "tests/game/frontend/FrontendScene.h"

using namespace frontendtest;

namespace {

class HelpPanels : public FrontendScene {
 protected:
  void SetUp() override {
    // Also clears what an earlier call left, which lets a test call SetUp again to start over.
    Launch();
    engine->NewScene("Here", 0);
  }
  static eng::GameObject& Make(const std::string& name, bool active = true) {
    eng::GameObject& o = eng::GameObject::Create(name);
    // Applied before the caller adds components, so those of a hidden object are added while it is
    // inactive.
    o.SetActive(active);
    return o;
  }
  /// A tutorial of three steps with delays 2, 0 and 5 s under a hidden parent.
  TutotialManager& Tutorial(std::vector<eng::GameObject*>& steps) {
    eng::GameObject& parent = Make("TutorialUI", false);
    // The fields are filled in after AddComponent, and a test may still change them once Tutorial
    // returns. This works as long as no frame runs in between.
    auto& t = Make("Tutorial").AddComponent<TutotialManager>();
    t.EnableTutorial = true;
    t.TutorialUIParent = &parent;
    const float delays[] = {2, 0, 5};
    for (int i = 0; i < 3; ++i) {
      eng::GameObject& step = eng::GameObject::Create("Step" + std::to_string(i), &parent.transform());
      steps.push_back(&step);
      TutorialHelp h;
      h.HelpGO = &step;
      h.Delay = delays[i];
      t.Tutorial.push_back(h);
    }
    return t;
  }
};

TEST_F(HelpPanels, TutorialShowsEachStepAfterItsDelayAndSavesTheNextIndex) {
  std::vector<eng::GameObject*> steps;
  TutotialManager& t = Tutorial(steps);
  Frame(1);
  EXPECT_TRUE(Shown("/TutorialUI"));
  // With the frame above this makes 115 frames, about 1.92 s, just short of step 0's 2 s. The next
  // 0.2 s brings it to 127 frames, about 2.12 s. Nothing in the setup hides the steps, so that is
  // the manager's work.
  Seconds(1.9);
  EXPECT_FALSE(steps[0]->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(steps[0]->activeSelf());

  t.TutorialHelpDidCompleted(1);  // not the current step: ignored
  t.TutorialHelpDidCompleted(0);
  EXPECT_FALSE(steps[0]->activeSelf());
  // The saved value is the step to show next, written when a step is confirmed and not when it
  // appears.
  EXPECT_EQ(Pref("HelpToShow"), 1);
  Frame(1);
  EXPECT_TRUE(steps[1]->activeSelf()) << "a zero delay shows the step in the next frame";

  t.TutorialHelpDidCompleted(1);
  t.TutorialHelpDidCompleted(1);  // a repeated confirm cannot skip step 2
  EXPECT_EQ(Pref("HelpToShow"), 2);
  // Step 2's 5 s count from the confirm of step 1: 4.9 s is too early, 5.1 s is enough.
  Seconds(4.9);
  EXPECT_FALSE(steps[2]->activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(steps[2]->activeSelf());
  t.TutorialHelpDidCompleted(2);
  EXPECT_EQ(Pref("HelpToShow"), 3);
  // Longer than the longest delay, so a tutorial that began again at step 0 would be caught.
  Seconds(10);
  for (eng::GameObject* s : steps) EXPECT_FALSE(s->activeSelf());
}

TEST_F(HelpPanels, TutorialResumesAtTheSavedStepAndStaysFinishedPastTheLast) {
  const struct {
    int saved;
    // The index is compared with each step number below, and -1 equals none of them, so all three
    // steps must be hidden. The cases are a step in the middle, the value just past the last, one
    // far past it and a negative one.
    int shown;  // -1: nothing
  } cases[] = {{1, 1}, {3, -1}, {7, -1}, {-2, -1}};
  for (const auto& c : cases) {
    // Each case needs its own engine and scene. The saved key is then set before the first frame,
    // so the tutorial finds it when it starts.
    SetUp();
    eng::PlayerPrefs::SetInt("HelpToShow", c.saved);
    std::vector<eng::GameObject*> steps;
    Tutorial(steps);
    // Outlasts the longest delay of 5 s. In the first case step 1 is never confirmed, so step 2
    // must not follow it.
    Seconds(6);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(steps[size_t(i)]->activeSelf(), i == c.shown) << c.saved << " step " << i;
    // Showing a step, or finding none to show, leaves the saved value alone, even an out-of-range
    // one.
    EXPECT_EQ(Pref("HelpToShow"), c.saved);
  }
}

TEST_F(HelpPanels, DisabledTutorialHidesItsParent) {
  std::vector<eng::GameObject*> steps;
  TutotialManager& t = Tutorial(steps);
  t.EnableTutorial = false;
  // Shown on purpose, so that finding it hidden later proves the manager did it. Three seconds
  // would also have been enough for step 0 to appear.
  t.TutorialUIParent->SetActive(true);
  Seconds(3);
  EXPECT_FALSE(Shown("/TutorialUI"));
  EXPECT_EQ(Pref("HelpToShow"), 0);
}

TEST_F(HelpPanels, HelpPanelOpensOnArrivalClosesAfterSixSecondsAndIgnoresClicksDuringAClip) {
  eng::GameObject& menu = Make("HelpMenu", false);
  auto& anim = menu.AddComponent<eng::Animation>();
  // Off, so a clip seen playing was started by the controller.
  anim.playAutomatically = false;
  for (const char* name : {"DialogAnimShow", "DialogAnimHide"}) {
    eng::AnimationClip c;
    c.name = name;
    c.length = 0.5f;
    anim.clips.push_back(c);
  }
  // Menu and buttons start in the opposite state to the one expected after the first frame, so
  // each of those checks needs a change by the controller.
  eng::GameObject& helpBtn = Make("HelpBtn");
  eng::GameObject& closeBtn = Make("CloseBtn", false);
  auto& help = Make("Help").AddComponent<GPHelpController>();
  help.HelpMenu = &menu;
  help.HelpBtn = &helpBtn;
  help.CloseBtn = &closeBtn;
  Frame(1);
  EXPECT_TRUE(help.isHelpShow);
  EXPECT_TRUE(menu.activeSelf());
  EXPECT_TRUE(anim.IsPlaying("DialogAnimShow"));
  EXPECT_TRUE(closeBtn.activeSelf());
  EXPECT_FALSE(helpBtn.activeSelf());

  help.HelpClick();  // the show clip still plays
  EXPECT_TRUE(help.isHelpShow);
  // 364 frames have passed by now, about 6.07 s, just over the six seconds. Had the click above
  // been obeyed, the panel would have closed early and "DialogAnimHide" would have ended long ago.
  Seconds(6.05);
  EXPECT_FALSE(help.isHelpShow);
  EXPECT_TRUE(anim.IsPlaying("DialogAnimHide"));
  EXPECT_FALSE(helpBtn.activeSelf());
  // The help button returns only once the half-second hide clip is over; 0.6 s covers it.
  Seconds(0.6);
  EXPECT_TRUE(helpBtn.activeSelf());
  EXPECT_FALSE(closeBtn.activeSelf());
  EXPECT_TRUE(menu.activeSelf()) << "the panel stays active after the hide clip";

  help.HelpClick();
  EXPECT_TRUE(help.isHelpShow);
  EXPECT_TRUE(anim.IsPlaying("DialogAnimShow"));
  Seconds(0.6);
  EXPECT_TRUE(closeBtn.activeSelf());
  EXPECT_FALSE(helpBtn.activeSelf());
}

TEST_F(HelpPanels, MapPanelTogglesTheAnimatorFlagAndButtonsFollowTheLastScheduledCall) {
  eng::GameObject& map = Make("MapMenu");
  auto& animator = map.AddComponent<eng::Animator>();
  // Starts false, so the true read after one frame is the controller's doing.
  animator.parameters.values = {{"showMap", false}};
  eng::GameObject& mapBtn = Make("MapBtn");
  eng::GameObject& closeBtn = Make("CloseBtn", false);
  auto& c = Make("Map").AddComponent<GPMapController>();
  c.MapMenu = &map;
  c.MapBtn = &mapBtn;
  c.CloseBtn = &closeBtn;
  c.animator = &animator;
  Frame(1);
  EXPECT_TRUE(animator.GetBool("showMap"));
  EXPECT_TRUE(mapBtn.activeSelf());
  // The flag flips at once, but the buttons swap about half a second later.
  Seconds(0.55);
  EXPECT_FALSE(mapBtn.activeSelf());
  EXPECT_TRUE(closeBtn.activeSelf());

  c.MapClick();
  EXPECT_FALSE(animator.GetBool("showMap"));
  // Counted from the first click, the hide call is due at 0.5 s and the second click's appear call
  // at 0.7 s. Neither cancels the other, so at 0.55 s the map button shows although the map is
  // open, and at 0.75 s the close button has replaced it.
  Seconds(0.2);
  c.MapClick();  // reopened within the half second
  EXPECT_TRUE(animator.GetBool("showMap"));
  Seconds(0.35);  // the hide call is due first: it shows the map button
  EXPECT_TRUE(mapBtn.activeSelf());
  Seconds(0.2);  // then the appear call
  EXPECT_FALSE(mapBtn.activeSelf());
  EXPECT_TRUE(closeBtn.activeSelf());
  EXPECT_TRUE(map.activeSelf());
}

TEST_F(HelpPanels, MapMarkersFollowTheirTargetsThroughHidingDestroyAndANewTargetList) {
  auto& view = Make("Map").AddComponent<MapView>();
  // A single centre at the origin, so a marker's place is simply the target's position times 0.3.
  view.sheetCentres = {eng::Vec3(0)};
  view.metresAcross = 800;
  view.mapSize = 240;  // 0.3 canvas units a metre
  std::vector<eng::GameObject*> targets, markers;
  for (int k = 0; k < 3; ++k) {
    targets.push_back(&Make("Target" + std::to_string(k)));
    targets.back()->transform().SetPosition({10.0f * float(k + 1), 0, -20});
    markers.push_back(&Make("Marker" + std::to_string(k)));
    view.targets.push_back(targets.back());
    view.targetMarkers.push_back(&markers.back()->AddComponent<eng::RectTransform>());
  }
  auto at = [&](int k) { return markers[size_t(k)]->GetComponent<eng::RectTransform>()->anchoredPosition(); };
  Frame(1);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(markers[size_t(k)]->activeSelf()) << k;
  // Target 1 stands at x 20, z -20: times 0.3 that is 6 and -6. World z becomes the map's y, and
  // height plays no part.
  EXPECT_NEAR(at(1).x, 6.0f, 1e-4f);
  EXPECT_NEAR(at(1).y, -6.0f, 1e-4f);

  targets[0]->SetActive(false);
  // The view's list keeps its entry for the destroyed object. Targets and markers are paired by
  // index, so removing the entry would shift target 2 to the wrong marker.
  eng::DestroyImmediate(targets[1]);
  targets[2]->transform().SetPosition({-100, 0, 50});
  Frame(1);
  EXPECT_FALSE(markers[0]->activeSelf()) << "hidden target";
  EXPECT_FALSE(markers[1]->activeSelf()) << "destroyed target";
  // -100 and 50 metres times 0.3.
  EXPECT_NEAR(at(2).x, -30.0f, 1e-4f);
  EXPECT_NEAR(at(2).y, 15.0f, 1e-4f);

  targets[0]->SetActive(true);
  Frame(1);
  EXPECT_TRUE(markers[0]->activeSelf()) << "a target shown again gets its marker back";
  EXPECT_FALSE(markers[1]->activeSelf());

  // A new list: the destroyed target's marker stands for a new one.
  eng::GameObject& fresh = Make("Fresh");
  fresh.transform().SetPosition({0, 0, 40});
  // Replaces the entry in place, so marker 1 serves the new target: 40 m north times 0.3 is 12.
  view.targets[1] = &fresh;
  Frame(1);
  EXPECT_TRUE(markers[1]->activeSelf());
  EXPECT_NEAR(at(1).y, 12.0f, 1e-4f);
}

TEST_F(HelpPanels, TopicPanelsStartHiddenAndEachButtonClosesOnlyItsOwn) {
  auto& h = Make("Topics").AddComponent<HelpController>();
  // Pointers to the controller's fields let one loop fill them. Their order must match that of
  // `buttons` below, since panel i is checked against button i.
  eng::Ref<eng::GameObject>* fields[] = {&h.RaceHelp, &h.ExcavatorModeSwitchHelp, &h.ExGearBoxHelp,
                                         &h.TruckGearBoxHelp, &h.AboutDirtHelp};
  std::vector<eng::GameObject*> panels;
  for (int i = 0; i < 5; ++i) {
    panels.push_back(&Make("Panel" + std::to_string(i)));
    *fields[i] = panels.back();
  }
  Frame(1);
  for (eng::GameObject* p : panels) EXPECT_FALSE(p->activeSelf());
  const std::vector<std::function<void()>> buttons = {[&] { h.RaceButton(); }, [&] { h.ExcavatorModeSwitchButton(); },
                                                      [&] { h.ExGearBoxButton(); }, [&] { h.TruckGearBoxButton(); },
                                                      [&] { h.AboutDirtButton(); }};
  for (int i = 0; i < 5; ++i) {
    // All panels are shown again before each press, so a button that closed a second panel would
    // be noticed.
    for (eng::GameObject* p : panels) p->SetActive(true);
    buttons[size_t(i)]();
    for (int k = 0; k < 5; ++k) EXPECT_EQ(panels[size_t(k)]->activeSelf(), k != i) << "button " << i << " panel " << k;
  }
}

TEST_F(HelpPanels, InTheGameplaySceneTheTutorialMapAndHelpAnswerTheirButtonsAndTheMapFollowsTheTruck) {
  // Set before the scene opens, because the task decides which map sheet and targets it shows.
  eng::PlayerPrefs::SetInt("SelectedTask", 0);
  Open("GamePlay");
  Frame(2);
  EXPECT_TRUE(Shown("/Canvas/HelpMenu"));
  EXPECT_TRUE(Shown("/Canvas/HelpClose"));
  EXPECT_FALSE(Shown("/Canvas/HelpButton"));
  EXPECT_TRUE(Shown("/Canvas/MapMenu/Sheets/Hilly"));
  EXPECT_FALSE(Shown("/Canvas/MapMenu/Sheets/Offroad"));
  ASSERT_TRUE(Shown("/Canvas/MapMenu/Markers/Vehicle"));
  EXPECT_TRUE(Shown("/Canvas/MapMenu/Markers/Target0")) << "task 0's first checkpoint";

  // 100 m north moves the truck's marker up by 100 × 210 / 820 canvas units.
  eng::GameObject& truck = At("/Vehicles/PlainTruck");
  auto* marker = At("/Canvas/MapMenu/Markers/Vehicle").GetComponent<eng::RectTransform>();
  // Read before the truck moves. Comparing the difference keeps the test free of where the truck
  // starts.
  const eng::Vec2 before = marker->anchoredPosition();
  truck.transform().SetPosition(truck.transform().GetPosition() + eng::Vec3(0, 0, 100));
  Frame(1);
  EXPECT_NEAR(marker->anchoredPosition().y - before.y, 25.61f, 0.01f);
  EXPECT_NEAR(marker->anchoredPosition().x, before.x, 0.01f);

  // 99 frames, 1.65 s, have run since the scene opened; the first tutorial step must be up by
  // then.
  Seconds(1.6);
  ASSERT_TRUE(Shown("/Canvas/TutorialUI/Step0"));
  ASSERT_TRUE(Tap("/Canvas/TutorialUI/Step0/OkButton"));
  EXPECT_EQ(Pref("HelpToShow"), 1);
  EXPECT_FALSE(Shown("/Canvas/TutorialUI/Step0"));

  ASSERT_TRUE(Tap("/Canvas/MapMenu/MapClose"));
  EXPECT_FALSE(At("/Canvas/MapMenu").GetComponent<eng::Animator>()->GetBool("showMap"));
  // Outlasts the half second after which the map button comes back.
  Seconds(0.6);
  EXPECT_TRUE(Shown("/Canvas/MapButton"));
  ASSERT_TRUE(Tap("/Canvas/MapButton"));
  EXPECT_TRUE(At("/Canvas/MapMenu").GetComponent<eng::Animator>()->GetBool("showMap"));

  // This brings the total to 435 frames, 7.25 s: past the close at 6 s with over a second left for
  // its clip.
  Seconds(5);  // the help panel's own close, 6 s after arrival, and its clip
  EXPECT_TRUE(Shown("/Canvas/HelpButton"));
  EXPECT_FALSE(Shown("/Canvas/HelpClose"));
  ASSERT_TRUE(Tap("/Canvas/HelpButton"));
  EXPECT_TRUE(At("/HelpPanels").GetComponent<GPHelpController>()->isHelpShow);
}

}  // namespace
