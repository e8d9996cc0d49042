#include "game/play/GuideArrow.h"

#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"
#include "game/driving/DrivenVehicle.h"
#include "game/play/CheckPointHander.h"
#include "game/play/ObjectsHander.h"
#include "game/play/PhotosHander.h"

namespace {
eng::GameObject* FirstShown(const std::vector<eng::Ref<eng::GameObject>>& chain) {
  for (const auto& t : chain)
    if (t && t->activeInHierarchy()) return t.get();
  return nullptr;
}
}  // namespace

eng::GameObject* GuideArrow::currentTarget() const {
  if (!tasks) return nullptr;
  // A task with both checkpoints and a photo takes the checkpoints first.
  for (auto* h : tasks->GetComponentsInChildren<CheckPointHander>())
    if (eng::GameObject* t = FirstShown(h->CheckPoints)) return t;
  for (auto* h : tasks->GetComponentsInChildren<ObjectsHander>())
    if (eng::GameObject* t = FirstShown(h->Objects)) return t;
  for (auto* h : tasks->GetComponentsInChildren<PhotosHander>())
    if (eng::GameObject* t = FirstShown(h->Photos)) return t;
  return nullptr;
}

void GuideArrow::LateUpdate() {
  eng::GameObject* target = currentTarget();
  eng::Transform* car = DrivenVehicle::PointOfView(vehicles.get());
  const bool show = target && car;
  for (eng::Transform* child : transform().children())
    if (child->gameObject().activeSelf() != show) child->gameObject().SetActive(show);
  if (!show) return;
  const eng::Vec3 local = car->InverseTransformDirection(target->transform().GetPosition() - car->GetPosition());
  bearing_ = glm::degrees(std::atan2(local.x, local.z));
  if (pointer) pointer->transform().SetLocalEulerAngles(eng::Vec3(0, 0, -bearing_));
  if (DistanceText)
    if (eng::Text* label = DistanceText->GetComponent<eng::Text>()) {
      const float d = glm::length(eng::Vec2(local.x, local.z));
      label->text = std::to_string(long(std::lround(d))) + " m";
    }
}

void GuideArrow::reflect(eng::Registry& r) {
  using Self = GuideArrow;
  r.Component<Self>("GuideArrow")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(tasks, vehicles, pointer, DistanceText);
}
TRUCK_REFLECT(GuideArrow);
