/*
 * Pointer events only set a flag; Update integrates it into the ramp that PedalValue returns.
 */
#include "game/driving/PedalButton.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

void PedalButton::OnPointerDown(eng::PointerEventData&) { pressing = true; }
void PedalButton::OnPointerUp(eng::PointerEventData&) { pressing = false; }

void PedalButton::ResetControlls() {
  pressing = false;
  eng::Log::Info(" ResetControlls ");
}

void PedalButton::Update() {
  const float dt = eng::Time::deltaTime();
  input += pressing ? dt * sensitivity : -dt * sensitivity;
  // At the default sensitivity of 3 a full ramp takes a third of a second. Without the clamp a
  // long hold would store up travel that a release must first undo.
  input = eng::Clamp01(input);
}

void PedalButton::reflect(eng::Registry& r) {
  using T = PedalButton;
  using Self = T;
  r.Component<Self>("PedalButton")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(input, sensitivity, pressing)
      TRUCK_METHODS(ResetControlls);
}
TRUCK_REFLECT(PedalButton);
