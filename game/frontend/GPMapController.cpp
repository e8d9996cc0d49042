/*
 * Shows and hides the map by setting an animator flag, then swaps the two buttons in a delayed
 * call. isMapShow changes at once, so a click during the delay already acts on the new state.
 */
#include "game/frontend/GPMapController.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
  // An unassigned panel or button is skipped.
  if (o) o->SetActive(on);
}
}  // namespace

void GPMapController::Start() { MapMenuShow(); }

void GPMapController::MapMenuShow() {
  isMapShow = true;
  Show(MapMenu, true);
  if (animator) animator->SetBool("showMap", true);
  Invoke("MapMenuappear", 0.5f);
}

void GPMapController::MapMenuappear() {
  Show(MapBtn, false);
  Show(CloseBtn, true);
}

void GPMapController::MapClick() {
  if (!isMapShow) {
    MapMenuShow();
    return;
  }
  MapMenuHideFirstTime();
}

void GPMapController::MapMenuHideFirstTime() {
  isMapShow = false;
  if (animator) animator->SetBool("showMap", false);
  // Both delays are equal, so the swaps run in click order: opened at 0 s and closed at 0.3 s, the
  // buttons change at 0.5 s and again at 0.8 s.
  Invoke("MapMenuHide", 0.5f);
}

void GPMapController::MapMenuHide() {
  // The panel stays active; the animator's closed state decides what is seen of it.
  Show(MapMenu, true);
  Show(MapBtn, true);
  Show(CloseBtn, false);
}

void GPMapController::reflect(eng::Registry& r) {
  using Self = GPMapController;
  r.Component<Self>("GPMapController").Base<eng::Behaviour>()
      TRUCK_FIELDS(isMapShow, MapMenu, MapBtn, CloseBtn, animator)
      TRUCK_METHODS(MapClick, MapMenuShow, MapMenuappear, MapMenuHide, MapMenuHideFirstTime);
}
TRUCK_REFLECT(GPMapController);
