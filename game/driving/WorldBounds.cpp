/*
 * Watches the active vehicles that have a rigid body and brings one that leaves the allowed area
 * back to the nearest road behind a fade. Update is a small state machine over target_, timer_ and
 * moved_: search, fade out, move with PlaceOnRoad, fade in, search again. Only one vehicle is
 * handled at a time; another one outside waits until target_ is empty.
 */
#include "game/driving/WorldBounds.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

using eng::Vec3;

// Tested in this object's own frame, so moving or turning the object moves the area with it.
// extent is the full side: 1000 allows -500 to 500 on x and z. There is a floor but no ceiling.
bool WorldBounds::IsOutside(const Vec3& world) const {
  const Vec3 local = transform().InverseTransformPoint(world);
  const float half = extent / 2;
  return local.y < floorHeight || std::abs(local.x) > half || std::abs(local.z) > half;
}

void WorldBounds::PlaceOnRoad(eng::GameObject& vehicle) {
  const Vec3 at = vehicle.transform().GetPosition();
  const Vec3 facing = vehicle.transform().Forward();
  float best = std::numeric_limits<float>::max();
  // The fallback when no road segment is found: the vehicle keeps its place and is lined up with
  // the world z axis.
  Vec3 point = at, dir(0, 0, 1);
  if (roads) {
    for (eng::MeshRenderer* strip : roads->GetComponentsInChildren<eng::MeshRenderer>(true)) {
      if (strip->mesh.kind != eng::MeshKind::Road) continue;
      const eng::Transform& t = strip->transform();
      const std::vector<Vec3>& pts = strip->mesh.points;
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec3 a = t.TransformPoint(pts[i]), b = t.TransformPoint(pts[i + 1]);
        // Nearest on the ground plan: a vehicle deep below the road is still nearest to the road above it.
        const eng::Vec2 ab(b.x - a.x, b.z - a.z), ap(at.x - a.x, at.z - a.z);
        const float len2 = glm::dot(ab, ab);
        // Points under a millimetre apart on the plan are skipped, since the division by len2 and
        // the normalize below need a real length.
        if (len2 < 1e-6f) continue;
        // For a segment from (0, 0) to (10, 0) and a vehicle at (4, 3), s is 40 / 100 = 0.4 and
        // the distance 3. The clamp keeps the point on the segment when the vehicle is past an
        // end.
        const float s = glm::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f);
        const Vec3 p = a + (b - a) * s;
        const float d = glm::length(eng::Vec2(at.x - p.x, at.z - p.z));
        if (d < best) {
          best = d;
          point = p;
          dir = glm::normalize(Vec3(ab.x, 0, ab.y));
        }
      }
    }
  }
  // Along the road the way the vehicle was heading, so recovering does not turn the driver round.
  if (glm::dot(dir, Vec3(facing.x, 0, facing.z)) < 0) dir = -dir;
  // x comes first because yaw 0 faces +z: a direction of (1, 0, 0) gives 90 degrees.
  const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  // A little above the surface: the vehicle's origin is where its tyres touch, so it settles onto its springs.
  vehicle.transform().SetPositionAndRotation(point + Vec3(0, 0.1f, 0), eng::QuatFromEuler(Vec3(0, yaw, 0)));
  if (eng::Rigidbody* body = vehicle.GetComponent<eng::Rigidbody>()) {
    // Otherwise the vehicle would carry its falling speed and spin into the new place.
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  }
  eng::Log::Info("Vehicle " + vehicle.name + " put back on the road at (" + std::to_string(int(std::lround(point.x))) + ", " +
                 std::to_string(int(std::lround(point.z))) + ")");
}

void WorldBounds::SetFade(float alpha) {
  if (!fade) return;
  fade->SetActive(alpha > 0.0f);
  if (eng::Image* image = fade->GetComponent<eng::Image>()) image->color.w = glm::clamp(alpha, 0.0f, 1.0f);
}

void WorldBounds::Update() {
  if (!target_) {
    moved_ = false;
    if (!vehicles) return;
    for (eng::Transform* child : vehicles->transform().children()) {
      eng::GameObject& v = child->gameObject();
      if (!v.activeInHierarchy() || !v.GetComponent<eng::Rigidbody>()) continue;
      if (IsOutside(v.transform().GetPosition())) {
        target_ = eng::Ref<eng::GameObject>(&v);
        timer_ = 0.0f;
        break;
      }
    }
    if (!target_) return;
  }
  timer_ += eng::Time::deltaTime();
  // Keeps the divisions finite when fadeTime is 0; the move then happens in the same Update that
  // finds the vehicle.
  const float t = std::max(fadeTime, 1e-3f);
  if (!moved_) {
    SetFade(timer_ / t);
    if (timer_ >= fadeTime) {
      PlaceOnRoad(*target_);
      moved_ = true;
    }
    return;
  }
  // timer_ runs on from the fade out: with a fadeTime of 0.5, 0.75 s gives 0.5 and 1 s gives 0.
  // SetFade comes before the check so that the last call hides the overlay.
  const float back = 1.0f - (timer_ - fadeTime) / t;
  SetFade(back);
  if (back <= 0.0f) target_ = {};
}

void WorldBounds::reflect(eng::Registry& r) {
  using Self = WorldBounds;
  r.Component<Self>("WorldBounds")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(extent, floorHeight, roads, vehicles, fade, fadeTime);
}
TRUCK_REFLECT(WorldBounds);
