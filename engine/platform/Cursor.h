#pragma once
// The pointer cursor's lock and visibility; the window runner applies them to the real pointer.
namespace eng {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
 public:
  static inline CursorLockMode lockState = CursorLockMode::None;
  static inline bool visible = true;

  static bool locked() { return lockState == CursorLockMode::Locked; }
  static void Reset() {
    lockState = CursorLockMode::None;
    visible = true;
  }
};

}  // namespace eng
