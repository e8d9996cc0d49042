#pragma once
// Animation clips as data: a name, a length, events that call a method by name at a time, and
// curves that drive fields of the animated object (or of an object below it) through the type
// registry, such as Transform.localScale or CanvasGroup.alpha.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace eng {

class Component;
class GameObject;

enum class WrapMode { Once, Loop, ClampForever };

/// At `time` seconds into the clip, the message `method` goes to the animated object's components.
struct AnimationEvent : Record {
  float time = 0;
  std::string method;
};

/// A curve key's value: one number, or an array for vectors and colours.
struct CurveValue {
  std::vector<float> v;
  bool scalar = true;
};

struct CurveKey : Record {
  float time = 0;
  CurveValue value;
};

/// Keys of one field in time order, interpolated linearly; before the first key the first holds, after the last the last.
struct AnimationCurve : Record {
  std::string path;                     // object below the animated one ("Panel/Icon"); empty: itself
  std::string component = "Transform";  // registered type name
  std::string field;
  std::vector<CurveKey> keys;

  /// The value at `time`; empty when the curve has no keys.
  CurveValue Sample(float time) const;
};

struct AnimationClip : Record {
  std::string name;
  float length = 0;  // seconds; 0 means "up to the last key or event"
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationEvent> events;
  std::vector<AnimationCurve> curves;

  /// The length in seconds (the explicit one, else the last key or event time).
  float Duration() const;
};

/// A curve bound to the field it drives on a live object.
struct CurveBinding {
  enum class Direct { None, LocalPosition, LocalRotation, LocalScale };
  Ref<Component> target;
  const FieldInfo* field = nullptr;
  size_t curve = 0;             // index in the clip's curves
  Direct direct = Direct::None; // transform fields skip the JSON round trip
};

namespace anim {

/// Seconds by which a clip's accumulated time may fall short of a moment and still reach it.
constexpr double kTimeSlack = 1e-5;

/// Binds every curve of `clip` under `root`; curves whose object, component or field is missing
/// are reported once (an error line naming `who`) and left out.
std::vector<CurveBinding> Bind(GameObject& root, const AnimationClip& clip, const std::string& who);
/// Writes a value into a bound field.
void Apply(const CurveBinding& b, const CurveValue& value);
/// Linear blend of two values of the same shape (`b` when they differ in shape).
CurveValue Blend(const CurveValue& a, const CurveValue& b, float w);
/// Where `time` falls inside a clip of `duration` under `mode` (wrapped for loops, held at the end otherwise).
float LocalTime(float time, float duration, WrapMode mode);
/// Calls `fire` for each event of `clip` whose time lies in (from, to], in time order, following
/// loops when `to` runs past the end of a looping clip. `fire` returns false to stop at once.
void EventsBetween(const AnimationClip& clip, double from, double to, const std::function<bool(const AnimationEvent&)>& fire);

/// Registers the clip records (once; both animation components call it).
void ReflectClips(Registry& r);

}  // namespace anim

template <>
struct Codec<CurveValue> {
  static std::string TypeName() { return "number or array of numbers"; }
  static json Write(const CurveValue& v);
  static bool Read(const json& j, CurveValue& v, RefResolver& refs, std::string& error);
};

}  // namespace eng
