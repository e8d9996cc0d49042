#pragma once
// An on/off switch. A click flips it (within its group's rules) and fires onValueChanged with the
// new state; a binding without an argument of its own passes that bool to a method taking one.
// The optional graphic (a check mark) is drawn only while the toggle is on.
#include "engine/ui/Binding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  ValueEvent<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  /// Sets the state; fires onValueChanged when it changes (and turns the rest of the group off).
  void SetIsOn(bool on);
  /// Sets the state without firing anything (scene data and automation's `set` go this way).
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;

  static void reflect(Registry& r);

 private:
  void Apply(bool on, bool notify);
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

}  // namespace eng
