/*
 * Keeps the requested window size, full-screen flag and display size in one process-wide state
 * that the static methods read and write. Nothing here touches a real window.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {
struct ScreenState {
  Resolution window{1280, 720};
  bool fullScreen = false;
  Resolution display{1920, 1080};
};
// Built on first use, so it is ready whatever order static objects initialise in.
ScreenState& State() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return State().window.width; }
int Screen::height() { return State().window.height; }
bool Screen::fullScreen() { return State().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen.SetResolution: refused " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  State().window = {width, height};
  State().fullScreen = fullScreen;
}

void Screen::SetFullScreen(bool fullScreen) { State().fullScreen = fullScreen; }

Resolution Screen::currentResolution() { return State().display; }

void Screen::SetDisplayResolution(int width, int height) {
  // Non-positive sizes are ignored without a log line and the last known display size stays.
  if (width > 0 && height > 0) State().display = {width, height};
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace eng
