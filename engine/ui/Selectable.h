#pragma once
// The base of the elements the player operates (buttons, toggles, sliders, scrollbars). A
// selectable that is not interactable still catches the pointer (so nothing below it reacts) but
// does not react itself; a CanvasGroup above with interactable false has the same effect.
#include "engine/core/Component.h"

namespace eng {

class Selectable : public Behaviour {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  /// Interactable, and no enabled CanvasGroup on it or above it says otherwise.
  bool IsInteractable() const;

  static void reflect(Registry& r);

 protected:
  bool interactable_ = true;
};

}  // namespace eng
