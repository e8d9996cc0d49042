/*
 * Each LateUpdate takes the first active vehicle, picks the sheet whose centre is nearest to it,
 * and uses that centre as the origin for every marker it places through ToMap. Running after the
 * frame's Update calls means it reads positions already moved there. The indices in live_ point
 * into targetMarkers and are dropped as targets disappear.
 */
#include "game/frontend/MapView.h"

#include <cmath>
#include <limits>

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

eng::Vec2 MapView::ToMap(const eng::Vec3& world, const eng::Vec3& centre) const {
  // Canvas units per metre: the defaults give 240 / 800 = 0.3, so a point 100 m along +x from the
  // centre lands 30 units to the right. A width of zero or less gives scale 0, which puts points
  // at the middle and avoids the division.
  const float scale = metresAcross > 0 ? mapSize / metresAcross : 0.0f;
  // North (+z) is up on the map.
  return {(world.x - centre.x) * scale, (world.z - centre.z) * scale};
}

void MapView::LateUpdate() {
  eng::GameObject* vehicle = nullptr;
  for (const auto& v : vehicles)
    if (v && v->activeInHierarchy()) {
      vehicle = v.get();
      break;
    }
  // Without an active vehicle the first sheet is shown.
  size_t sheet = 0;
  if (vehicle) {
    const eng::Vec3 p = vehicle->transform().GetPosition();
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < sheetCentres.size(); ++i) {
      // Height is left out of the distance. On a tie the lower index wins, because the comparison
      // is strict.
      const float d = std::hypot(p.x - sheetCentres[i].x, p.z - sheetCentres[i].z);
      if (d < best) best = d, sheet = i;
    }
  }
  for (size_t i = 0; i < sheets.size(); ++i)
    if (sheets[i]) sheets[i]->SetActive(i == sheet);
  const eng::Vec3 centre = sheet < sheetCentres.size() ? sheetCentres[sheet] : eng::Vec3(0);

  if (vehicleMarker) {
    vehicleMarker->gameObject().SetActive(vehicle != nullptr);
    if (vehicle) {
      vehicleMarker->SetAnchoredPosition(ToMap(vehicle->transform().GetPosition(), centre));
      // The arrow points where the vehicle heads: a yaw to the right turns it clockwise.
      vehicleMarker->transform().SetLocalEulerAngles({0, 0, -vehicle->transform().GetEulerAngles().y});
    }
  }
  // This must come before the loop over live_: refilling it after a list change keeps each stored
  // index inside targetMarkers.
  if (liveTargets_ != targets || liveMarkers_ != targetMarkers) {
    liveTargets_ = targets;
    liveMarkers_ = targetMarkers;
    live_.resize(targetMarkers.size());
    for (size_t k = 0; k < live_.size(); ++k) live_[k] = k;
  }
  // An inactive target hides its marker but keeps its index, since it may become active again.
  // Only an empty target or marker is dropped.
  std::erase_if(live_, [&](size_t k) {
    eng::RectTransform* marker = targetMarkers[k].get();
    if (!marker) return true;
    eng::GameObject* target = k < targets.size() ? targets[k].get() : nullptr;
    const bool on = target && target->activeInHierarchy();
    marker->gameObject().SetActive(on);
    if (on) marker->SetAnchoredPosition(ToMap(target->transform().GetPosition(), centre));
    return target == nullptr;
  });
}

void MapView::reflect(eng::Registry& r) {
  using Self = MapView;
  r.Component<Self>("MapView").Base<eng::Behaviour>()
      TRUCK_FIELDS(sheets, sheetCentres, metresAcross, mapSize, vehicles, vehicleMarker, targets, targetMarkers);
}
TRUCK_REFLECT(MapView);
