#include "tests/engine/ui/UiFixture.h"

namespace uitest {

void Probe::reflect(eng::Registry& r) {
  r.Component<Probe>("UiProbe")
      .Base<eng::Behaviour>()
      .Field("label", &Probe::label)
      .Method<&Probe::Hit>("Hit")
      .Method<&Probe::TakeInt>("TakeInt")
      .Method<&Probe::TakeFloat>("TakeFloat")
      .Method<&Probe::TakeText>("TakeText")
      .Method<&Probe::TakeBool>("TakeBool")
      .Method<&Probe::TakeObject>("TakeObject")
      .Method<&Probe::TakeImage>("TakeImage");
}

void ClickCounter::reflect(eng::Registry& r) {
  r.Component<ClickCounter>("UiClickCounter").Base<eng::Behaviour>().Field("clicks", &ClickCounter::clicks);
}

TRUCK_REFLECT(Probe);
TRUCK_REFLECT(ClickCounter);

}  // namespace uitest
