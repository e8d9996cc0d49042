#include "engine/core/GameObject.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/MessageTable.h"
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
  // Call sites send the same literal again and again: the last text's id is kept by its address,
  // and trusted only while the bytes there still spell that name (a string's buffer may be reused).
  thread_local struct {
    const char* text = nullptr;
    NameId id = 0;
  } last;
  NameId id;
  if (last.text == method.data() && last.id && NameOf(last.id) == method) {
    id = last.id;
  } else {
    id = FindName(method);
    last = {method.data(), id};
  }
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

void GameObject::TakeMessageTable() {
  messages_ = &Engine::Current().store_->messageTables.For(components_);
  messageEntries_ = messages_->byName.data();
  messageEntryCount_ = messages_->byName.size();
  messagesVersion_ = componentsVersion_;
}

int GameObject::SendMessage(NameId method, const Value& arg, bool requireReceiver) {
  if (messagesVersion_ != componentsVersion_) [[unlikely]]
    TakeMessageTable();
  const MessageTable::Entry* e = method < messageEntryCount_ ? &messageEntries_[method] : nullptr;
  if (e && e->count == 1) [[likely]] {  // nothing to copy, nothing runs after the receiver
    Component* c = components_[e->first].get();
    const MessageTable::Thunk invoke = e->invoke;
    bool ok = true;
    Guarded(*c, method, [&] { ok = invoke(c, arg, nullptr); });
    if (!ok) [[unlikely]]
      ReportBadArgument(method, *c, arg);
    return 1;
  }
  return SendToSeveral(method, e, arg, requireReceiver);
}

// Out of line, so the one-receiver path above keeps a small frame.
[[gnu::noinline]] int GameObject::SendToSeveral(NameId method, const MessageTable::Entry* e, const Value& arg,
                                                bool requireReceiver) {
  if (!e || !e->count) {
    if (requireReceiver) Log::Error("SendMessage " + NameOf(method) + " has no receiver!");
    return 0;
  }
  // The receivers are fixed before any is called (a receiver may add or destroy components, or
  // send other messages): those added are not called, those destroyed are skipped.
  struct Target {
    Component* c;
    MessageTable::Thunk invoke;
  };
  const Handle self = handle();
  const int receivers = int(e->count);
  Target few[8];
  std::vector<Target> more;
  Target* targets = few;
  if (receivers > 8) {
    more.resize(receivers);
    targets = more.data();
  }
  for (int i = 0; i < receivers; ++i) {
    const MessageTable::Receiver& r = messages_->many[e->first + i];
    targets[i] = {components_[r.index].get(), r.invoke};
  }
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
  // Scripts ask for a tagged object every frame (the player, a reset point). The last answer for a
  // tag stands while that object lives, shows and keeps the tag; only then is the scene searched
  // again. A miss is never kept: any object may take the tag by a plain write to `tag`.
  struct Answer {
    std::string tag;
    Ref<GameObject> object;
  };
  static std::vector<Answer> answers;
  Answer* slot = nullptr;
  for (Answer& a : answers)
    if (a.tag == tag) {
      if (GameObject* o = a.object.get(); o && o->tag == tag && o->activeInHierarchy()) return o;
      slot = &a;
      break;
    }
  std::vector<GameObject*> out;
  for (GameObject* r : LoadedRoots()) {
    CollectTagged(*r, tag, out, true);
    if (!out.empty()) break;
  }
  GameObject* found = out.empty() ? nullptr : out.front();
  if (found) {
    if (!slot) slot = &answers.emplace_back(Answer{std::string(tag), {}});
    slot->object = found;
  }
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* r : LoadedRoots()) CollectTagged(*r, tag, out, false);
  return out;
}

}  // namespace eng
