#pragma once
// Makes its toggles exclusive: turning one on turns the others off. Without allowSwitchOff, a
// click on the toggle that is on leaves it on.
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Toggle;

class ToggleGroup final : public Behaviour {
 public:
  bool allowSwitchOff = false;

  /// The toggles of this group that are on.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  /// Turns every toggle of the group off (only with allowSwitchOff, as the player could).
  void SetAllTogglesOff();

  static void reflect(Registry& r);

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  void TurnedOn(Toggle& t);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
