/*
 * Turns a touch on the pad into a direction that other code can read from `value`. Press and drag
 * go through Follow, which scales and clamps the offset from the pad's centre; release and
 * disabling go through Centre, which zeroes it. Both also place the knob.
 */
#include "game/play/OnFootJoystick.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/RectTransform.h"

void OnFootJoystick::OnPointerDown(eng::PointerEventData& data) { Follow(data.position); }
void OnFootJoystick::OnDrag(eng::PointerEventData& data) { Follow(data.position); }
void OnFootJoystick::OnPointerUp(eng::PointerEventData&) { Centre(); }
void OnFootJoystick::OnDisable() { Centre(); }  // hidden under a finger: nobody is walking any more

void OnFootJoystick::Follow(eng::Vec2 screen) {
  auto* pad = gameObject().GetComponent<eng::RectTransform>();
  if (!pad) return;
  const eng::UiRect r = pad->GetScreenRect();
  // The shorter side sets the radius: a 200 by 160 pad gives 80, so a touch 40 right of centre
  // yields x = 0.5.
  const float radius = 0.5f * std::min(r.width, r.height);
  if (radius <= 0) return;
  eng::Vec2 v = (screen - pad->GetScreenCenter()) / radius;
  v.y = -v.y;  // screen y grows downward
  // Past the rim only the direction survives: (3, 4) becomes (0.6, 0.8).
  if (glm::length(v) > 1) v = glm::normalize(v);
  value = v;
  if (Knob)
    if (auto* knob = Knob->GetComponent<eng::RectTransform>())
      knob->SetAnchoredPosition(v * (0.5f * std::min(pad->sizeDelta().x, pad->sizeDelta().y)));
}

void OnFootJoystick::Centre() {
  value = eng::Vec2(0);
  if (Knob)
    if (auto* knob = Knob->GetComponent<eng::RectTransform>()) knob->SetAnchoredPosition(eng::Vec2(0));
}

void OnFootJoystick::reflect(eng::Registry& r) {
  using Self = OnFootJoystick;
  r.Component<Self>("OnFootJoystick").Base<eng::Behaviour>() TRUCK_FIELDS(Knob, value);
}
TRUCK_REFLECT(OnFootJoystick);
