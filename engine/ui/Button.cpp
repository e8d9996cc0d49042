/*
 * Fires onClick for a click, unless the button is not interactable at that moment, and registers
 * the type.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Registry.h"

namespace eng {

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::reflect(Registry& r) {
  using Self = Button;
  r.Component<Self>("Button").Base<Selectable>() TRUCK_FIELDS(onClick);
}

TRUCK_REFLECT(Button);

}  // namespace eng
