/*
 * Connects a rigid body component to the running physics system. Setters store the value in the
 * component and then forward it; getters ask the system and fall back to the stored value when
 * none is running. Enabling adds the component to the system and disabling removes it, while
 * forces and queued moves are dropped without a system, since nothing here keeps them.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Registry.h"

namespace eng {

Vec3 Rigidbody::velocity() const {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->VelocityOf(*this, false) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  // Written before the call because ApplyVelocity receives only the component, not the new value.
  velocity_ = v;
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->ApplyVelocity(*this);
}

Vec3 Rigidbody::angularVelocity() const {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->VelocityOf(*this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->ApplyVelocity(*this);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->PointVelocity(*this, worldPoint) : velocity_;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  PhysicsSystem* s = PhysicsSystem::Current();
  // A kinematic body ignores forces in every mode; the call is dropped, not saved for when the
  // body turns dynamic.
  if (!s || isKinematic) return;
  switch (mode) {
    case ForceMode::Force: s->ApplyForce(*this, force, false); break;
    // Scaling by mass makes the result independent of it: mass 2 and acceleration 3 send a force
    // of 6, which accelerates the body by 3 again.
    case ForceMode::Acceleration: s->ApplyForce(*this, force * mass, false); break;
    case ForceMode::Impulse: s->ApplyForce(*this, force, true); break;
    // The same scaling for an impulse: mass 2 and a change of 3 m/s send 6 N·s.
    case ForceMode::VelocityChange: s->ApplyForce(*this, force * mass, true); break;
  }
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->QueueMove(*this, position, std::nullopt);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->QueueMove(*this, std::nullopt, rotation);
}

bool Rigidbody::IsSleeping() const {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s && s->IsSleeping(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Add(*this);
}

void Rigidbody::FieldsChanged() { PhysicsSystem::FieldsChanged(); }

void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Remove(*this);
}

void Rigidbody::reflect(Registry& r) {
  using R = Rigidbody;
  using Self = Rigidbody;
  r.Component<Self>("Rigidbody")
      .Base<Component>()
      TRUCK_FIELDS(mass, isKinematic, useGravity)
      .Property<Vec3>("velocity", [](const R& b) { return b.velocity(); },
                      [](R& b, const Vec3& v) { b.SetVelocity(v); })
      .Property<Vec3>("angularVelocity", [](const R& b) { return b.angularVelocity(); },
                      [](R& b, const Vec3& v) { b.SetAngularVelocity(v); })
      TRUCK_FIELDS(freezeRotation, centerOfMass, drag, angularDrag)
      .Property<bool>("isSleeping", [](const R& b) { return b.IsSleeping(); });
}

TRUCK_REFLECT(Rigidbody);

}  // namespace eng
