#include "tests/game/driving/DrivingTest.h"

namespace drivingtest {
void InputProbe::reflect(eng::Registry& r) {
  r.Component<InputProbe>("DrivingInputProbe")
      .Base<eng::Behaviour>()
      .Method<&InputProbe::SetHorizontalInput>("SetHorizontalInput")
      .Method<&InputProbe::SyncValue>("SyncValue")
      .Method<&InputProbe::DisableAll>("DisableAll");
}
TRUCK_REFLECT(InputProbe);
}  // namespace drivingtest
