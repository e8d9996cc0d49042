#include "engine/ui/Button.h"

#include "engine/reflect/Registry.h"

namespace eng {

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::reflect(Registry& r) {
  r.Component<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);
}

TRUCK_REFLECT(Button);

}  // namespace eng
