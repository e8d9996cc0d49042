// The loading components on tiny scenes built in code, with a scene source whose build progress
// the test sets: the loader's fill and percentage, the slider panel's activation threshold, the
// canvas fade, the random hint and the black-out overlay.
#include <cmath>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/frontend/ASyncSceneLoader.h"
#include "game/frontend/BlackOutHandler.h"
#include "game/frontend/FullScreenOption.h"
#include "game/frontend/HDK_UIFade.h"
#include "game/frontend/LoadingHelpHandler.h"
#include "game/frontend/LoadingManager.h"
#include "tests/game/frontend/FrontendScene.h"

using namespace frontendtest;

namespace {

/// Two scenes, "Here" and "Next"; building "Next" reports `progress` until `done` is set.
struct ManualSource : eng::SceneSource {
  // The build keeps a reference to the source instead of copying its values, so a change the test
  // makes to progress, done or error reaches a load that is already running. The source therefore
  // has to outlive its builds. TakeRoots hands over no objects, which makes "Next" an empty scene
  // that a test recognises by its name.
  struct Build : eng::SceneBuild {
    ManualSource& s;
    explicit Build(ManualSource& src) : s(src) {}
    float Step() override { return s.progress; }
    bool Done() const override { return s.done; }
    const std::string& Error() const override { return s.error; }
    std::vector<eng::GameObject*> TakeRoots() override { return {}; }
  };
  float progress = 0;
  bool done = false;
  std::string error;
  int SceneCount() const override { return 2; }
  std::string NameAt(int i) const override { return i == 0 ? "Here" : i == 1 ? "Next" : ""; }
  // An unknown name, the empty string included, gives -1. The test with an unset LevelName relies
  // on this to reach the build-list error.
  int IndexOf(const std::string& n) const override { return n == "Here" ? 0 : n == "Next" ? 1 : -1; }
  std::unique_ptr<eng::SceneBuild> Begin(int, std::string&) override { return std::make_unique<Build>(*this); }
  /// Sets the build's own progress so that the engine reports exactly `reported` (it scales by 0.9).
  void Report(float reported) {
    // Division followed by multiplication can miss the wanted float by a rounding step, and a
    // reported 0.49999997 would turn the label "50" into "49". The first loop moves p up one
    // representable value at a time until the result is no longer too small, the second moves it
    // down until it is no longer too large. The argument must not exceed 0.9f: the result is
    // capped there, so the first loop would never end.
    float p = reported / 0.9f;
    while (std::min(0.9f, 0.9f * p) < reported) p = std::nextafter(p, 2.0f);
    while (std::min(0.9f, 0.9f * p) > reported) p = std::nextafter(p, -1.0f);
    progress = p;
  }
};

class LoadingParts : public FrontendScene {
 protected:
  // Non-owning: the engine holds the source, and the tests steer the build through this pointer.
  ManualSource* source = nullptr;
  void SetUp() override {
    Launch();
    auto s = std::make_unique<ManualSource>();
    // The address is taken before the move, because s is null afterwards.
    source = s.get();
    engine->SetSceneSource(std::move(s));
    engine->NewScene("Here", 0);
  }
  // An object made with active = false lets a test see whether the component under test switches
  // it on.
  static eng::GameObject& Make(const std::string& name, bool active = true) {
    eng::GameObject& o = eng::GameObject::Create(name);
    o.SetActive(active);
    return o;
  }
};

// Follows one load from the call to the scene change: the immediate reset of the screen, a
// one-second wait for the fade, the display of progress, and the switch once the build is done.
TEST_F(LoadingParts, AsyncLoaderWaitsOutTheFadeThenShowsFillAndTruncatedPercentage) {
  eng::GameObject& screen = Make("LoadingScreen", false);
  screen.AddComponent<eng::CanvasGroup>().SetAlpha(0);
  auto& fade = screen.AddComponent<HDK_UIFade>();
  eng::GameObject& black = Make("Black");
  black.AddComponent<eng::CanvasGroup>();
  auto& blackFade = black.AddComponent<HDK_UIFade>();
  eng::GameObject& fill = Make("Fill");
  auto& bar = fill.AddComponent<eng::Image>();
  bar.SetFillAmount(0);
  auto& percent = Make("Percent").AddComponent<eng::Text>();
  // A placeholder the loader would not write, so the "0" expected below must come from the load
  // call.
  percent.text = "--";
  eng::GameObject& circle = Make("Circle");
  auto& spin = circle.AddComponent<eng::Animation>();
  spin.clips.push_back(eng::AnimationClip{});
  spin.clips.back().name = "Spin";
  spin.clips.back().length = 1;
  spin.clips.back().wrapMode = eng::WrapMode::Loop;

  auto& loader = Make("Loader").AddComponent<ASyncSceneLoader>();
  loader.CircleLoadingEffect = &spin;
  loader.BlackGui = &blackFade;
  loader.LoadingScreen = &fade;
  loader.LoadingScaleImage = &fill;
  loader.LoadingPercentage = &percent;
  Frame(1);

  // Starting from a slowed clock proves that the call itself puts the time scale back to 1.
  eng::Time::SetTimeScale(0.25f);
  loader.DemoSceneLoadAsync("Next");
  EXPECT_EQ(percent.text, "0");
  EXPECT_TRUE(screen.activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(spin.isPlaying());
  EXPECT_TRUE(blackFade.TextIn);
  EXPECT_TRUE(fade.TextIn);
  EXPECT_TRUE(screen.GetComponent<eng::CanvasGroup>()->blocksRaycasts());

  // Progress is already above zero during the wait, so a load that began too early would show up
  // in the fill or the label.
  source->Report(0.3f);
  // 0.95 s here and 0.1 s below bracket the one-second wait. At 1.5 per second the alpha is full
  // after about 0.67 s, so it has been resting at its limit of 1 for a while.
  Seconds(0.95);  // the fade-in wait: no load yet, nothing moves
  EXPECT_EQ(loader.operation(), nullptr);
  EXPECT_EQ(percent.text, "0");
  EXPECT_EQ(bar.fillAmount(), 0.0f);
  EXPECT_NEAR(screen.GetComponent<eng::CanvasGroup>()->alpha(), 1.0f, 1e-6) << "faded in by 1.5 per second";

  Seconds(0.1);
  ASSERT_NE(loader.operation(), nullptr);
  // The fill is the progress plus 0.1, so it is full at 0.9, while the label is the progress times
  // 100 with the fraction cut off: 0.574 gives 57 and 0.899 gives 89, not 90.
  const struct {
    float progress;
    float fill;
    const char* label;
  } steps[] = {{0.5f, 0.6f, "50"}, {0.574f, 0.674f, "57"}, {0.899f, 0.999f, "89"}, {0.9f, 1.0f, "90"}};
  for (const auto& s : steps) {
    source->Report(s.progress);
    Frame(2);
    EXPECT_NEAR(bar.fillAmount(), s.fill, 1e-5) << s.progress;
    EXPECT_EQ(percent.text, s.label) << s.progress;
  }
  // At 0.9 the routine has ended: the fill stays, only the label would follow the progress.
  bar.SetFillAmount(0.25f);
  // At progress 0.9 a running routine would write 1.0 again, so a surviving 0.25 shows that
  // nothing writes the fill any more.
  Frame(2);
  EXPECT_EQ(bar.fillAmount(), 0.25f);
  EXPECT_EQ(SceneName(), "Here");
  // Until now the build has reported full progress without being finished, which kept "Here"
  // active. Setting done is enough for the switch; the test makes no further call on the loader.
  source->done = true;
  Frame(1);
  EXPECT_EQ(SceneName(), "Next");
}

TEST_F(LoadingParts, SliderPanelActivatesOnlyAboveEightTenths) {
  eng::GameObject& o = Make("Panel");
  auto& slider = Make("Slider").AddComponent<eng::Slider>();
  auto& panel = o.AddComponent<LoadingManager>();
  panel.LevelName = "Next";
  panel.loadingSlider = &slider;
  source->done = false;
  // 0.8 is in the list because the comparison is strict: exactly 0.8 must not activate the scene.
  // This needs Report to hit the value without rounding error.
  for (float p : {0.2f, 0.8f}) {
    source->Report(p);
    Frame(2);
    EXPECT_FLOAT_EQ(slider.value(), p);
    EXPECT_EQ(SceneName(), "Here") << "activated at " << p;
  }
  source->done = true;  // finished, but still held back at exactly 0.8 ...
  source->Report(0.8f);
  Frame(1);
  // ... until the engine reports the finished load at 0.9, which is above the threshold.
  Frame(2);
  EXPECT_EQ(SceneName(), "Next");
}

TEST_F(LoadingParts, SliderPanelWithAnUnknownSceneStaysAndSaysSo) {
  auto& panel = Make("Panel").AddComponent<LoadingManager>();
  panel.loadingSlider = &Make("Slider").AddComponent<eng::Slider>();
  // Marks the current end of the log so that earlier lines are not counted.
  const int64_t mark = eng::Log::Next();
  Frame(3);  // LevelName unset
  EXPECT_EQ(SceneName(), "Here");
  // The whole list is compared, so a second copy of the error within the three frames would fail
  // the test, as would another problem line.
  EXPECT_EQ(Problems(mark),
            std::vector<std::string>{"error: Scene '' couldn't be loaded because it is not in the build list (content/build.json)"});
}

TEST_F(LoadingParts, FadeWithBothFlagsHoldsTheAlpha) {
  eng::GameObject& o = Make("Fade");
  auto& group = o.AddComponent<eng::CanvasGroup>();
  group.SetAlpha(0.4f);
  auto& fade = o.AddComponent<HDK_UIFade>();
  // With both flags set the two directions must not move the alpha; a fade in alone would have
  // reached 1 after 0.4 s.
  fade.TextIn = fade.TextOut = true;
  Seconds(0.5);
  EXPECT_NEAR(group.alpha(), 0.4f, 1e-5);
  fade.FadeOut();
  Seconds(0.2);
  // FadeOut ends the stalemate: 0.4 minus 0.2 s times 1.5 is 0.1. The next 0.2 s would lead to
  // -0.2, so the exact zero below checks the lower limit.
  EXPECT_NEAR(group.alpha(), 0.1f, 1e-4);
  Seconds(0.2);
  EXPECT_EQ(group.alpha(), 0.0f);
}

TEST_F(LoadingParts, ExactlyOneHintIsLeftAndEachCanBeDrawn) {
  std::set<std::string> seen;
  // Fixed seeds keep the result repeatable. With an even draw, the chance that one of the three
  // hints never appears in 30 rounds is below 1 in 50,000.
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    eng::Random::InitState(seed);
    auto& h = Make("Hints").AddComponent<LoadingHelpHandler>();
    h.Help1 = &Make("Help1");
    // One hint starts hidden, so the handler has to switch the drawn hint on as well as switch the
    // others off.
    h.Help2 = &Make("Help2", false);
    h.Help3 = &Make("Help3");
    Frame(1);
    int shown = 0;
    for (auto* o : {h.Help1.get(), h.Help2.get(), h.Help3.get()})
      if (o->activeSelf()) {
        ++shown;
        // Names are collected, not objects, because each round makes three new hints under the
        // same names.
        seen.insert(o->name);
      }
    EXPECT_EQ(shown, 1) << "seed " << seed;
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LoadingParts, BlackOutObjectiveOnlyOutsideFreeModeButTimeAlwaysComesBack) {
  eng::GameObject& overlay = Make("BlackOut");
  auto& b = overlay.AddComponent<BlackOutHandler>();
  eng::GameObject& objective = Make("Objective", false);
  b.Objective = &objective;

  eng::PlayerPrefs::SetInt("FreeMode", 1);
  b.ShowO();
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(objective.activeSelf());
  // In free mode ShowO left the scale at 1, so it is changed by hand here; otherwise the reset by
  // HideO could not be seen.
  eng::Time::SetTimeScale(0.5f);
  b.HideO();
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);

  eng::PlayerPrefs::SetInt("FreeMode", 0);
  b.ShowO();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.1f);
  EXPECT_TRUE(objective.activeSelf());
  b.HideO();
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_FALSE(objective.activeSelf());

  b.ShowBOImge();  // no image set: skipped
  b.HideBO();
  EXPECT_FALSE(overlay.activeSelf());
}

TEST_F(LoadingParts, F5SwitchesBetweenAWindowAndFullScreenAtTheDisplaySize) {
  Make("Option").AddComponent<FullScreenOption>();
  // A display size different from the 1280 by 720 window shows that full screen takes its size
  // from the display.
  eng::Screen::SetDisplayResolution(2560, 1440);
  Frame(1);
  eng::Input::FeedKey(eng::KeyCode::F5, true);
  Frame(1);
  EXPECT_TRUE(eng::Screen::fullScreen());
  EXPECT_EQ(eng::Screen::width(), 2560);
  EXPECT_EQ(eng::Screen::height(), 1440);
  // The key is released for a frame before it is pressed again, so the second press counts as a
  // new one and not as the first still being held.
  eng::Input::FeedKey(eng::KeyCode::F5, false);
  Frame(1);
  eng::Input::FeedKey(eng::KeyCode::F5, true);
  Frame(1);
  EXPECT_FALSE(eng::Screen::fullScreen());
  EXPECT_EQ(eng::Screen::width(), 1280);
  EXPECT_EQ(eng::Screen::height(), 720);
}

}  // namespace
