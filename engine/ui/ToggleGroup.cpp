/*
 * Tracks the enabled toggles that share a group and switches the rest off when one reports,
 * through TurnedOn, that it was turned on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "engine/ui/Toggle.h"

namespace eng {

void ToggleGroup::Register(Toggle& t) {
  // Toggles that no longer exist leave empty references, which are dropped here.
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle& t) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::TurnedOn(Toggle& on) {
  // Walks a copy: SetIsOn fires listeners, and one that enables or disables a toggle would change
  // toggles_ during the loop.
  for (const Ref<Toggle>& r : std::vector<Ref<Toggle>>(toggles_))
    if (Toggle* t = r.get(); t && t != &on && t->isOn()) t->SetIsOn(false);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  if (!allowSwitchOff) return;
  for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
}

void ToggleGroup::reflect(Registry& r) {
  using Self = ToggleGroup;
  r.Component<Self>("ToggleGroup").Base<Behaviour>() TRUCK_FIELDS(allowSwitchOff);
}

TRUCK_REFLECT(ToggleGroup);

}  // namespace eng
