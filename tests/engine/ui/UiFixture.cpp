/*
 * Registers the two test components, so that bindings can reach Probe's methods through the name
 * "UiProbe" and reflection can reach the listed fields.
 */
#include "tests/engine/ui/UiFixture.h"

namespace uitest {

void Probe::reflect(eng::Registry& r) {
  using Self = Probe;
  r.Component<Self>("UiProbe")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(label)
      TRUCK_METHODS(Hit, TakeInt, TakeFloat, TakeText, TakeBool, TakeObject, TakeImage);
}

void ClickCounter::reflect(eng::Registry& r) {
  using Self = ClickCounter;
  r.Component<Self>("UiClickCounter").Base<eng::Behaviour>() TRUCK_FIELDS(clicks);
}

TRUCK_REFLECT(Probe);
TRUCK_REFLECT(ClickCounter);

}  // namespace uitest
