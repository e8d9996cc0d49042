/*
 * Ties a collider's enabled lifetime to the current PhysicsSystem, which keeps raw pointers to it
 * between OnEnable and OnDisable.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"

namespace eng {


Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object; a disabled body is passed over, so an enabled
  // one higher up can still be found.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
      if (rb->enabled()) return rb;
  return nullptr;
}

const std::string& Collider::tag() const { return gameObject().tag; }
bool Collider::CompareTag(std::string_view t) const { return gameObject().tag == t; }

void Collider::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Add(*this);
}

// This only raises a counter; the next sync takes the keys again, so many writes share one check.
void Collider::FieldsChanged() { PhysicsSystem::FieldsChanged(); }

void Collider::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Remove(*this);
}

void Collider::reflect(Registry& r) {
  using Self = Collider;
  r.Component<Self>("Collider")
      .Base<Component>()
      TRUCK_FIELDS(isTrigger, center)
      .Property<Ref<Rigidbody>>("attachedRigidbody", [](const Collider& c) { return Ref<Rigidbody>(c.attachedRigidbody()); });
}

TRUCK_REFLECT(Collider);

}  // namespace eng
