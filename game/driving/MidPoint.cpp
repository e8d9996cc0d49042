#include "game/driving/MidPoint.h"

#include "engine/reflect/Registry.h"
#include "game/driving/DrivenVehicle.h"

void MidPoint::Start() { FindSprites(); }

void MidPoint::FindSprites() {
  if (!Image) Image = gameObject().GetComponent<eng::SpriteRenderer>();
  if (!MapPointImage && MapPoint) MapPointImage = MapPoint->GetComponent<eng::SpriteRenderer>();
}

eng::Vec3 MidPoint::LerpByDistance(eng::Vec3 A, eng::Vec3 B, float x) const {
  const eng::Vec3 towards = B - A;
  const float length = glm::length(towards);
  if (length <= 0) return A;
  return A + x * (towards / length);
}

void MidPoint::Update() {
  // Where the wheel is handed over, the marker follows whoever is in play: a vehicle or the driver on foot.
  if (DrivenVehicle::InScene())
    if (eng::Transform* in = DrivenVehicle::PointOfView(nullptr)) Player = &in->gameObject();
  if (!MapPoint || !Player) return;
  FindSprites();  // the place may have been wired after this marker's first frame
  const eng::Vec3 player = Player->transform().GetPosition();
  const eng::Vec3 place = MapPoint->transform().GetPosition();
  transform().SetPosition(LerpByDistance(player, place, Distance));
  const bool near = glm::distance(player, place) < Distance;
  if (Image) Image->SetEnabled(!near);
  if (MapPointImage) MapPointImage->SetEnabled(near);
}

void MidPoint::reflect(eng::Registry& r) {
  using T = MidPoint;
  using Self = T;
  r.Component<Self>("MidPoint")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(Player, MapPoint, Distance, Image, MapPointImage);
}
TRUCK_REFLECT(MidPoint);
