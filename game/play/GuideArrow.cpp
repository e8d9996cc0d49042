/*
 * Each LateUpdate picks the target and the viewpoint, shows or hides the arrow's children, then
 * turns the pointer and writes the distance. Handlers are collected once per `tasks` object and
 * cached in mutable fields, while their active state is tested anew on each lookup.
 */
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

template <class H>
void Collect(eng::GameObject& root, std::vector<eng::Ref<H>>& out) {
  out.clear();
  // Inactive objects are included so that a task switched on later is already in the cache;
  // FirstTarget leaves out those not in play.
  for (H* h : root.GetComponentsInChildren<H>(true)) out.emplace_back(h);
}

// The first shown target of the first handler that is in play (on an active object) and has one.
template <class H, class Chain>
eng::GameObject* FirstTarget(const std::vector<eng::Ref<H>>& handlers, Chain chain) {
  for (const auto& ref : handlers)
    if (H* h = ref.get(); h && h->gameObject().activeInHierarchy())
      if (eng::GameObject* t = FirstShown(h->*chain)) return t;
  return nullptr;
}
}  // namespace

void GuideArrow::FindHandlers() const {
  searched_ = tasks;
  Collect(*tasks, checkpoints_);
  Collect(*tasks, objects_);
  Collect(*tasks, photos_);
}

eng::GameObject* GuideArrow::currentTarget() const {
  if (!tasks) return nullptr;
  // Searches again only when `tasks` points to another object; handlers added under the same one
  // later are not picked up.
  if (searched_.get() != tasks.get()) FindHandlers();
  // A task with both checkpoints and a photo takes the checkpoints first.
  if (eng::GameObject* t = FirstTarget(checkpoints_, &CheckPointHander::CheckPoints)) return t;
  if (eng::GameObject* t = FirstTarget(objects_, &ObjectsHander::Objects)) return t;
  return FirstTarget(photos_, &PhotosHander::Photos);
}

void GuideArrow::LateUpdate() {
  eng::GameObject* target = currentTarget();
  eng::Transform* car = DrivenVehicle::PointOfView(vehicles.get());
  const bool show = target && car;
  for (eng::Transform* child : transform().children())
    if (child->gameObject().activeSelf() != show) child->gameObject().SetActive(show);
  // bearing_ keeps its last value while the arrow is hidden.
  if (!show) return;
  const eng::Vec3 local = car->InverseTransformDirection(target->transform().GetPosition() - car->GetPosition());
  // In the vehicle's frame x is right and z ahead, so local (10, 0, 10) gives 45 degrees and (-10,
  // 0, -10) gives -135.
  bearing_ = glm::degrees(std::atan2(local.x, local.z));
  // Negated because a positive z rotation turns anticlockwise: a target 45 degrees to the right
  // needs -45.
  if (pointer) pointer->transform().SetLocalEulerAngles(eng::Vec3(0, 0, -bearing_));
  if (DistanceText)
    if (eng::Text* label = DistanceText->GetComponent<eng::Text>()) {
      // Height in the vehicle's frame is left out: local (30, 20, 40) reads 50 m.
      const float d = glm::length(eng::Vec2(local.x, local.z));
      if (std::string shown = std::to_string(long(std::lround(d))) + " m"; label->text != shown) label->text = std::move(shown);
    }
}

void GuideArrow::reflect(eng::Registry& r) {
  using Self = GuideArrow;
  r.Component<Self>("GuideArrow")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(tasks, vehicles, pointer, DistanceText);
}
TRUCK_REFLECT(GuideArrow);
