#pragma once
// SDL's keyboard, mouse, touch and gamepad events, fed to eng::Input as the game reads them.
//
// - Keys by their layout meaning (the key that types "w" is W): letters, digits, arrows, Space,
//   Escape, Return, F1..F12, modifiers, punctuation and the keypad; Android's back key is Escape.
// - The mouse is the pointer, in screen pixels: window points scaled by drawable size / window
//   size, so a high-DPI window hits the UI where the cursor is. Wheel notches feed "Mouse
//   ScrollWheel"; motion feeds "Mouse X"/"Mouse Y" through the pointer's position (with the cursor
//   locked, through a position that moves by the relative motion).
// - Touches are fingers 0, 1, ... in the order they went down; the first drives the pointer (the
//   input system does that). The mouse events SDL makes up from touches are dropped.
// - A gamepad: left stick X overrides "Horizontal"; right trigger − left trigger overrides
//   "Vertical" (accelerate / brake); while both rest, the keys drive the axes again. A is UpArrow
//   (accelerate, like W), X is Space (handbrake), B and Start are Escape (back / pause), the
//   d-pad is the arrow keys.
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace eng {

class SdlInputMapper {
 public:
  SdlInputMapper();
  ~SdlInputMapper();
  SdlInputMapper(const SdlInputMapper&) = delete;
  SdlInputMapper& operator=(const SdlInputMapper&) = delete;

  /// The window's size in points and its drawable size in pixels (they differ on high-DPI screens).
  void SetWindowSize(Vec2 windowPoints, Vec2 drawablePixels);
  /// With the cursor locked the pointer moves by relative motion instead of to the cursor.
  void SetRelativeMouse(bool relative) { relative_ = relative; }

  /// Feeds one event to eng::Input; false when it is not an input event.
  bool Handle(const SDL_Event& e);
  /// Lets go of everything held (the window lost focus): keys and buttons up, touches cancelled,
  /// gamepad axes handed back to the keys.
  void ReleaseAll();

  /// The engine key for an SDL key, KeyCode::None when the game has no such key.
  static KeyCode KeyFor(SDL_Keycode key);
  /// The engine key for a gamepad button, KeyCode::None when it is not mapped.
  static KeyCode PadKeyFor(SDL_GameControllerButton button);
  /// A stick or trigger reading in −1..1 (0..1 for triggers) with the dead zone taken out.
  static float AxisValue(int16_t raw);

  static constexpr float kDeadZone = 0.2f;

 private:
  enum Source { kKeyboard, kPad, kSources };
  void Press(KeyCode key, Source source, bool down);
  void SetMouseButton(int button, bool down);
  Vec2 ToScreen(float x, float y) const;
  void FeedPadAxes();

  Vec2 scale_{1.0f};
  Vec2 drawable_{1280.0f, 720.0f};
  bool relative_ = false;
  Vec2 relativePosition_{0.0f};
  bool havePosition_ = false;
  // Which sources hold a key, so a key held on the keyboard and the pad goes up with the last.
  std::array<std::array<bool, kSources>, size_t(KeyCode::Count)> held_{};
  std::array<bool, 3> buttons_{};
  struct Finger {
    int id;
    Vec2 position;
  };
  std::map<SDL_FingerID, Finger> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  float stickX_ = 0, leftTrigger_ = 0, rightTrigger_ = 0;
  bool horizontalHeld_ = false, verticalHeld_ = false;
};

}  // namespace eng
