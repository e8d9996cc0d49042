#pragma once
// The screen the game draws to: its size in pixels and the full-screen switch. The window runner
// applies changes to the real window and reports the display's own size.
namespace eng {

struct Resolution {
  int width = 0;
  int height = 0;
};

class Screen {
 public:
  static int width();
  static int height();
  static bool fullScreen();
  /// Asks for a window of w × h pixels, full screen or not (non-positive sizes are refused).
  static void SetResolution(int width, int height, bool fullScreen);
  static void SetFullScreen(bool fullScreen);
  /// The display's current mode (what full screen at "the display's resolution" means).
  static Resolution currentResolution();

  /// Runner side: the display's size as the platform reports it.
  static void SetDisplayResolution(int width, int height);
  /// Back to a 1280 × 720 window on a 1920 × 1080 display; each engine starts this way.
  static void Reset();
};

}  // namespace eng
