/*
 * Keeps an on/off state, shows it by enabling the graphic, and reports changes to the group and to
 * listeners. A toggle is in its group's list only between OnEnable and OnDisable, so an inactive
 * one is not switched off by the others.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/reflect/Registry.h"

namespace eng {

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
  const bool changed = on != isOn_;
  isOn_ = on;
  if (Graphic* g = graphic.get()) g->SetEnabled(on);
  // The others go off before this toggle's own event fires, so its listeners find the group
  // already exclusive. This runs even if the toggle was on before.
  if (on && notify)
    if (ToggleGroup* g = group_.get()) g->TurnedOn(*this);
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.get() == group) return;
  if (ToggleGroup* old = group_.get()) old->Unregister(*this);
  group_ = group;
  // An inactive toggle only remembers the group; OnEnable registers it later.
  if (group && isActiveAndEnabled()) group->Register(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  ToggleGroup* g = group_.get();
  // The last one on cannot be clicked off; SetIsOn from code is not held to this.
  if (isOn_ && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.get()) g->Register(*this);
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

void Toggle::reflect(Registry& r) {
  using Self = Toggle;
  r.Component<Self>("Toggle")
      .Base<Selectable>()
      .Property<bool>("isOn", [](const Toggle& t) { return t.isOn_; },
                      [](Toggle& t, const bool& v) { t.SetIsOnWithoutNotify(v); })
      .Property<Ref<ToggleGroup>>("group", [](const Toggle& t) { return t.group_; },
                                  [](Toggle& t, const Ref<ToggleGroup>& g) { t.SetGroup(g.get()); })
      TRUCK_FIELDS(graphic, onValueChanged);
}

TRUCK_REFLECT(Toggle);

}  // namespace eng
