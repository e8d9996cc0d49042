/*
 * Registers the probe as a component and lists the four methods that record messages.
 */
#include "tests/game/play/MessageProbe.h"

void MessageProbe::reflect(eng::Registry& r) {
  using Self = MessageProbe;
  r.Component<Self>("MessageProbe")
      .Base<eng::Behaviour>()
      TRUCK_METHODS(SelectedCamera, ToggleGear, RaceDidPressed, RaceDidUnPressed);
}
TRUCK_REFLECT(MessageProbe);
