// The real executable drawing real GL frames: in a window on an X display (Xvfb when there is no
// DISPLAY) and with --headless --render offscreen, driven through automation; and `./play` as a
// player starts it, without automation.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <thread>

#include "engine/prefs/PrefStore.h"
#include "tests/e2e/support/GameSession.h"
#include "tests/e2e/window/XDisplay.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using testsupport::GameSession;
using testsupport::XDisplay;
using json = nlohmann::json;
using namespace std::chrono_literals;

enum class Mode { Window, Offscreen, PlainHeadless };

std::string ModeName(Mode m) {
  switch (m) {
    case Mode::Window: return "Window";
    case Mode::Offscreen: return "Offscreen";
    case Mode::PlainHeadless: return "PlainHeadless";
  }
  return "?";
}

// One Xvfb for the whole program: starting one per test costs more than the test.
XDisplay& Display() {
  static XDisplay display;
  return display;
}

struct Rgb {
  float r = 0, g = 0, b = 0;
  float DistanceTo(const Rgb& o) const {
    return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
  }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// A PNG read back as RGBA bytes, rows from the top.
class Png {
 public:
  explicit Png(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return;
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~Png() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

/// The shared request helper on the command line each mode needs, and the first answer's wait.
class Game : public GameSession {
 public:
  Game(Mode mode, const std::filesystem::path& data) : GameSession(Args(mode, data), Env(mode)) {}

  /// The first answer, or why the game could not start (nullopt: it answered).
  std::optional<std::string> StartFailure() {
    try {
      process().answerTimeout = 30s;
      if (Try({{"op", "scene"}}).value("ok", false)) return std::nullopt;
    } catch (const std::exception&) {
    }
    process().Wait(5s);
    return process().Stderr();
  }

 private:
  static std::vector<std::string> Args(Mode mode, const std::filesystem::path& data) {
    if (mode == Mode::Window) return {"--automation", "--data-dir", data.string(), "--seed", "1"};
    std::vector<std::string> args = GameProcess::AutomationArgs(data, {"--seed", "1"});
    if (mode == Mode::Offscreen) args.insert(args.end(), {"--render", "offscreen"});
    return args;
  }
  static GameProcess::Env Env(Mode mode) {
    GameProcess::Env env = {{"SDL_AUDIODRIVER", "dummy"}};
    if (mode == Mode::Window) env.push_back({"DISPLAY", Display().name()});
    return env;
  }
};

class GameRunTest : public ::testing::Test {
 protected:
  /// Starts the game; the test is skipped when this machine cannot give it a GL context.
  void Start(Mode mode) {
    if (mode == Mode::Window && !Display().ok()) GTEST_SKIP() << "no X display for a window: " << Display().error();
    game = std::make_unique<Game>(mode, data.path());
    if (auto failure = game->StartFailure()) {
      const bool noContext = failure->find("cannot open the game window") != std::string::npos ||
                             failure->find("--render offscreen:") != std::string::npos;
      if (noContext) GTEST_SKIP() << "no GL context here: " << *failure;
      FAIL() << "the game did not start: " << *failure;
    }
  }
  void TearDown() override {
    if (!game || game->process().Wait(0ms)) return;
    game->Try({{"op", "quit"}});
    EXPECT_EQ(game->process().Wait(20s), 0) << game->process().Stderr();
  }
  void StartFreeDrive() {
    game->Ok({{"op", "prefs.set"}, {"key", "FreeMode"}, {"int", 1}});
    game->Ok({{"op", "load"}, {"scene", "GamePlay"}});
    game->Ok({{"op", "step"}, {"frames", 30}});
  }
  json Field(const std::string& path, const std::string& component, const std::string& field) {
    return game->Ok({{"op", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
  }

  testsupport::TempDir data;
  std::unique_ptr<Game> game;
};

class WindowGameTest : public GameRunTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override { Start(GetParam()); }
};

TEST_P(WindowGameTest, ScreenshotOfFreeDriveShowsSkyGroundAndHud) {
  StartFreeDrive();
  const json shot = game->Try({{"op", "screenshot"}, {"file", "drive.png"}});
  if (GetParam() == Mode::PlainHeadless) {
    EXPECT_FALSE(shot.value("ok", true));
    EXPECT_NE(shot.value("error", "").find("nothing is rendered in plain --headless"), std::string::npos) << shot.dump();
    EXPECT_FALSE(std::filesystem::exists(data.path() / "screenshots" / "drive.png"));
    return;
  }
  ASSERT_TRUE(shot.value("ok", false)) << shot.dump() << "\n" << game->process().Stderr();
  EXPECT_EQ(std::filesystem::path(shot["file"].get<std::string>()), data.path() / "screenshots" / "drive.png");
  Png png(shot["file"].get<std::string>());
  ASSERT_TRUE(png.ok()) << IMG_GetError();
  ASSERT_EQ(png.width(), 1280);
  ASSERT_EQ(png.height(), 720);

  // Sky above the HUD, which starts 24 pixels down: the clear blue of late morning.
  const Rgb sky = png.At(640, 8);
  EXPECT_GT(sky.b, 0.5f) << sky;
  EXPECT_GT(sky.b, sky.r + 0.1f) << sky;
  for (int x : {300, 900, 1000}) EXPECT_LT(png.At(x, 10).DistanceTo(sky), 0.08f) << "x " << x << " " << png.At(x, 10);

  // The lower part of the frame is the ground (and the truck on it), not sky.
  int notSky = 0, samples = 0;
  for (int y : {470, 500, 520})
    for (int x = 360; x <= 880; x += 40, ++samples) notSky += png.At(x, y).DistanceTo(sky) > 0.15f ? 1 : 0;
  EXPECT_GE(notSky, samples * 8 / 10) << notSky << " of " << samples << " ground samples look like sky";

  // The handbrake button where its layout puts it on a 1280 x 720 screen, in its own colour.
  const std::string handbrake = "/Canvas/GameDriveControlls/Handbrake";
  const json anchor = Field(handbrake, "RectTransform", "anchorMin");
  const json pivot = Field(handbrake, "RectTransform", "pivot");
  const json size = Field(handbrake, "RectTransform", "sizeDelta");
  const json at = Field(handbrake, "RectTransform", "anchoredPosition");
  const json colour = Field(handbrake, "Image", "color");
  // Canvas units are y-up from the bottom; the PNG's rows run down from the top.
  const float left = anchor[0].get<float>() * 1280 + at[0].get<float>() - pivot[0].get<float>() * size[0].get<float>();
  const float bottom = anchor[1].get<float>() * 720 + at[1].get<float>() - pivot[1].get<float>() * size[1].get<float>();
  const float top = 720 - (bottom + size[1].get<float>());
  const Rgb want{colour[0].get<float>(), colour[1].get<float>(), colour[2].get<float>()};
  const float alpha = colour[3].get<float>();
  // Corners of the button, clear of its centred label; what shows through is at most 1 - alpha.
  for (auto [dx, dy] : {std::pair{6, 6}, {12, 20}}) {
    const Rgb got = png.At(int(left) + dx, int(top) + dy);
    EXPECT_LT(got.DistanceTo(want), (1 - alpha) + 0.08f) << "handbrake at " << left << "," << top << ": " << got;
  }
}

// The cockpit and wheel views, reached from the camera button, with the cab's steering wheel
// turned by the steering arrows. With TRUCK_SHOTS_TO set the two frames are copied there (the
// screenshots in docs/ come from this test).
TEST_F(GameRunTest, TheCockpitAndWheelViewsShowTheCabinWheelTurningWithTheSteering) {
  Start(Mode::Window);
  const std::string truck = "/Vehicles/CrateTruck";
  const std::string drive = "/Canvas/GameDriveControlls";
  game->Ok({{"op", "prefs.set"}, {"key", "SelectedTask"}, {"int", 16}});
  game->Ok({{"op", "prefs.set"}, {"key", "SelectedVehicle"}, {"int", 1}});
  game->Ok({{"op", "prefs.set"}, {"key", "FreeMode"}, {"int", 0}});
  game->Ok({{"op", "load"}, {"scene", "GamePlay"}});
  game->Ok({{"op", "step"}, {"frames", 90}});
  auto angle = [&] { return Field(truck, "SteeringWheelRotation", "steerWheelAngle").get<float>(); };
  EXPECT_NEAR(angle(), 0, 1);
  game->Ok({{"op", "pointer"}, {"path", drive + "/RaceButton"}, {"event", "down"}});
  game->Ok({{"op", "pointer"}, {"path", drive + "/RightArrow"}, {"event", "down"}});
  game->Ok({{"op", "step"}, {"frames", 60}});
  const float right = angle();
  EXPECT_GT(right, 30) << "the wheel turns with the right arrow";
  // From the chase view: orbit, then the cockpit.
  for (int i = 0; i < 2; ++i) game->Ok({{"op", "click"}, {"path", "/Canvas/HUD/CameraButton"}});
  game->Ok({{"op", "step"}, {"frames", 2}});
  EXPECT_EQ(Field("/CameraRig", "VehicleCameraManager", "cameraMode").get<int>(), 2);
  const json cockpit = game->Ok({{"op", "screenshot"}, {"file", "cockpit.png"}});
  game->Ok({{"op", "pointer"}, {"path", drive + "/RightArrow"}, {"event", "up"}});
  game->Ok({{"op", "pointer"}, {"path", drive + "/LeftArrow"}, {"event", "down"}});
  game->Ok({{"op", "step"}, {"frames", 90}});
  EXPECT_LT(angle(), -30) << "and back the other way with the left arrow";
  game->Ok({{"op", "click"}, {"path", "/Canvas/HUD/CameraButton"}});
  game->Ok({{"op", "step"}, {"frames", 2}});
  EXPECT_EQ(Field("/CameraRig", "VehicleCameraManager", "cameraMode").get<int>(), 3);
  const json wheel = game->Ok({{"op", "screenshot"}, {"file", "wheel.png"}});
  game->Ok({{"op", "pointer"}, {"path", drive + "/LeftArrow"}, {"event", "up"}});
  game->Ok({{"op", "pointer"}, {"path", drive + "/RaceButton"}, {"event", "up"}});
  for (const json* shot : {&cockpit, &wheel}) {
    Png png((*shot)["file"].get<std::string>());
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 1280);
  }
  if (const char* to = std::getenv("TRUCK_SHOTS_TO")) {
    std::filesystem::copy_file(cockpit["file"].get<std::string>(), std::filesystem::path(to) / "screenshot-cockpit.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(wheel["file"].get<std::string>(), std::filesystem::path(to) / "screenshot-wheel.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

TEST_F(GameRunTest, F5SwitchesTheWindowToFullScreenAndBack) {
  Start(Mode::Window);
  if (IsSkipped() || HasFatalFailure()) return;
  StartFreeDrive();
  json platform = game->Ok({{"op", "platform"}});
  EXPECT_EQ(platform["fullscreen"], false);
  EXPECT_EQ(platform["resolution"], json::array({1280, 720}));

  game->Ok({{"op", "key"}, {"key", "F5"}, {"event", "tap"}});
  game->Ok({{"op", "step"}, {"frames", 5}});
  platform = game->Ok({{"op", "platform"}});
  EXPECT_EQ(platform["fullscreen"], true);
  EXPECT_EQ(platform["resolution"], json::array({XDisplay::kWidth, XDisplay::kHeight}));
  const json shot = game->Ok({{"op", "screenshot"}, {"file", "full.png"}});
  Png png(shot["file"].get<std::string>());
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), XDisplay::kWidth) << "frames follow the window";

  game->Ok({{"op", "key"}, {"key", "F5"}, {"event", "tap"}});
  game->Ok({{"op", "step"}, {"frames", 5}});
  platform = game->Ok({{"op", "platform"}});
  EXPECT_EQ(platform["fullscreen"], false);
  EXPECT_EQ(platform["resolution"], json::array({1280, 720}));
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowGameTest,
                         ::testing::Values(Mode::Window, Mode::Offscreen, Mode::PlainHeadless),
                         [](const ::testing::TestParamInfo<Mode>& i) { return ModeName(i.param); });

/// What the game wrote until its first frame was on screen, or until it ended (60 s at most).
std::string WaitForFirstFrame(GameProcess& game) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::string log;
  while (std::chrono::steady_clock::now() < deadline) {
    log = game.Stderr();
    if (log.find("first frame on screen") != std::string::npos || game.Wait(0ms)) break;
    std::this_thread::sleep_for(50ms);
  }
  return log;
}

// A player's start: no automation, the window runs on its own until it is told to stop.
TEST(WindowPlay, StartsOnItsOwnAndStopsCleanlyOnSigterm) {
  if (!Display().ok()) GTEST_SKIP() << "no X display for a window: " << Display().error();
  testsupport::TempDir data;
  GameProcess game({"--data-dir", data.path().string(), "--seed", "2"},
                   {{"TRUCK_CONTENT_DIR", (testsupport::SourceDir() / "content").string()},
                    {"SDL_AUDIODRIVER", "dummy"},
                    {"DISPLAY", Display().name()}});
  const std::string log = WaitForFirstFrame(game);
  if (log.find("cannot open the game window") != std::string::npos) GTEST_SKIP() << "no GL context here: " << log;
  ASSERT_NE(log.find("first frame on screen"), std::string::npos) << log;
  std::this_thread::sleep_for(300ms);  // a few frames of free running
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(20s), 0) << game.Stderr();

  // The store was closed: its write-ahead log is checkpointed away, and it holds what the start wrote.
  EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.sqlite"));
  EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.sqlite-wal"));
  auto store = eng::PrefStore::Open(data.path() / "prefs.sqlite");
  ASSERT_TRUE(store->persistent());
  if (game.Stderr().find("starting free drive in GamePlay") != std::string::npos) {
    EXPECT_EQ(store->GetInt("FreeMode"), 1) << "with no task chosen, the fallback start is free drive";
  }
  EXPECT_EQ(game.RemainingOutput(), "") << "a window run writes nothing to standard output";
}

// The sound library's own complaints stay out of the player's terminal; the game's warning says it.
TEST(WindowPlay, WithoutASoundCardTheTerminalGetsTheGamesWarningOnly) {
  if (!Display().ok()) GTEST_SKIP() << "no X display for a window: " << Display().error();
  testsupport::TempDir data;
  GameProcess game({"--data-dir", data.path().string(), "--seed", "2"},
                   {{"TRUCK_CONTENT_DIR", (testsupport::SourceDir() / "content").string()},
                    {"DISPLAY", Display().name()}});
  const std::string log = WaitForFirstFrame(game);
  if (log.find("cannot open the game window") != std::string::npos) GTEST_SKIP() << "no GL context here: " << log;
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(20s), 0) << game.Stderr();
  EXPECT_EQ(game.Stderr().find("ALSA lib"), std::string::npos) << game.Stderr();
}

}  // namespace
