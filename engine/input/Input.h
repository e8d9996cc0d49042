#pragma once
// Keys, axes, the pointer, touches and tilt, read by game code through static calls.
//
// Whatever the window runner or automation feeds between two frames takes effect when the next
// frame starts (the input system latches it before anything else of the frame runs), so every
// callback of one frame sees the same input. A key that goes down and up before a frame starts is
// down in that frame and up in the one after, so GetKeyDown and GetKeyUp are each true for one frame.
//
// Axes:
// - "Horizontal" (LeftArrow/A −, RightArrow/D +) and "Vertical" (DownArrow/S −, UpArrow/W +) move
//   toward the keys' direction at 3 units per second of real time and fall back to 0 at the same
//   rate; pressing the opposite way snaps through 0 first. GetAxisRaw gives −1, 0 or 1 at once.
// - "Mouse X" and "Mouse Y": the pointer's motion since the previous frame, 0.1 per screen pixel;
//   Mouse Y is positive upward.
// - "Mouse ScrollWheel": 0.1 per wheel notch, for the one frame that follows the scroll.
// - A value fed with FeedAxis (automation's `axis`) overrides the axis, keys and pointer alike,
//   and holds until it is fed again or released with ReleaseAxis.
//
// Positions are screen pixels with the origin at the top-left corner. The first touch that is
// down drives the pointer (mouse button 0 and the mouse position).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  Vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr std::string_view kHorizontal = "Horizontal";
  static constexpr std::string_view kVertical = "Vertical";
  static constexpr std::string_view kMouseX = "Mouse X";
  static constexpr std::string_view kMouseY = "Mouse Y";
  static constexpr std::string_view kMouseScrollWheel = "Mouse ScrollWheel";

  /// True while the key is held.
  static bool GetKey(KeyCode key);
  /// True in the one frame in which the key went down.
  static bool GetKeyDown(KeyCode key);
  /// True in the one frame in which the key went up.
  static bool GetKeyUp(KeyCode key);
  /// The same by key name ("Escape", "F5", "w"); an unknown name writes an error line and reads false.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  /// Any key or mouse button held / gone down this frame.
  static bool anyKey();
  static bool anyKeyDown();

  /// The smoothed value of a named axis; an unknown name writes an error line (once) and reads 0.
  static float GetAxis(std::string_view name);
  /// The axis without smoothing: −1, 0 or 1 for the key axes, the same as GetAxis for the others.
  static float GetAxisRaw(std::string_view name);

  /// Mouse buttons 0 (primary), 1 (secondary), 2 (middle).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  /// The wheel's notches this frame (y up).
  static Vec2 mouseScrollDelta();
  /// True once the pointer has a position (a mouse moved, a touch, automation).
  static bool mousePresent();

  static int touchCount();
  /// The index-th touch of this frame, in the order the fingers went down.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  /// The device's tilt in g (x right, y up, z out of the screen); zero on the desktop.
  static Vec3 acceleration();
  static void SetAcceleration(const Vec3& g);

  // Feeding, for the window runner and automation. Takes effect when the next frame starts.
  static void FeedKey(KeyCode key, bool down);
  /// Moves the pointer to `position` and sets mouse button 0 down or up.
  static void FeedPointer(Vec2 position, bool down);
  static void FeedPointerMove(Vec2 position);
  static void FeedMouseButton(int button, bool down);
  /// Wheel notches, y up (several feeds before a frame add up).
  static void FeedScroll(float notches);
  static void FeedTouch(int fingerId, Vec2 position, TouchPhase phase);
  /// Overrides an axis with `value` until it is fed again or released.
  static void FeedAxis(std::string_view name, float value);
  /// Lets the keys (or the pointer) drive the axis again.
  static void ReleaseAxis(std::string_view name);
  /// Typed text (UTF-8) for the next frame: the window's text input, or automation's key taps.
  static void FeedText(std::string_view utf8);
  /// The text typed since the last frame (UTF-8; empty when nothing was typed).
  static const std::string& inputString();
  /// True for the names GetAxis knows.
  static bool IsAxisName(std::string_view name);
};

}  // namespace eng
