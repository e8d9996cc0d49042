#pragma once
// The game's window: an SDL window with a GL 3.3 core context, resizable and switchable to full
// screen, kept in step with eng::Screen both ways (game code asks through Screen; the window's
// real size and mode are published back to it).
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/gl/GlContext.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

struct WindowSettings {
  std::string title = "Truck Missions";
  int width = 1280;  // points; the drawable may have more pixels on a high-DPI screen
  int height = 720;
  bool vsync = true;
};

class GameWindow {
 public:
  /// Opens the window and its context, initialising SDL video (and gamepads); nullptr with
  /// `error` set when there is no display or no GL 3.3.
  static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  gl::GlContext& context() { return *context_; }
  /// Size in points (what mouse coordinates are in).
  Vec2 windowSize() const;
  /// Size in pixels (what is drawn, and what Screen reports).
  Vec2 drawableSize() const;
  bool focused() const { return focused_; }
  bool closeRequested() const { return closeRequested_; }

  /// Handles the window's own events (size, focus, close); false for any other event.
  bool HandleEvent(const SDL_Event& e);

  /// Puts on the real window what game code asked of Screen since the last call (size, full
  /// screen); true when something changed.
  bool ApplyScreenRequests();
  /// True when Screen holds a request that ApplyScreenRequests has not applied yet.
  bool ScreenRequestPending() const;
  /// Full screen at the display's resolution, or back to a 1280 × 720 window (the F5 rule).
  void ToggleFullScreen();
  /// Tells Screen what the window really is: its drawable size, full screen or not, the display's mode.
  void PublishScreen();
  /// Applies Cursor's lock state and visibility to the real cursor.
  void ApplyCursor();
  /// True while the cursor is locked (the pointer then moves by relative motion).
  bool cursorLocked() const { return cursorLocked_; }

 private:
  GameWindow() = default;
  struct ScreenState {
    int width = 0, height = 0;
    bool fullScreen = false;
    bool operator==(const ScreenState&) const = default;
  };
  static ScreenState CurrentScreen();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<gl::GlContext> context_;
  bool ownsVideo_ = false;
  bool focused_ = true;
  bool closeRequested_ = false;
  ScreenState published_;
  bool cursorLocked_ = false;
  bool cursorConfined_ = false;
  bool cursorVisible_ = true;
};

}  // namespace eng
