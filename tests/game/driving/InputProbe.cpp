/*
 * Registers the probe's methods under the name DrivingInputProbe, by which messages and bindings
 * can find them.
 */
#include "tests/game/driving/DrivingTest.h"

namespace drivingtest {
void InputProbe::reflect(eng::Registry& r) {
  using Self = InputProbe;
  r.Component<Self>("DrivingInputProbe")
      .Base<eng::Behaviour>()
      TRUCK_METHODS(SetHorizontalInput, SyncValue, DisableAll);
}
TRUCK_REFLECT(InputProbe);
}  // namespace drivingtest
