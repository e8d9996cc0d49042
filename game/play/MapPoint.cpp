/*
 * Creates one marker per map point and keeps its active state matched to the point's. Start clones
 * the template and hands the clone the player and this point; the enable and disable hooks then
 * switch the clone.
 */
#include "game/play/MapPoint.h"

#include "engine/core/Log.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/driving/MidPoint.h"

void MapPoint::Start() {
  if (!MapPointMidPoint) return;
  eng::GameObject& marker = eng::Instantiate(*MapPointMidPoint);
  MapPointMidPointInstance = &marker;
  if (auto* mid = marker.GetComponent<MidPoint>()) {
    mid->Player = eng::GameObject::FindWithTag("Player");
    mid->MapPoint = &gameObject();
  }
}

void MapPoint::OnEnable() {
  // The instance is unset until Start has made it, so an earlier enable does nothing.
  if (MapPointMidPointInstance) MapPointMidPointInstance->SetActive(true);
}

void MapPoint::OnDisable() {
  if (MapPointMidPointInstance) MapPointMidPointInstance->SetActive(false);
  eng::Log::Info("script was removed");
}

void MapPoint::reflect(eng::Registry& r) {
  using Self = MapPoint;
  r.Component<Self>("MapPoint").Base<eng::Behaviour>() TRUCK_FIELDS(MapPointMidPoint, MapPointMidPointInstance);
}
TRUCK_REFLECT(MapPoint);
