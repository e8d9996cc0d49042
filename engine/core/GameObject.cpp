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

int GameObject::SendMessage(NameId method, const Value& arg, bool requireReceiver) {
  // The receivers are fixed before any is called: each type's method table maps the interned name
  // straight to its method, so this is one array read per component. A receiver may add or destroy
  // components; those added are not called, those destroyed are skipped.
  constexpr int kInline = 8;
  struct Target {
    Component* c;
    bool (*invoke)(Component*, const Value&, Value*);
  };
  Target inlineTargets[kInline];
  std::vector<Target> more;
  int receivers = 0;
  for (auto& c : components_) {
    if (c->destroying_ || !c->type_) continue;
    const MethodInfo* m = c->type_->Method(method);
    if (!m || m->isStatic) continue;
    if (receivers < kInline) {
      inlineTargets[receivers] = {c.get(), m->invoke};
    } else {
      if (more.empty()) more.assign(inlineTargets, inlineTargets + kInline);
      more.push_back({c.get(), m->invoke});
    }
    ++receivers;
  }
  if (receivers == 0) {
    if (requireReceiver) Log::Error("SendMessage " + NameOf(method) + " has no receiver!");
    return 0;
  }
  const Target* targets = more.empty() ? inlineTargets : more.data();
  const uint64_t version = componentsVersion_;
  const Handle self = handle();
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
