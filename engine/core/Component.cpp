/*
 * Carries a component's calls to the running engine: enabling goes to the object store, calls by
 * method name and routines go to the scheduler, and messages go to the owning object. The enabled
 * flag is read here but changed through the store, which runs the matching callbacks. Calls that
 * need the engine throw when none is running, because Engine::Current() does.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

namespace eng {

// The owner, lifecycle flags and frame-list slots keep their defaults, so a copy of a started
// component still gets its own Awake and Start.
Component::Component(const Component& other) : Object(other), type_(other.type_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::TypeName() const {
  static const std::string unknown = "Component";
  return type_ ? type_->name : unknown;
}

void Component::SetEnabled(bool enabled) { Engine::Current().store_->SetEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_; }

void Component::Invoke(std::string_view method, float delaySeconds) {
  // The negative period marks a single call; InvokeRepeating clamps its period to zero or more, so
  // the two stay distinct.
  Engine::Current().Schedule(*this, Intern(method), delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float periodSeconds) {
  Engine::Current().Schedule(*this, Intern(method), delaySeconds, std::max(0.0f, periodSeconds));
}

void Component::CancelInvoke() { Engine::Current().CancelScheduled(*this, 0); }

void Component::CancelInvoke(std::string_view method) {
  // An unknown name gives id 0, which the engine takes as all of the owner's calls, so it must not
  // be passed on.
  if (NameId id = FindName(method)) Engine::Current().CancelScheduled(*this, id);
}

bool Component::IsInvoking() const { return Engine::Current().IsScheduled(*this, 0); }

bool Component::IsInvoking(std::string_view method) const {
  const NameId id = FindName(method);
  return id != 0 && Engine::Current().IsScheduled(*this, id);
}

int Component::SendMessage(std::string_view method, const Value& arg, bool requireReceiver) {
  return owner_->SendMessage(method, arg, requireReceiver);
}

void Component::StartCoroutine(Routine routine) { Engine::Current().StartRoutine(*this, std::move(routine)); }

void Component::StopAllCoroutines() { Engine::Current().StopRoutines(*this); }

void Component::reflect(Registry& r) {
  r.Component<Component>("Component")
      .Property<bool>("enabled", [](const Component& c) { return c.enabled(); },
                      [](Component& c, const bool& v) { c.SetEnabled(v); });
}

void Behaviour::reflect(Registry& r) { r.Component<Behaviour>("Behaviour").Base<Component>(); }

TRUCK_REFLECT(Component);
TRUCK_REFLECT(Behaviour);

const char* ValueKindName(const Value& v) {
  // The case numbers are positions in Value's list of alternatives and must follow its order.
  switch (v.index()) {
    case 0: return "none";
    case 1: return "bool";
    case 2: return "int";
    case 3: return "float";
    case 4: return "text";
    case 5: return "object";
    case 6: return "component";
    case 7: return "vector";
  }
  return "value";
}

}  // namespace eng
