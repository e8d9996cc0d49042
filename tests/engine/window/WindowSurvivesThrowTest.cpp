// The window runner on SDL's offscreen driver keeps playing when a menu button's bound method
// throws: the click comes in as real SDL mouse events, the method dereferences a dead reference,
// one error line is written, and frames go on until the game quits (or, under automation, later
// requests are still answered).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/app/AppOptions.h"
#include "engine/app/LineChannel.h"
#include "engine/app/WindowRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace eng;

// A menu whose button handler reads through a reference to an object that is gone.
class BrokenMenu : public Behaviour {
 public:
  Ref<GameObject> panel;  // never set: the panel it means to show does not exist
  // The arrow operator on the unset reference throws, so SetActive is not reached and the
  // exception leaves the bound method. That is the failure both tests send through the button's
  // click.
  void OnPlay() { panel->SetActive(true); }
  // The registered name, not the C++ class name, is what the button's Binding looks for and what
  // the expected error line shows. Change it here and both of those strings must follow.
  static void reflect(Registry& r) { using Self = BrokenMenu; r.Component<Self>("GuardBrokenMenu").Base<Behaviour>() TRUCK_METHODS(OnPlay); }
};
TRUCK_REFLECT(BrokenMenu);

// Clicks the middle of the window with real SDL events in frame 3 and quits after frame 30.
class Player : public Behaviour {
 public:
  // Registered as a field below, so the automation test can read it by name with a "get" request.
  int frames = 0;
  // The automation test clears this on the live component, so that its requests and not the frame
  // count decide how long play lasts.
  bool quitAfter = true;
  void Update() override {
    ++frames;
    if (frames == 3) {
      // Press and release are both queued in one Update, in this order, because a click needs the
      // down before the up.
      for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        // The point must lie on the Play button, the only thing with a handler in this scene.
        e.button.x = 640;
        e.button.y = 360;
        // SDL copies the event into its queue, so the local may go out of scope at once.
        SDL_PushEvent(&e);
      }
    }
    if (quitAfter && frames == 30) Application::Quit();
  }
  static void reflect(Registry& r) { using Self = Player; r.Component<Self>("GuardWindowPlayer").Base<Behaviour>() TRUCK_FIELDS(frames); }
};
TRUCK_REFLECT(Player);

// One scene: a canvas with a full-width Play button bound to the broken menu, and the player.
class MenuSource : public SceneSource {
 public:
  int SceneCount() const override { return 1; }
  std::string NameAt(int) const override { return "Menu"; }
  int IndexOf(const std::string& n) const override { return n == "Menu" ? 0 : -1; }
  std::unique_ptr<SceneBuild> Begin(int, std::string&) override {
    struct Build : SceneBuild {
      std::vector<GameObject*> roots;
      std::string error;
      bool done = false;
      // Builds the whole scene in a single call, so Done is true after the first Step and the
      // error text stays empty.
      float Step() override {
        Engine& e = Engine::Current();
        GameObject& menu = e.CreateStaged("Menu");
        menu.AddComponent<BrokenMenu>();
        GameObject& canvas = e.CreateStaged("Canvas");
        canvas.AddComponent<Canvas>();
        // Play hangs under the canvas and is therefore left out of the roots; it travels with its
        // parent.
        GameObject& play = e.CreateStaged("Play", &canvas.transform());
        auto& rt = play.AddComponent<RectTransform>();
        rt.SetSizeDelta({1280, 200});
        play.AddComponent<Image>();
        // The binding holds the target object plus the component and method as text, matched
        // against the names BrokenMenu registers.
        play.AddComponent<Button>().onClick.bindings.push_back(Binding{&menu, "GuardBrokenMenu", "OnPlay", {}});
        GameObject& player = e.CreateStaged("Player");
        player.AddComponent<Player>();
        // The order is a contract with the tests: both fetch the player as roots()[2].
        roots = {&menu, &canvas, &player};
        done = true;
        return 1;
      }
      bool Done() const override { return done; }
      const std::string& Error() const override { return error; }
      // Moves the list out, so the caller takes it once.
      std::vector<GameObject*> TakeRoots() override { return std::move(roots); }
    };
    return std::make_unique<Build>();
  }
};

class WindowSurvivesThrow : public ::testing::Test {
 protected:
  // The driver variables have to be set before RunWindowed brings SDL up. The final 1 makes them
  // replace values already in the environment.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Application's state is process-wide and one test ends by calling Quit, so it is reset before
    // and after each test.
    Application::Reset();
    engine.SetSceneSource(std::make_unique<MenuSource>());
    options.dataDir = tmp.path();
  }
  void TearDown() override {
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    Application::Reset();
  }
  // Returns the error lines in log order. The tests compare the whole list with one expected line,
  // so a second error fails them just as a missing one does.
  static std::vector<std::string> Errors(int64_t since) {
    std::vector<std::string> out;
    for (const LogLine& l : Log::Since(since))
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }
  // Gives -1 when the log says no window could be opened, which the tests turn into a skip. The
  // runner's own result stays in status.
  int Run(LineChannel* automation = nullptr) {
    status = RunWindowed(engine, options, automation);
    if (Log::Contains("truckgame: cannot open the game window", since)) return -1;
    return status;
  }

  // Declared before the engine because the engine's initializer uses its path; members are
  // destroyed in reverse, so the folder also outlives the engine.
  testsupport::TempDir tmp;
  Engine engine{EngineConfig{.dataDir = tmp.path()}};
  AppOptions options;
  // Taken while the fixture is constructed, so lines logged by earlier tests are not counted.
  int64_t since = Log::Next();
  int status = -1;
  const std::string kLine = "OnPlay of GuardBrokenMenu on /Menu: reference to a destroyed or missing object";
};

TEST_F(WindowSurvivesThrow, AThrowingClickHandlerWritesOneLineAndPlayGoesOn) {
  if (Run() < 0) GTEST_SKIP() << "SDL's offscreen driver gives no window here";
  EXPECT_EQ(status, 0) << "the game quit as asked, it did not die";
  EXPECT_EQ(Errors(since), std::vector<std::string>{kLine});
  // The scene is still loaded after the runner returns, so the component can be read directly.
  auto* player = engine.ActiveScene().roots()[2]->GetComponent<Player>();
  EXPECT_EQ(player->frames, 30) << "frames after the click ran until the game quit";
}

TEST_F(WindowSurvivesThrow, UnderAutomationLaterRequestsAreAnswered) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  std::string error;
  // The scene is loaded before the runner starts so that quitAfter can be cleared on the component
  // that will really play.
  ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
  engine.ActiveScene().roots()[2]->GetComponent<Player>()->quitAfter = false;
  const std::string requests =
      R"({"op":"pointer","event":"down","position":[640,360]})" "\n"
      R"({"op":"pointer","event":"up","position":[640,360]})" "\n"
      R"({"op":"step","frames":5})" "\n"
      R"({"op":"get","path":"/Player","component":"GuardWindowPlayer","field":"frames"})" "\n";
  // All requests go into the pipe before anything reads it. They are small enough for the pipe's
  // buffer, so no second thread is needed, and closing the write end gives the runner an end of
  // input after the fourth line.
  ASSERT_EQ(::write(in[1], requests.data(), requests.size()), ssize_t(requests.size()));
  ::close(in[1]);
  LineChannel channel(in[0], out[1]);
  const int ran = Run(&channel);
  ::close(in[0]);
  ::close(out[1]);
  // By now the write end of the answer pipe is closed, so the reading loop below meets an end
  // instead of an open, empty pipe. The skip path must close the last descriptor itself.
  if (ran < 0) {
    ::close(out[0]);
    GTEST_SKIP() << "SDL's offscreen driver gives no window here";
  }
  LineChannel answers(out[0], -1);
  std::vector<json> got;
  std::string line;
  while (answers.ReadLine(line, 0) == LineChannel::Status::Line) got.push_back(json::parse(line));
  ::close(out[0]);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[1].value("handled", false), true) << got[1].dump();
  EXPECT_EQ(got[2].value("ok", false), true) << got[2].dump();
  // Exactly the 5 frames of the step request: the two pointer requests advanced no frame of their
  // own. The fallback -1 makes a missing value fail.
  EXPECT_EQ(got[3].value("value", -1), 5) << got[3].dump();
  EXPECT_EQ(Errors(since), std::vector<std::string>{kLine});
}

}  // namespace
