#pragma once
// An X display for tests and benchmarks that open the game's real window: $DISPLAY when one is
// set, else a private Xvfb server on a free display number (what `xvfb-run -a` does), stopped
// when this goes out of scope.
#include <sys/types.h>

#include <string>

namespace testsupport {

class XDisplay {
 public:
  /// Uses $DISPLAY, or starts Xvfb with one 1920 × 1080 screen.
  XDisplay();
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool ok() const { return !name_.empty(); }
  /// The value for DISPLAY (":99").
  const std::string& name() const { return name_; }
  /// Why there is no display, when !ok().
  const std::string& error() const { return error_; }
  /// Width and height of the screen Xvfb was started with (the display's resolution).
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;

 private:
  std::string name_;
  std::string error_;
  pid_t server_ = -1;
};

}  // namespace testsupport
