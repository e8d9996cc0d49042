#pragma once
// A push button: a click on it, while it is interactable, runs its onClick bindings.
#include "engine/ui/Binding.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button final : public Selectable, public IPointerClickHandler {
 public:
  UiEvent onClick;

  void OnPointerClick(PointerEventData& data) override;

  static void reflect(Registry& r);
};

}  // namespace eng
