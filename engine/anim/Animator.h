#pragma once
// A small state machine in data: named states (each with an optional motion clip), bool
// parameters, and transitions that start when a parameter takes a value and complete after
// their duration of game time. The game sets parameters; content decides what they show.
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace eng {

/// The bool parameters of an animator, in declaration order. In data: {"showMap": false, ...}.
struct AnimatorParameters {
  std::vector<std::pair<std::string, bool>> values;
  const bool* Find(const std::string& name) const;
  bool* Find(const std::string& name);
};

struct AnimatorState : Record {
  std::string name;
  AnimationClip motion;  // optional: a state without keys only marks where the machine is
};

/// From `from` (empty: any other state) to `to` while `parameter` equals `value`, blending over `duration` seconds.
struct AnimatorTransition : Record {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
  float duration = 0.25f;
};

class Animator final : public Component {
 public:
  AnimatorParameters parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state
  float speed = 1.0f;

  Animator() = default;
  /// A copy (Instantiate) takes the machine and the parameters; it starts in its default state.
  Animator(const Animator& other)
      : Component(other),
        parameters(other.parameters),
        states(other.states),
        transitions(other.transitions),
        defaultState(other.defaultState),
        speed(other.speed) {}

  /// Sets a declared bool parameter; an undeclared name writes a warning and changes nothing.
  void SetBool(const std::string& name, bool value);
  /// The parameter's value; false (and a warning) when it is not declared.
  bool GetBool(const std::string& name) const;

  /// The state the machine is in (during a transition: the one it leaves).
  const std::string& currentState() const { return current_; }
  /// The state a running transition leads to, or empty.
  const std::string& nextState() const { return next_; }
  bool IsInTransition() const { return !next_.empty(); }
  bool IsInState(const std::string& name) const { return current_ == name; }
  /// Seconds in the current state over its motion's length (the integer part counts loops); 0 without a motion.
  float normalizedTime() const;
  /// Jumps to a state at once, ending any transition; false for an unknown state.
  bool Play(const std::string& state);

  void OnEnable() override;
  void Update() override;

  static void reflect(Registry& r);

 private:
  const AnimatorState* StateNamed(const std::string& name) const;
  void Enter(const std::string& state);
  void Sample();
  std::string current_;
  std::string next_;
  double stateTime_ = 0;
  double nextTime_ = 0;
  float transitionElapsed_ = 0;
  float transitionDuration_ = 0;
  std::vector<CurveBinding> currentBindings_;
  std::vector<CurveBinding> nextBindings_;
};

template <>
struct Codec<AnimatorParameters> {
  static std::string TypeName() { return "object of bool parameters"; }
  static json Write(const AnimatorParameters& p);
  static bool Read(const json& j, AnimatorParameters& p, RefResolver& refs, std::string& error);
};

}  // namespace eng
