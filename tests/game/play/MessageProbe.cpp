#include "tests/game/play/MessageProbe.h"

void MessageProbe::reflect(eng::Registry& r) {
  r.Component<MessageProbe>("MessageProbe")
      .Base<eng::Behaviour>()
      .Method<&MessageProbe::SelectedCamera>("SelectedCamera")
      .Method<&MessageProbe::ToggleGear>("ToggleGear")
      .Method<&MessageProbe::RaceDidPressed>("RaceDidPressed")
      .Method<&MessageProbe::RaceDidUnPressed>("RaceDidUnPressed");
}
TRUCK_REFLECT(MessageProbe);
