#pragma once
// The engine system behind eng::Input: queues what is fed between frames and latches it when a
// frame starts, before every other system and callback of that frame.
#include <bitset>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace eng {

/// A pointer change latched in this frame, for the UI event system (in the order it was fed).
struct PointerInput {
  enum class Kind { Move, Down, Up };
  static constexpr int kMouse = -1;  // touches use their finger id
  int pointerId = kMouse;
  Kind kind = Kind::Move;
  Vec2 position{0};
  bool uiDelivered = false;  // automation already delivered it to the UI between frames
};

class InputSystem final : public System {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;
  /// The input system of the running engine, or nullptr.
  static InputSystem* Current();

  void OnFrameStart() override;

  // Queries (see Input).
  bool Key(KeyCode k) const { return Valid(k) && keys_[size_t(k)]; }
  bool KeyDown(KeyCode k) const { return Valid(k) && down_[size_t(k)]; }
  bool KeyUp(KeyCode k) const { return Valid(k) && up_[size_t(k)]; }
  bool AnyKey() const { return keys_.any(); }
  bool AnyKeyDown() const { return down_.any(); }
  float Axis(std::string_view name, bool raw);
  Vec2 mousePosition() const { return mousePosition_; }
  bool mousePresent() const { return mousePresent_; }
  Vec2 mouseDelta() const { return mouseDelta_; }
  Vec2 scrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }
  Vec3 acceleration() const { return acceleration_; }
  void SetAcceleration(const Vec3& g) { acceleration_ = g; }

  /// Writes an error line the first time game code asks for an unknown key or axis name.
  void ReportUnknown(const char* what, std::string_view name);

  /// Pointer changes latched at the start of this frame.
  const std::vector<PointerInput>& framePointerEvents() const { return framePointer_; }

  // Feeding; each takes effect when the next frame starts.
  void FeedKey(KeyCode key, bool down);
  void FeedMouseMove(Vec2 position, bool uiDelivered = false);
  void FeedMouseButton(int button, bool down, bool uiDelivered = false);
  void FeedScroll(float notches);
  /// Typed text (UTF-8), as the platform's text input gives it; it reaches the next frame.
  void FeedText(std::string_view utf8) { pendingText_ += utf8; }
  /// The text typed since the last frame started.
  const std::string& frameText() const { return frameText_; }
  void FeedTouch(int fingerId, Vec2 position, TouchPhase phase, bool uiDelivered = false);
  void FeedAxis(std::string_view name, float value);
  void ReleaseAxis(std::string_view name);

 private:
  struct Event {
    enum class Kind { Key, MouseButton, MouseMove, Touch, Scroll, Axis, ReleaseAxis } kind;
    int code = 0;  // key, mouse button or finger
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    float value = 0;
    std::string axis;
    bool uiDelivered = false;
  };
  static bool Valid(KeyCode k) { return int(k) > 0 && int(k) < int(KeyCode::Count); }
  // Applies one event; false when it would undo a change already latched this frame (a key
  // pressed and released before one frame), so it waits for the next frame.
  bool Apply(const Event& e);
  static int64_t Channel(const Event& e);
  bool SetKey(KeyCode k, bool down);
  bool SetMouseButton(int button, bool down, bool fromTouch, Vec2 position, bool uiDelivered);
  void UpdateKeyAxes(float dt);

  Engine& engine_;
  std::vector<Event> queue_;
  static constexpr size_t kKeys = size_t(KeyCode::Count);
  std::bitset<kKeys> keys_, down_, up_, changed_;
  std::unordered_map<int, bool> touchChanged_;
  Vec2 mousePosition_{0};
  Vec2 framePrevMouse_{0};
  Vec2 mouseDelta_{0};
  bool mousePresent_ = false;
  Vec2 scroll_{0};
  Vec2 pendingScroll_{0};
  std::vector<Touch> touches_;
  int primaryFinger_ = -1;  // the touch that drives the pointer, -1 when none
  Vec3 acceleration_{0};
  struct KeyAxis {
    KeyCode negative[2];
    KeyCode positive[2];
    float value = 0;
    float raw = 0;
  };
  KeyAxis horizontal_{{KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}};
  KeyAxis vertical_{{KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}};
  std::unordered_map<std::string, float> overrides_;
  std::unordered_set<std::string> reportedUnknown_;
  std::vector<PointerInput> framePointer_;
  std::string pendingText_;
  std::string frameText_;
};

}  // namespace eng
