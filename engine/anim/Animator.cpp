/*
 * Runs a state machine over clips, steered by bool parameters. Update advances the current state,
 * fires its events, finishes a blend that is due, starts the first matching transition if none is
 * running, and samples the pose last. current_ and next_ hold names that are looked up again when
 * needed, since the states can change during play. Both states have their own clock and bindings,
 * and when a blend ends the next state's move into the current one's place. During a blend only
 * the current state's events fire.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

namespace eng {

const bool* AnimatorParameters::Find(const std::string& name) const {
  for (auto& [n, v] : values)
    if (n == name) return &v;
  return nullptr;
}

bool* AnimatorParameters::Find(const std::string& name) {
  return const_cast<bool*>(static_cast<const AnimatorParameters*>(this)->Find(name));
}

// Does not declare a parameter; new names come in through the reflected parameters property.
void Animator::SetBool(const std::string& name, bool value) {
  if (bool* p = parameters.Find(name)) *p = value;
  else Log::Warning("Animator on " + gameObject().Path() + " has no parameter " + name);
}

bool Animator::GetBool(const std::string& name) const {
  if (const bool* p = parameters.Find(name)) return *p;
  Log::Warning("Animator on " + gameObject().Path() + " has no parameter " + name);
  return false;
}

const AnimatorState* Animator::StateNamed(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = StateNamed(current_);
  const float d = s ? s->motion.Duration() : 0.0f;
  // Not wrapped for loops: 3 s into a 2 s clip gives 1.5.
  return d > 0 ? float(stateTime_ / d) : 0.0f;
}

// Drops a blend in progress and restarts the clock, even when the state is already the current
// one. It neither refuses an unknown name, which would just get no bindings, nor touches the pose,
// so callers check the name first and sample afterwards.
void Animator::Enter(const std::string& state) {
  current_ = state;
  next_.clear();
  stateTime_ = 0;
  transitionElapsed_ = 0;
  nextBindings_.clear();
  const AnimatorState* s = StateNamed(state);
  currentBindings_ = s ? anim::Bind(gameObject(), s->motion, "Animator on " + gameObject().Path()) : std::vector<CurveBinding>{};
}

bool Animator::Play(const std::string& state) {
  if (!StateNamed(state)) {
    Log::Error("Animator on " + gameObject().Path() + " has no state " + state);
    return false;
  }
  Enter(state);
  Sample();
  return true;
}

void Animator::OnEnable() {
  // Shown again, the machine starts over from its default state (the parameters stay).
  const std::string first = !defaultState.empty() ? defaultState : states.empty() ? std::string() : states.front().name;
  if (!first.empty() && StateNamed(first)) Enter(first);
  else current_.clear();
  Sample();
}

void Animator::Update() {
  // A defaultState that matches no state leaves current_ empty, so this is tried again in each
  // Update until it resolves.
  if (current_.empty() && !states.empty()) OnEnable();  // states given after it was enabled
  const AnimatorState* cur = StateNamed(current_);
  if (!cur) return;
  // A negative speed counts as 0, so time does not run backwards.
  const double dt = double(Time::deltaTime()) * std::max(0.0f, speed);
  const double before = stateTime_;
  stateTime_ += dt;

  if (!cur->motion.events.empty()) {
    const AnimationClip motion = cur->motion;  // a handler may change the states
    const std::string state = current_;
    // The slack is added at both ends, so once the clock has left 0, a window starts where the
    // previous one ended. At 0 it opens at -1 instead, to take in an event at time 0.
    anim::EventsBetween(motion, before == 0 ? -1.0 : before + anim::kTimeSlack, stateTime_ + anim::kTimeSlack, [&](const AnimationEvent& e) {
      gameObject().SendMessage(e.method, {}, /*requireReceiver=*/true);
      return current_ == state && isActiveAndEnabled();
    });
    // cur may dangle once handlers have run, so nothing below uses it.
    if (current_ != state || !isActiveAndEnabled()) return;
  }

  if (IsInTransition()) {
    transitionElapsed_ += float(dt);
    nextTime_ += dt;
    if (transitionElapsed_ + anim::kTimeSlack >= transitionDuration_) {
      current_ = next_;
      // The incoming state's clock ran during the blend, so it carries on from there instead of
      // starting over.
      stateTime_ = nextTime_;
      currentBindings_ = std::move(nextBindings_);
      next_.clear();
      nextBindings_.clear();
    }
  }
  // Tested afresh and not as an else, so a blend that has just ended can be followed by another
  // transition in the same Update. While a blend runs, parameter changes wait until it is over.
  if (!IsInTransition()) {
    for (const AnimatorTransition& t : transitions) {
      // An empty from matches any state, and the first match in list order wins. Skipping
      // transitions into the current state keeps a condition that stays true from restarting it in
      // every Update.
      if ((!t.from.empty() && t.from != current_) || t.to == current_) continue;
      const bool* p = parameters.Find(t.parameter);
      const AnimatorState* target = StateNamed(t.to);
      if (!p || *p != t.value || !target) continue;
      next_ = t.to;
      nextTime_ = 0;
      transitionElapsed_ = 0;
      transitionDuration_ = std::max(0.0f, t.duration);
      nextBindings_ = anim::Bind(gameObject(), target->motion, "Animator on " + gameObject().Path());
      // Without a duration the switch happens now, so Sample below already shows the new state at
      // time 0.
      if (transitionDuration_ <= 0) {
        current_ = next_;
        stateTime_ = 0;
        currentBindings_ = std::move(nextBindings_);
        next_.clear();
        nextBindings_.clear();
      }
      break;
    }
  }
  Sample();
}

void Animator::Sample() {
  const AnimatorState* cur = StateNamed(current_);
  if (!cur) return;
  auto valueOf = [](const AnimatorState& s, const CurveBinding& b, double t) {
    const AnimationClip& m = s.motion;
    // Should the clip have lost this curve since it was bound, the value is empty and Apply
    // ignores it.
    return b.curve < m.curves.size() ? m.curves[b.curve].Sample(anim::LocalTime(float(t), m.Duration(), m.wrapMode))
                                     : CurveValue{};
  };
  const AnimatorState* nxt = IsInTransition() ? StateNamed(next_) : nullptr;
  if (!nxt) {
    for (const CurveBinding& b : currentBindings_) anim::Apply(b, valueOf(*cur, b, stateTime_));
    return;
  }
  // 0.1 s into a 0.4 s blend the weight is 0.25, so the values 10 and 20 mix to 12.5.
  const float w = transitionDuration_ > 0 ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f) : 1.0f;
  // A field that only the current state drives keeps that state's full value throughout the blend.
  for (const CurveBinding& b : currentBindings_) {
    CurveValue v = valueOf(*cur, b, stateTime_);
    for (const CurveBinding& n : nextBindings_)
      if (n.target == b.target && n.field == b.field) v = anim::Blend(v, valueOf(*nxt, n, nextTime_), w);
    anim::Apply(b, v);
  }
  // A field that only the incoming state drives has nothing to mix with, so it takes the full
  // value from the first blended frame.
  for (const CurveBinding& n : nextBindings_) {
    const bool shared = std::any_of(currentBindings_.begin(), currentBindings_.end(),
                                    [&](const CurveBinding& b) { return b.target == n.target && b.field == n.field; });
    if (!shared) anim::Apply(n, valueOf(*nxt, n, nextTime_));
  }
}

json Codec<AnimatorParameters>::Write(const AnimatorParameters& p) {
  json o = json::object();
  for (auto& [n, v] : p.values) o[n] = v;
  return o;
}

bool Codec<AnimatorParameters>::Read(const json& j, AnimatorParameters& p, RefResolver&, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object of bool parameters, such as {\"showMap\": false}";
    return false;
  }
  // Filled aside, so that one bad entry leaves p as it was.
  AnimatorParameters out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_boolean()) {
      error = "parameter " + it.key() + " must be true or false";
      return false;
    }
    out.values.emplace_back(it.key(), it.value().get<bool>());
  }
  p = std::move(out);
  return true;
}

void Animator::reflect(Registry& r) {
  anim::ReflectClips(r);
  {
    using Self = AnimatorState;
    r.RecordType<Self>("AnimatorState") TRUCK_FIELDS(name, motion);
  }
  {
    using Self = AnimatorTransition;
    r.RecordType<Self>("AnimatorTransition")
        TRUCK_FIELDS(from, to, parameter, value, duration);
  }
  {
    using Self = Animator;
    r.Component<Self>("Animator")
        .Base<Component>()
        // Setting merges: the given parameters take their values (new names are declared), the rest stay.
        .Property<AnimatorParameters>("parameters", [](const Animator& a) { return a.parameters; },
                                      [](Animator& a, const AnimatorParameters& given) {
                                        // With a true and b false declared, giving b true and c
                                        // false leaves a alone, changes b and appends c.
                                        for (auto& [n, v] : given.values) {
                                          if (bool* p = a.parameters.Find(n)) *p = v;
                                          else a.parameters.values.emplace_back(n, v);
                                        }
                                      })
        TRUCK_FIELDS(states, transitions, defaultState, speed)
        .Property<std::string>("currentState", [](const Animator& a) { return a.currentState(); })
        .Property<bool>("isInTransition", [](const Animator& a) { return a.IsInTransition(); })
        .Property<float>("normalizedTime", [](const Animator& a) { return a.normalizedTime(); })
        TRUCK_METHODS(Play);
  }
}

TRUCK_REFLECT(Animator);

}  // namespace eng
