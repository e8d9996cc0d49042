/*
 * Ramps a steering value in the physics step and passes it on by message. The flags Pressed and
 * RecentReleased pick the branch in FixedUpdate: ramp, return to zero, or send nothing when both
 * are false. A press clears both flags of the partner through DisableAll, and during the return
 * the partner receives each new value through SyncValue, so its next ramp starts from there.
 */
#include "game/driving/ArrowControl.h"

#include <cfenv>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

namespace {
// Two decimals, halves to the even neighbour: 0.055 gives 0.06, 0.054 gives 0.05. Kept in single
// precision throughout, so a value of exactly 0.05 compares equal to the band's edge below.
float RoundToHundredths(float v) {
  // nearbyint follows the current rounding mode, so the mode is set for this one call and then put
  // back for other code.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float hundredths = std::nearbyint(v * 100.0f);
  std::fesetround(mode);
  return hundredths / 100.0f;
}
}  // namespace

void ArrowControl::FixedUpdate() {
  const float step = eng::Time::deltaTime();
  if (Pressed) {
    if (DestinValue < 0) {
      value -= step;
      // The last step may overshoot: at -0.99 with a step of 0.02 the value reaches -1.01 and is
      // set back to a DestinValue of -1.
      if (value < DestinValue) value = DestinValue;
    } else if (DestinValue > 0) {
      value += step;
      if (value > DestinValue) value = DestinValue;
    }
    SendValue();
  } else if (RecentReleased) {
    const float c = RoundToHundredths(value);
    // The band ends the return, since fixed steps could hop over 0 forever: 0.056 rounds to 0.06
    // and steps again, 0.054 rounds to 0.05 and snaps to 0.
    if (c > 0.05f) {
      value -= step;
    } else if (c < -0.05f) {
      value += step;
    } else {
      value = 0;
      RecentReleased = false;
    }
    // Sent after the step, so the final 0 reaches the partner too.
    if (TheOtherArrow) TheOtherArrow->SendMessage("SyncValue", eng::Value(value));
    SendValue();
  }
}

void ArrowControl::SendValue() {
  if (InputController) InputController->SendMessage("SetHorizontalInput", eng::Value(value));
}

void ArrowControl::ButtonPressed() {
  Pressed = true;
  RecentReleased = false;
  if (TheOtherArrow) TheOtherArrow->SendMessage("DisableAll");
}

void ArrowControl::ButtonReleased() {
  Pressed = false;
  RecentReleased = true;
}

void ArrowControl::DisableAll() {
  Pressed = false;
  RecentReleased = false;
}

void ArrowControl::SyncValue(float v) { value = v; }

void ArrowControl::reflect(eng::Registry& r) {
  using T = ArrowControl;
  using Self = T;
  r.Component<Self>("ArrowControl")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(InputController, value, DestinValue, Pressed, RecentReleased, TheOtherArrow)
      TRUCK_METHODS(ButtonPressed, ButtonReleased, DisableAll, SyncValue);
}
TRUCK_REFLECT(ArrowControl);
