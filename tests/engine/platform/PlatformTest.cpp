// Links, quitting, the Java bridge on the desktop and in the android simulator, and the
// automation requests that report and drive them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/SimulatedJavaBridge.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace eng;
using automation::json;

// Checks the platform layer through its C++ calls and through the automation ops, which Op looks
// up by name and runs in place. Each test starts an Engine with a temporary data directory and
// then uses the static interfaces. With the android simulator, bridge calls are recorded as
// numbered requests; sdk.result answers one from another thread, and work that the callback posts
// runs on the main thread in the next Frame. g_events holds the order in which those steps
// happened.
json Op(const std::string& op, const json& request = json::object()) {
  const automation::Handler* h = automation::Find(op);
  if (!h) throw std::runtime_error("op " + op + " is not registered");
  return (*h)(request);
}

// Gives the error text, or an empty string if the op succeeds. An op that is not registered throws
// a different exception, which passes through and fails the test.
std::string ErrorOf(const std::string& op, const json& request = json::object()) {
  try {
    Op(op, request);
  } catch (const automation::Error& e) {
    return e.what();
  }
  return "";
}

constexpr const char* kBridge = "com.qx.mini_game.JSBridge";
constexpr const char* kCallback = "com.qx.Interface.NativeCallback";

// Notes the order of frame work and where the SDK's answers were handled.
std::vector<std::string> g_events;
// The simulator's thread and the main thread both add notes, so additions are locked. The tests
// read the list without the lock, at points where the other thread's callback has finished.
std::mutex g_eventsMutex;
void Note(const std::string& e) {
  std::lock_guard lock(g_eventsMutex);
  g_events.push_back(e);
}

struct FrameNoter : Behaviour {
  void Update() override { Note("Update " + std::to_string(Time::frameCount())); }
};

struct PlatformTest : ::testing::Test {
  testsupport::TempDir data;
  // g_events is global and outlives the fixture, so notes from an earlier test are dropped here.
  PlatformTest() { g_events.clear(); }
};

TEST_F(PlatformTest, OnTheDesktopACallbackIsAnsweredAtOnceWithTheErrorState) {
  Engine engine(EngineConfig{.dataDir = data.path()});
  JavaBridge& bridge = JavaBridge::Get();
  EXPECT_FALSE(bridge.HasJavaSide());
  std::vector<std::pair<int, std::thread::id>> answers;
  // The callback has to run inside this call, on the calling thread, so the answer can be checked
  // without running a frame.
  bridge.CallStaticWithCallback(kBridge, "showVideo", kCallback,
                                [&](int state) { answers.emplace_back(state, std::this_thread::get_id()); });
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, JavaBridge::ErrorState);
  EXPECT_EQ(answers[0].second, std::this_thread::get_id());
  EXPECT_EQ(bridge.CallStaticInt(kBridge, "jumpLeisureSubject"), 0);
  bridge.CallStatic(kBridge, "hideBanner");

  // The request carries the fields these ops read, so the refusal is about the platform and not
  // about a missing field.
  for (const char* op : {"sdk.pending", "sdk.result", "sdk.channel"})
    EXPECT_NE(ErrorOf(op, {{"request", 0}, {"state", 1}, {"value", 2}}).find("needs --platform android-sim"),
              std::string::npos)
        << op;
}

TEST_F(PlatformTest, TheSimulatorAnswersFromItsOwnThreadAndTheHandlerRunsOnTheMainThreadNextFrame) {
  Engine engine(EngineConfig{.dataDir = data.path(), .platform = "android-sim"});
  engine.NewScene("Test");
  GameObject::Create("Frames").AddComponent<FrameNoter>();
  engine.Frame(1.0 / 60);

  JavaBridge& bridge = JavaBridge::Get();
  ASSERT_TRUE(bridge.HasJavaSide());
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id sdkThread, handlerThread;
  std::vector<int> handled;
  // As the game's menu does: the SDK's thread only hands the work to the main thread.
  bridge.CallStaticWithCallback(kBridge, "showVideo", kCallback, [&](int state) {
    sdkThread = std::this_thread::get_id();
    Note("callback");
    // state is copied because the posted work runs after this callback has returned; the locals
    // taken by reference live until the test ends.
    Engine::Current().mainThread().Post([&, state] {
      handlerThread = std::this_thread::get_id();
      handled.push_back(state);
      Note("handler");
    });
  });
  bridge.CallStatic(kBridge, "hideBanner");
  EXPECT_EQ(Op("sdk.pending"),
            (json{{"requests",
                   {{{"n", 0}, {"method", "showVideo"}, {"has_callback", true}},
                    {{"n", 1}, {"method", "hideBanner"}, {"has_callback", false}}}}}));
  EXPECT_EQ(PlatformSystem::Get().simulator()->requests()[0].callbackInterface, kCallback);

  g_events.clear();
  EXPECT_EQ(Op("sdk.result", {{"request", 0}, {"state", 1}}), json::object());
  // Answered after the callback ran, on a thread that is not the main one; nothing handled yet.
  EXPECT_EQ(g_events, (std::vector<std::string>{"callback"}));
  EXPECT_NE(sdkThread, mainThread);
  EXPECT_TRUE(handled.empty());
  engine.Frame(1.0 / 60);
  // Posted work runs ahead of Update in the same frame, so a behaviour already sees its effects.
  EXPECT_EQ(g_events, (std::vector<std::string>{"callback", "handler", "Update 2"}));
  EXPECT_EQ(handlerThread, mainThread);
  EXPECT_EQ(handled, (std::vector<int>{1}));

  // The SDK may answer one request more than once; every answer is passed on.
  Op("sdk.result", {{"request", 0}, {"state", 3}});
  engine.Frame(1.0 / 60);
  EXPECT_EQ(handled, (std::vector<int>{1, 3}));

  // Four refusals: a request without a callback, a number past the last one, a missing field, and
  // a string where no conversion is made.
  EXPECT_EQ(ErrorOf("sdk.result", {{"request", 1}, {"state", 1}}), "SDK request 1 (hideBanner) has no callback");
  EXPECT_EQ(ErrorOf("sdk.result", {{"request", 7}, {"state", 1}}), "no SDK request 7 (2 made so far)");
  EXPECT_EQ(ErrorOf("sdk.result", {{"request", 0}}), "missing field \"state\"");
  EXPECT_EQ(ErrorOf("sdk.result", {{"request", "0"}, {"state", 1}}), "\"request\" must be an integer");
}

TEST_F(PlatformTest, TheChannelQueryReadsWhatSdkChannelSet) {
  Engine engine(EngineConfig{.dataDir = data.path(), .platform = "android-sim"});
  JavaBridge& bridge = JavaBridge::Get();
  EXPECT_EQ(bridge.CallStaticInt(kBridge, "jumpLeisureSubject"), 0);
  Op("sdk.channel", {{"value", 2}});
  EXPECT_EQ(bridge.CallStaticInt(kBridge, "jumpLeisureSubject"), 2);
  // Queries for an int are recorded as requests too, while setting the channel adds none.
  EXPECT_EQ(Op("sdk.pending")["requests"].size(), 2u);
}

TEST_F(PlatformTest, ACallbackThatThrowsIsAnErrorAnswerNotACrash) {
  Engine engine(EngineConfig{.dataDir = data.path(), .platform = "android-sim"});
  JavaBridge::Get().CallStaticWithCallback(kBridge, "showInter", kCallback,
                                           [](int) { throw std::runtime_error("handler broke"); });
  // The exception arises on the simulator's thread, where it would end the process if nothing
  // caught it, and comes back as the op's error.
  EXPECT_EQ(ErrorOf("sdk.result", {{"request", 0}, {"state", 0}}), "the callback of SDK request 0 failed: handler broke");
}

TEST_F(PlatformTest, AnUnknownPlatformRunsAsTheDesktopWithAnErrorLine) {
  // The mark is taken before the engine starts, so a matching line from an earlier test cannot
  // satisfy the check.
  const int64_t mark = Log::Next();
  Engine engine(EngineConfig{.dataDir = data.path(), .platform = "ios"});
  EXPECT_TRUE(Log::Contains("unknown platform \"ios\" (desktop or android-sim); running as desktop", mark));
  EXPECT_FALSE(JavaBridge::Get().HasJavaSide());
  EXPECT_EQ(Application::platform(), "ios");
}

TEST_F(PlatformTest, PlatformReportsTheWorldWideSettings) {
  Engine engine(EngineConfig{.dataDir = data.path()});
  EXPECT_EQ(Application::persistentDataPath(), data.path().string());
  const json fresh = Op("platform");
  // Comparing the whole object also catches added or dropped fields, and settings that a new
  // engine leaves over from an earlier test.
  EXPECT_EQ(fresh, (json{{"opened_links", json::array()},
                         {"quit_requested", false},
                         {"quality_level", 2},
                         {"listener_volume", 1.0},
                         {"fullscreen", false},
                         {"resolution", {1280, 720}},
                         {"cursor_locked", false},
                         {"fog", {{"enabled", false}, {"mode", "ExponentialSquared"}, {"density", 0.01f}}},
                         {"time_scale", 1.0}}));

  // Links are listed in call order whatever their scheme; nothing is launched, since launching is
  // off by default.
  Application::OpenURL("https://play.example.com/store/apps/details?id=game");
  Application::OpenURL("market://details?id=game");
  Cursor::lockState = CursorLockMode::Locked;
  Time::SetTimeScale(0.01f);
  QualitySettings::SetQualityLevel(4, false);
  AudioListener::volume = 0;
  Screen::SetResolution(1920, 1080, true);
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Exponential;
  RenderSettings::fogDensity = 0.0092f;
  Application::Quit();
  const json report = Op("platform");
  EXPECT_EQ(report["opened_links"], (json{"https://play.example.com/store/apps/details?id=game", "market://details?id=game"}));
  EXPECT_EQ(report["quit_requested"], true);
  EXPECT_EQ(report["cursor_locked"], true);
  // The JSON number is a double, and 0.01f widened is not the double 0.01, so the expected value
  // has to be a float as well.
  EXPECT_EQ(report["time_scale"], 0.01f);
  EXPECT_EQ(report["quality_level"], 4);
  EXPECT_EQ(report["listener_volume"], 0.0);
  EXPECT_EQ(report["fullscreen"], true);
  EXPECT_EQ(report["resolution"], (json{1920, 1080}));
  EXPECT_EQ(report["fog"], (json{{"enabled", true}, {"mode", "Exponential"}, {"density", 0.0092f}}));
  EXPECT_TRUE(Application::quitRequested());
}

// A stand-in xdg-open on PATH: writes its arguments to a file (and some noise to its stdout).
struct FakeOpener {
  testsupport::TempDir bin;
  // Read before the constructor body changes PATH, for the destructor to put back.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  std::filesystem::path log = bin.path() / "opened.txt";
  FakeOpener() {
    const auto script = bin.path() / "xdg-open";
    // The arguments go to a temporary name that is then renamed, so WaitForLog, which looks just
    // for the file's existence, cannot find a half-written one.
    std::ofstream(script) << "#!/bin/sh\necho leaked-to-stdout\nprintf '%s\\n' \"$@\" > '" << log.string()
                          << ".tmp'\nmv '" << log.string() << ".tmp' '" << log.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // In front of the old PATH this script is found before a real xdg-open, and the script can
    // still find mv.
    setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", oldPath.c_str(), 1); }
  bool WaitForLog(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (std::filesystem::exists(log)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(log);
  }
  std::string Opened() const {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(PlatformTest, OpenURLRecordsButNeverLaunchesInHeadlessRunsOrByDefault) {
  FakeOpener opener;
  {
    Engine engine(EngineConfig{.dataDir = data.path(), .headless = true});
    Application::SetLinksLaunchExternally(true);  // even when asked: headless runs open nothing
    Application::OpenURL("https://example.com/a");
    EXPECT_EQ(Application::openedLinks(), (std::vector<std::string>{"https://example.com/a"}));
  }
  {
    Engine engine(EngineConfig{.dataDir = data.path(), .headless = false});
    EXPECT_FALSE(Application::linksLaunchExternally());  // a new run starts with launching off
    Application::OpenURL("https://example.com/b");
  }
  // A launch would happen in another process, so its absence shows only after waiting a while.
  EXPECT_FALSE(opener.WaitForLog(std::chrono::milliseconds(300)));
}

TEST_F(PlatformTest, AWindowRunHandsHttpLinksVerbatimToXdgOpenWithoutAShell) {
  FakeOpener opener;
  Engine engine(EngineConfig{.dataDir = data.path(), .headless = false});
  Application::SetLinksLaunchExternally(true);

  const int64_t mark = Log::Next();
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-x https://example.com", "https://a b"})
    Application::OpenURL(url);
  // One log line for each refused link: two other schemes, one that starts like an option, one
  // with a space.
  EXPECT_EQ(Log::Since(mark).size(), 4u);
  EXPECT_TRUE(Log::Contains("OpenURL: not opening \"file:///etc/passwd\": only http and https links are opened", mark));

  // Shell syntax in a link stays text: no shell ever sees it. The opener's output must not reach
  // our standard output, which carries the automation answers.
  const std::string url = "HTTPS://example.com/?q=$(touch%20x);echo`id`&a='b'";
  // Text already buffered belongs to the real output and must leave before the descriptor is
  // switched.
  fflush(stdout);
  const int savedOut = dup(STDOUT_FILENO);
  const auto captured = data.path() / "stdout.txt";
  const int capture = open(captured.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
  dup2(capture, STDOUT_FILENO);
  Application::OpenURL(url);
  const bool opened = opener.WaitForLog(std::chrono::seconds(10));
  fflush(stdout);
  // Standard output is restored before the assertions, so a failure is reported where the runner
  // expects it.
  dup2(savedOut, STDOUT_FILENO);
  close(savedOut);
  close(capture);
  ASSERT_TRUE(opened);
  // The script prints one argument a line, so this also shows the link arrived as a single
  // argument with its capitals kept.
  EXPECT_EQ(opener.Opened(), url + "\n");
  EXPECT_EQ(std::filesystem::file_size(captured), 0u);
  // Refused links are recorded too: four above and this one.
  EXPECT_EQ(Application::openedLinks().size(), 5u);
}

}  // namespace
