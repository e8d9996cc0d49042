// The game window on SDL's offscreen video driver (a real window object and GL context, no display).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/app/GameWindow.h"
#include "engine/app/WindowBackend.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::Screen;

// Opens a real GameWindow on SDL's offscreen driver and checks that the SDL window and the
// engine's Screen agree on size and full-screen state. Game code asks for a size through Screen,
// and the request stays pending until ApplyScreenRequests carries it to the window. Another test
// renders a frame through the window's GL context and captures it to a file. The fixture's tests
// are skipped where no context can be made; the last test stands outside the fixture because it
// needs an environment with no driver chosen.
class GameWindowTest : public ::testing::Test {
 protected:
  GameWindowTest() : engine(eng::EngineConfig{.dataDir = tmp.path()}) { engine.NewScene("Test"); }

  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    window = eng::GameWindow::Open(eng::WindowSettings{}, error);
    if (!window) GTEST_SKIP() << "SDL's offscreen driver gives no GL context here: " << error;
  }
  // Runs even when SetUp skipped, so `window` may be null here; resetting an empty pointer does
  // nothing. Clearing the variable keeps later tests in this process from inheriting the offscreen
  // driver.
  void TearDown() override {
    engine.Shutdown();  // the backend goes before the window's context
    window.reset();
    ::unsetenv("SDL_VIDEODRIVER");
  }

  testsupport::TempDir tmp;
  eng::Engine engine;
  std::unique_ptr<eng::GameWindow> window;
};

TEST_F(GameWindowTest, OpensTitledAt1280By720AndTellsScreen) {
  EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Truck Missions");
  EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(window->windowSize(), eng::Vec2(1280, 720));
  // Screen counts drawable pixels, which can outnumber the window's own units on a high-DPI
  // display, so it is compared with drawableSize and not windowSize.
  EXPECT_EQ(Screen::width(), int(window->drawableSize().x));
  EXPECT_EQ(Screen::height(), int(window->drawableSize().y));
  EXPECT_FALSE(Screen::fullScreen());
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
  EXPECT_EQ(Screen::currentResolution().width, mode.w);
  EXPECT_EQ(Screen::currentResolution().height, mode.h);
}

TEST_F(GameWindowTest, ScreenRequestsFromGameCodeResizeTheWindow) {
  EXPECT_FALSE(window->ScreenRequestPending());
  Screen::SetResolution(800, 600, false);
  // SetResolution only records the wish; the SDL window keeps its old size until
  // ApplyScreenRequests.
  EXPECT_TRUE(window->ScreenRequestPending());
  EXPECT_TRUE(window->ApplyScreenRequests());
  EXPECT_FALSE(window->ScreenRequestPending());
  EXPECT_EQ(window->windowSize(), eng::Vec2(800, 600));
  EXPECT_EQ(Screen::width(), 800) << "the request stands while the window follows";
  EXPECT_FALSE(window->ApplyScreenRequests()) << "nothing new to apply";
}

TEST_F(GameWindowTest, TheF5RuleTogglesFullScreenAtTheDisplaysResolution) {
  window->ToggleFullScreen();
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_EQ(Screen::width(), Screen::currentResolution().width);
  EXPECT_EQ(Screen::height(), Screen::currentResolution().height);
  // This SDL flag includes the plain full-screen bit, so a non-zero result accepts either kind of
  // full screen, while the check after the second toggle requires both bits to be clear.
  EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);

  window->ToggleFullScreen();
  EXPECT_FALSE(Screen::fullScreen());
  // The windowed size has to be remembered across the switch, since full screen replaced Screen's
  // width and height with the display's.
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_FALSE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(window->windowSize(), eng::Vec2(1280, 720));
}

TEST_F(GameWindowTest, TheWindowBackendDrawsAndCapturesAtTheScreensSize) {
  eng::RenderSystem::Get().SetBackend(eng::MakeWindowBackend(window->context()));
  Screen::SetResolution(640, 360, false);
  window->ApplyScreenRequests();
  engine.Frame(1.0 / 60);
  const auto file = tmp.path() / "shot.png";
  // The second argument multiplies the size of the picture: 640 × 360 at 2 gives the 1280 × 720
  // checked below.
  ASSERT_TRUE(eng::RenderSystem::Get().backend()->Capture(file, 2));
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_TRUE(png) << IMG_GetError();
  EXPECT_EQ(png->w, 1280);
  EXPECT_EQ(png->h, 720);
  SDL_FreeSurface(png);
}

// Without a display SDL would fall back to its offscreen driver and the game would run unseen.
TEST(GameWindowWithoutDisplay, RefusesTheInvisibleFallbackAndSaysSo) {
  // The optional tells a variable that was unset from one set to an empty string, so the restore
  // loop puts back only what existed.
  struct SavedEnv {
    const char* name;
    std::optional<std::string> value;
  } saved[] = {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"SDL_VIDEODRIVER", {}}};
  for (auto& e : saved) {
    // Copied into a string before the unset, because the pointer from getenv need not stay valid
    // once the environment changes.
    if (const char* v = std::getenv(e.name)) e.value = v;
    ::unsetenv(e.name);
  }
  std::string error;
  std::unique_ptr<eng::GameWindow> window = eng::GameWindow::Open(eng::WindowSettings{}, error);
  // Read while the window is still open and copied, since closing it may shut down SDL's video and
  // take the name with it.
  const std::string driver = window && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  window.reset();
  for (auto& e : saved)
    if (e.value) ::setenv(e.name, e.value->c_str(), 1);
  // The environment is already restored at this point, because the skip returns from the test at
  // once.
  if (!driver.empty()) GTEST_SKIP() << "this machine has a real video driver without a display server: " << driver;
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
