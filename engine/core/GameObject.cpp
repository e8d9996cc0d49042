#include "engine/core/GameObject.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPath.h"
#include "engine/reflect/Registry.h"

namespace eng {

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) { Engine::Current().store_->SetActive(*this, active); }

Component* GameObject::GetComponent(const TypeInfo& type, int index) const {
  for (auto& c : components_) {
    if (c->destroying_ || !c->type_ || !c->type_->IsA(type)) continue;
    if (index-- == 0) return c.get();
  }
  return nullptr;
}

int GameObject::SendMessage(std::string_view method, const Value& arg, bool requireReceiver) {
  const NameId id = FindName(method);
  if (id == 0) {
    if (requireReceiver) Log::Error("SendMessage " + std::string(method) + " has no receiver!");
    return 0;
  }
  return SendMessage(id, arg, requireReceiver);
}

// Out of line and cold, so the message fast path saves no registers for building the text.
[[gnu::cold, gnu::noinline]] static void ReportBadArgument(NameId method, const Component& c, const Value& arg) {
  Log::Error("SendMessage " + NameOf(method) + ": " + c.TypeName() + " on " + c.gameObject().name + " does not take a " +
             ValueKindName(arg) + " argument");
}

namespace {

using Thunk = bool (*)(Component*, const Value&, Value*);

struct Target {
  Component* c;
  Thunk invoke;
};

// The receivers of recent (object, name) pairs, in one table for all objects: a send looks up one
// slot instead of scanning every component's method table, and objects carry no cache of their
// own. A slot is only trusted for the same object (its handle, unique over the object's life), the
// same set of components (its components version) and the same name.
struct ReceiverSlot {
  static constexpr int kReceivers = 4;  // a name with more receivers is sent by the scan
  uint64_t object = 0;  // handle id; 0 is no object
  uint64_t version = 0;
  NameId method = 0;
  int count = 0;  // -1: more than kReceivers
  Component* receivers[kReceivers];
  Thunk invoke[kReceivers];
};
constexpr size_t kSlots = 1024;
thread_local ReceiverSlot t_slots[kSlots];

ReceiverSlot& SlotFor(uint64_t object, NameId method) {
  const uint64_t h = (object ^ (uint64_t(method) << 40) ^ method) * 0x9E3779B97F4A7C15ull;
  return t_slots[h >> 54];  // the top 10 bits
}

}  // namespace

int GameObject::SendMessage(NameId method, const Value& arg, bool requireReceiver) {
  const Handle self = handle();
  ReceiverSlot& slot = SlotFor(self.id(), method);
  if (slot.object != self.id() || slot.version != componentsVersion_ || slot.method != method) [[unlikely]] {
    slot.object = self.id();
    slot.version = componentsVersion_;
    slot.method = method;
    slot.count = 0;
    for (auto& c : components_) {
      if (c->destroying_ || !c->type_) continue;
      const MethodInfo* m = c->type_->Method(method);
      if (!m || m->isStatic) continue;
      if (slot.count == ReceiverSlot::kReceivers) {
        slot.count = -1;
        break;
      }
      slot.receivers[slot.count] = c.get();
      slot.invoke[slot.count++] = m->invoke;
    }
  }
  if (slot.count == 1) {  // the usual case: nothing to copy, nothing runs after the receiver
    Component* c = slot.receivers[0];
    const Thunk invoke = slot.invoke[0];
    bool ok = true;
    Guarded(*c, method, [&] { ok = invoke(c, arg, nullptr); });
    if (!ok) [[unlikely]]
      ReportBadArgument(method, *c, arg);
    return 1;
  }
  if (slot.count == 0) {
    if (requireReceiver) Log::Error("SendMessage " + NameOf(method) + " has no receiver!");
    return 0;
  }
  // The receivers are fixed before any is called (a receiver may add or destroy components, or
  // send messages that reuse the slot): those added are not called, those destroyed are skipped.
  auto deliver = [&](const Target* targets, int receivers) {
    const uint64_t version = componentsVersion_;
    for (int i = 0; i < receivers; ++i) {
      Component* c = targets[i].c;
      if (i > 0) {
        if (!Object::Resolve(self)) break;  // an earlier receiver destroyed this object at once
        if (version != componentsVersion_ && (!Object::Resolve(c->handle()) || c->destroying_)) continue;
      }
      bool ok = true;
      Guarded(*c, method, [&] { ok = targets[i].invoke(c, arg, nullptr); });
      if (!ok) [[unlikely]]
        ReportBadArgument(method, *c, arg);
    }
    return receivers;
  };
  if (slot.count > 0) {
    Target targets[ReceiverSlot::kReceivers];
    const int receivers = slot.count;
    for (int k = 0; k < receivers; ++k) targets[k] = {slot.receivers[k], slot.invoke[k]};
    return deliver(targets, receivers);
  }
  std::vector<Target> targets;  // more receivers than a slot holds
  for (auto& c : components_) {
    if (c->destroying_ || !c->type_) continue;
    const MethodInfo* m = c->type_->Method(method);
    if (m && !m->isStatic) targets.push_back({c.get(), m->invoke});
  }
  return deliver(targets.data(), int(targets.size()));
}

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->transform_->parent_) o = o->transform_->parent_->owner_;
  return o->scene_;
}

std::string GameObject::Path() const {
  std::string path;
  for (const Transform* t = transform_; t; t = t->parent_) path = "/" + t->owner_->name + path;
  return path;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  return ResolvePath(nameOrPath, LoadedScope(), {.activeOnly = true, .search = true});
}

namespace {
void CollectTagged(GameObject& o, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
  if (!o.activeInHierarchy()) return;
  if (o.tag == tag) {
    out.push_back(&o);
    if (firstOnly) return;
  }
  for (Transform* c : o.transform().children()) {
    CollectTagged(c->gameObject(), tag, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* r : LoadedRoots()) {
    CollectTagged(*r, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* r : LoadedRoots()) CollectTagged(*r, tag, out, false);
  return out;
}

}  // namespace eng
