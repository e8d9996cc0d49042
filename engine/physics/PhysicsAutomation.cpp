// Automation requests served by the physics module: `contact` and `move` (see docs/automation.md).
#include <string>

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

namespace {

using automation::Error;
using automation::json;
using automation::Require;

// Finds the second object of a request from a path, an address object or a bare integer id;
// anything else throws, so the caller always gets a live reference.
GameObject& Other(const json& request) {
  const json& other = Require(request, "other");
  if (other.is_string()) {
    if (GameObject* o = automation::FindPath(other.get<std::string>())) return *o;
    throw Error("no object at " + other.get<std::string>());
  }
  if (other.is_object()) return automation::Address(other);
  if (other.is_number_integer()) return automation::Address(json{{"id", other}});
  throw Error("\"other\" must address an object: a path, {\"path\": ...} or {\"id\": N}");
}

// Runs the contact callbacks directly, without a physics step. Only the addressed object receives
// them, and the pairs tracked by the system are not changed, so an enter sent here brings no
// matching exit later.
json ContactOp(const json& request) {
  GameObject& self = automation::Address(request);
  GameObject& other = Other(request);
  Collider* collider = other.GetComponent<Collider>();
  if (!collider) throw Error("object " + other.Path() + " has no collider to make contact with");
  const json& kind = Require(request, "kind");
  // A kind that is not a string becomes empty and ends in the same error as an unknown name.
  const std::string k = kind.is_string() ? kind.get<std::string>() : "";
  phys::ContactEventType type;
  if (k == "trigger_enter") type = phys::ContactEventType::TriggerEnter;
  else if (k == "trigger_exit") type = phys::ContactEventType::TriggerExit;
  else if (k == "collision_enter") type = phys::ContactEventType::CollisionEnter;
  else if (k == "collision_exit") type = phys::ContactEventType::CollisionExit;
  else throw Error("\"kind\" must be trigger_enter, trigger_exit, collision_enter or collision_exit");
  return {{"receivers", PhysicsSystem::DeliverContact(self, type, *collider)}};
}

Vec3 ReadVec3(const json& request, const char* field) {
  const json& v = Require(request, field);
  // The array and its size are checked before any element is indexed.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw Error(std::string("\"") + field + "\" must be an array of three numbers");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

json MoveOp(const json& request) {
  GameObject& o = automation::Address(request);
  const Vec3 position = ReadVec3(request, "position");
  // A missing and a null rotation both keep the current one. A malformed rotation throws before
  // the Transform is touched, so the object does not end up half moved.
  if (request.contains("rotation") && !request["rotation"].is_null())
    o.transform().SetPositionAndRotation(position, QuatFromEuler(ReadVec3(request, "rotation")));
  else
    o.transform().SetPosition(position);
  // Teleport sets the poses of bodies on this object and below it at once and cancels a pending
  // kinematic move; otherwise a short kinematic move could be swept through the scene.
  if (PhysicsSystem* s = PhysicsSystem::Current()) s->Teleport(o);
  return json::object();
}

}  // namespace

TRUCK_AUTOMATION_OP(contact, "contact", ContactOp);
TRUCK_AUTOMATION_OP(move, "move", MoveOp);

}  // namespace eng
