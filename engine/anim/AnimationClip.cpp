/*
 * Turns clip data into values on live objects. Bind resolves each curve's names once into a
 * component and a field, the curve's Sample gives the value at a moment, and Apply writes it
 * through the binding. LocalTime and EventsBetween map running time onto a clip's length, one for
 * the pose and the other for events. A binding stores its curve's index, so it has meaning only
 * next to the clip it was made from.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Handed to the field setter in Apply: a setter that asks for an object gets null and an error
// text.
class NoRefs final : public RefResolver {
 public:
  GameObject* ResolveObject(const json&, std::string& error) override {
    error = "animation curves cannot drive references";
    return nullptr;
  }
};

// The scalar flag keeps the shape a value was read in: 0.5 goes out as a bare number, [0.5] as an
// array of one.
json ToJson(const CurveValue& v) {
  if (v.scalar && v.v.size() == 1) return v.v[0];
  json a = json::array();
  for (float x : v.v) a.push_back(x);
  return a;
}
}  // namespace

CurveValue AnimationCurve::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Keys are few per curve; a linear scan beats keeping them indexed.
  for (size_t i = 1; i < keys.size(); ++i) {
    // Stops at the first key at or after time. Between keys at 1 s and 3 s with values 10 and 20,
    // a time of 1.5 gives the weight 0.25 and the value 12.5. Of two inner keys at the same time,
    // that exact moment yields the first, and the next stretch starts from the second.
    if (time > keys[i].time) continue;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    const float span = b.time - a.time;
    return anim::Blend(a.value, b.value, span > 0 ? (time - a.time) / span : 1.0f);
  }
  return keys.back().value;
}

float AnimationClip::Duration() const {
  if (length > 0) return length;
  float last = 0;
  // Events may stand in any order, so all are looked at; a curve's keys are in time order, so its
  // last one is enough.
  for (const AnimationEvent& e : events) last = std::max(last, e.time);
  for (const AnimationCurve& c : curves)
    if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
  return last;
}

namespace anim {

std::vector<CurveBinding> Bind(GameObject& root, const AnimationClip& clip, const std::string& who) {
  std::vector<CurveBinding> out;
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const AnimationCurve& c = clip.curves[i];
    const std::string what = who + ", clip " + clip.name + ", curve " + c.component + "." + c.field;
    GameObject* target = &root;
    if (!c.path.empty()) {
      Transform* t = root.transform().Find(c.path);
      if (!t) {
        Log::Error(what + ": no object " + c.path + " under " + root.Path());
        continue;
      }
      target = &t->gameObject();
    }
    const TypeInfo* type = Registry::Get().Find(c.component);
    if (!type || type->kind != TypeInfo::Kind::Component) {
      Log::Error(what + ": unknown component type " + c.component);
      continue;
    }
    Component* comp = target->GetComponent(*type);
    const FieldInfo* field = type->Field(c.field);
    if (!comp || !field || field->readOnly || !field->set) {
      Log::Error(what + ": " + (comp ? "no settable field " + c.field : target->Path() + " has no " + c.component));
      continue;
    }
    // The index is stored because skipped curves leave gaps: if the second of three fails, the two
    // bindings carry 0 and 2.
    CurveBinding b{Ref<Component>(comp), field, i};
    // Apply casts the target to Transform whenever direct is set, so it may be set only after this
    // check.
    if (dynamic_cast<Transform*>(comp)) {
      if (c.field == "localPosition") b.direct = CurveBinding::Direct::LocalPosition;
      else if (c.field == "localRotation") b.direct = CurveBinding::Direct::LocalRotation;
      else if (c.field == "localScale") b.direct = CurveBinding::Direct::LocalScale;
    }
    out.push_back(b);
  }
  return out;
}

void Apply(const CurveBinding& b, const CurveValue& value) {
  Component* c = b.target.get();
  // The target may be gone since Bind, and a curve without keys samples to an empty value; either
  // way nothing is written.
  if (!c || value.v.empty()) return;
  if (b.direct != CurveBinding::Direct::None && value.v.size() == 3) {
    auto& t = static_cast<Transform&>(*c);
    const Vec3 v(value.v[0], value.v[1], value.v[2]);
    switch (b.direct) {
      case CurveBinding::Direct::LocalPosition: t.SetLocalPosition(v); return;
      case CurveBinding::Direct::LocalRotation: t.SetLocalEulerAngles(v); return;
      case CurveBinding::Direct::LocalScale: t.SetLocalScale(v); return;
      case CurveBinding::Direct::None: break;
    }
  }
  NoRefs refs;
  std::string error;
  b.field->set(c, ToJson(value), refs, error);
}

CurveValue Blend(const CurveValue& a, const CurveValue& b, float w) {
  if (a.v.size() != b.v.size()) return b;
  CurveValue out = b;
  for (size_t i = 0; i < a.v.size(); ++i) out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * w;
  return out;
}

float LocalTime(float time, float duration, WrapMode mode) {
  // Also keeps fmod from being given a zero divisor, which would yield NaN.
  if (duration <= 0) return 0;
  // In a 2 s loop, 2.5 becomes 0.5 and exactly 2 becomes 0; the clamp below would hold both at 2.
  if (mode == WrapMode::Loop) return std::fmod(std::max(0.0f, time), duration);
  return std::clamp(time, 0.0f, duration);
}

void EventsBetween(const AnimationClip& clip, double from, double to,
                   const std::function<bool(const AnimationEvent&)>& fire) {
  if (clip.events.empty() || !(to > from)) return;
  // These point into clip.events, so the clip must not change while fire runs. The stable sort
  // keeps list order among events at the same time.
  std::vector<const AnimationEvent*> sorted;
  for (const AnimationEvent& e : clip.events) sorted.push_back(&e);
  std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->time < b->time; });
  const double d = clip.Duration();
  if (clip.wrapMode != WrapMode::Loop || d <= 0) {
    for (const AnimationEvent* e : sorted)
      if (e->time > from && e->time <= to && e->time <= d && !fire(*e)) return;
    return;
  }
  // The loops that the window touches. For a 2 s clip and the window (1.9, 2.1] these are 0 and 1,
  // and an event at 0.05 fires in loop 1, at 2.05.
  const int64_t first = int64_t(std::floor(std::max(0.0, from) / d));
  const int64_t last = int64_t(std::floor(to / d));
  // A frame that spans thousands of loops would only repeat the same calls; keep it bounded.
  for (int64_t k = first; k <= last && k < first + 1000; ++k)
    for (const AnimationEvent* e : sorted) {
      const double at = double(k) * d + e->time;
      if (at > from && at <= to && !fire(*e)) return;
    }
}

}  // namespace anim

json Codec<CurveValue>::Write(const CurveValue& v) { return ToJson(v); }

bool Codec<CurveValue>::Read(const json& j, CurveValue& v, RefResolver&, std::string& error) {
  if (j.is_number()) {
    v.v = {j.get<float>()};
    v.scalar = true;
    return true;
  }
  if (j.is_array() && !j.empty()) {
    // Built aside, so v stays as it was when a later element turns out not to be a number.
    CurveValue out;
    out.scalar = false;
    for (const json& x : j) {
      if (!x.is_number()) {
        error = "a key value is a number or an array of numbers";
        return false;
      }
      out.v.push_back(x.get<float>());
    }
    v = std::move(out);
    return true;
  }
  error = "a key value is a number or an array of numbers";
  return false;
}

void anim::ReflectClips(Registry& r) {
  static bool done = false;  // shared by Animation and Animator; registering twice would double the fields
  if (done) return;
  done = true;
  r.Enum<WrapMode>("WrapMode", {{"Once", WrapMode::Once}, {"Loop", WrapMode::Loop}, {"ClampForever", WrapMode::ClampForever}});
  {
    using Self = AnimationEvent;
    r.RecordType<Self>("AnimationEvent") TRUCK_FIELDS(time, method);
  }
  {
    using Self = CurveKey;
    r.RecordType<Self>("CurveKey") TRUCK_FIELDS(time, value);
  }
  {
    using Self = AnimationCurve;
    r.RecordType<Self>("AnimationCurve")
        TRUCK_FIELDS(path, component, field, keys);
  }
  {
    using Self = AnimationClip;
    r.RecordType<Self>("AnimationClip")
        TRUCK_FIELDS(name, length, wrapMode, events, curves);
  }
}

}  // namespace eng
