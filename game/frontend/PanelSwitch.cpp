/*
 * Close hides Panel alone and leaves BlackOut and Hide as Open set them. Each reference is tested
 * first, so an unassigned one is skipped.
 */
#include "game/frontend/PanelSwitch.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void PanelSwitch::Open() {
  if (BlackOut) BlackOut->SetActive(true);
  if (Panel) Panel->SetActive(true);
  if (Hide) Hide->SetActive(false);
}

void PanelSwitch::Close() {
  if (Panel) Panel->SetActive(false);
}

void PanelSwitch::reflect(eng::Registry& r) {
  using Self = PanelSwitch;
  r.Component<Self>("PanelSwitch").Base<eng::Behaviour>() TRUCK_FIELDS(Panel, Hide, BlackOut) TRUCK_METHODS(Open, Close);
}
TRUCK_REFLECT(PanelSwitch);
