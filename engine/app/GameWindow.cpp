#include "engine/app/GameWindow.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Cursor.h"
#include "engine/render/Screen.h"

namespace eng {

namespace {
constexpr Uint32 kFullScreenFlags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
// The windowed size the F5 rule goes back to.
constexpr int kWindowedWidth = 1280;
constexpr int kWindowedHeight = 720;

bool IsInvisibleDriver(const char* name) {
  return SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0;
}
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& settings, std::string& error) {
  // SIGINT and SIGTERM stay with the runner's handlers, which end the game after the frame.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::unique_ptr<GameWindow> w(new GameWindow());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  w->ownsVideo_ = true;
  // With no display server SDL falls back to a driver that shows nothing; a game window nobody
  // can see is not what the player asked for, so only take one when it was chosen on purpose.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (driver && IsInvisibleDriver(driver) && !(chosen && SDL_strcasecmp(chosen, driver) == 0)) {
    error = std::string("no display (SDL found only its '") + driver + "' video driver; DISPLAY and WAYLAND_DISPLAY give none)";
    return nullptr;
  }
  // Gamepads are a bonus: a system without joystick support still plays.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning(std::string("gamepads are unavailable: ") + SDL_GetError());

  gl::GlContext::PrepareWindowAttributes();
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(settings.width, 1), std::max(settings.height, 1),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return nullptr;
  }
  try {
    w->context_ = gl::GlContext::CreateForWindow(w->window_, settings.vsync);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  w->PublishScreen();
  return w;
}

GameWindow::~GameWindow() {
  context_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

Vec2 GameWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Vec2(float(w), float(h));
}

Vec2 GameWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return Vec2(float(w), float(h));
}

bool GameWindow::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    closeRequested_ = true;
    return true;
  }
  if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: PublishScreen(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
    default: break;
  }
  return true;
}

GameWindow::ScreenState GameWindow::CurrentScreen() { return {Screen::width(), Screen::height(), Screen::fullScreen()}; }

bool GameWindow::ScreenRequestPending() const { return CurrentScreen() != published_; }

bool GameWindow::ApplyScreenRequests() {
  const ScreenState want = CurrentScreen();
  if (want == published_) return false;
  const bool isFull = (SDL_GetWindowFlags(window_) & kFullScreenFlags) != 0;
  if (want.fullScreen) {
    // The desktop's own mode: no mode switch, and the drawable is the display's size.
    if (!isFull && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      Log::Warning(std::string("full screen refused: ") + SDL_GetError());
  } else {
    if (isFull) SDL_SetWindowFullscreen(window_, 0);
    // Screen counts pixels, the window is sized in points.
    const Vec2 points = windowSize(), pixels = drawableSize();
    const float sx = points.x > 0 && pixels.x > 0 ? pixels.x / points.x : 1.0f;
    const float sy = points.y > 0 && pixels.y > 0 ? pixels.y / points.y : 1.0f;
    SDL_SetWindowSize(window_, std::max(1, int(std::lround(float(want.width) / sx))),
                      std::max(1, int(std::lround(float(want.height) / sy))));
  }
  // The request stands until the window reports its new size (PublishScreen on the size event):
  // the game reads what it asked for, not the old size for a frame or two.
  published_ = want;
  return true;
}

void GameWindow::ToggleFullScreen() {
  if (Screen::fullScreen()) {
    Screen::SetResolution(kWindowedWidth, kWindowedHeight, false);
  } else {
    const Resolution display = Screen::currentResolution();
    Screen::SetResolution(display.width, display.height, true);
  }
  ApplyScreenRequests();
}

void GameWindow::PublishScreen() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) Screen::SetDisplayResolution(mode.w, mode.h);
  const Vec2 size = drawableSize();
  const bool full = (SDL_GetWindowFlags(window_) & kFullScreenFlags) != 0;
  // A minimised window has no size; the game keeps the last one.
  if (size.x >= 1 && size.y >= 1) Screen::SetResolution(int(size.x), int(size.y), full);
  else Screen::SetFullScreen(full);
  published_ = CurrentScreen();
}

void GameWindow::ApplyCursor() {
  const bool locked = Cursor::lockState == CursorLockMode::Locked;
  if (locked != cursorLocked_) {
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    cursorLocked_ = locked;
  }
  const bool confined = Cursor::lockState == CursorLockMode::Confined;
  if (confined != cursorConfined_) {
    SDL_SetWindowGrab(window_, confined ? SDL_TRUE : SDL_FALSE);
    cursorConfined_ = confined;
  }
  if (Cursor::visible != cursorVisible_) {
    SDL_ShowCursor(Cursor::visible ? SDL_ENABLE : SDL_DISABLE);
    cursorVisible_ = Cursor::visible;
  }
}

}  // namespace eng
