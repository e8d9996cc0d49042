#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a Transform and ordered components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;
class TypeInfo;

namespace detail {
/// dynamic_cast<T*>(c), remembered by c's dynamic type: whether a component of one type is a T,
/// and where its T part sits, never changes, and GetComponent asks it of every component it passes.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    struct Slot {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = 0;
      bool isT = false;
    };
    thread_local Slot slots[16];
    const std::type_info* type = &typeid(*c);
    Slot& s = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 15];
    if (s.type != type) [[unlikely]] {
      T* t = dynamic_cast<T*>(c);
      s = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
      return t;
    }
    return s.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
  }
}
}  // namespace detail
struct MessageTable;
struct MessageTableEntry;

class GameObject final : public Object {
 public:
  /// Creates an object in the active scene (or under `parent`), active, with only a Transform.
  static GameObject& Create(std::string name, Transform* parent = nullptr);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides this object and its subtree, running enable/disable callbacks where that changes.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& transform() const { return *transform_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The first live component that is a T, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (T* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroying_)
        if (T* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  /// The first component of a registered type (or a type derived from it), or nullptr.
  Component* GetComponent(const TypeInfo& type, int index = 0) const;
  /// Depth-first: this object, then its children in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(Attach(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
  }
  /// Adds a component of a registered type; nullptr when the type cannot be created.
  Component* AddComponent(const TypeInfo& type);

  /// Delivers a message at once to every component of this object that has a method of that name,
  /// in component order. Returns the number of receivers. With `requireReceiver`, none is an error line.
  int SendMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = false);
  int SendMessage(NameId method, const Value& arg = {}, bool requireReceiver = false);

  /// The root object's scene (the active scene, the persistent set, or a scene being loaded).
  Scene* scene() const;
  /// "/" + names from the root down, for example "/Canvas/HUD/PauseButton".
  std::string Path() const;

  /// An active object by name, or by a path of names ("Canvas/HUD"; a leading "/" anchors at a root).
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Transform;
  GameObject() = default;
  Component& Attach(std::unique_ptr<Component> c);
  void TakeMessageTable();
  int SendToSeveral(NameId method, const MessageTableEntry* e, const Value& arg, bool requireReceiver);
  // Bumped whenever a component is added, starts being destroyed or is removed; a deleted
  // object's value is never read (the bump happens before deletion, checked by handle).
  uint64_t componentsVersion_ = 0;
  // Who receives each message name, shared by objects of the same component types; taken again
  // when the components version moved.
  uint64_t messagesVersion_ = ~0ull;
  const MessageTable* messages_ = nullptr;
  const MessageTableEntry* messageEntries_ = nullptr;  // the table's entries by name id, one load closer
  size_t messageEntryCount_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;  // set on roots only
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool staged_ = false;      // built by a loader or Instantiate; callbacks wait until it is placed
  bool destroying_ = false;
  size_t storeIndex_ = 0;
};

/// Destroys an object (and its children) or a component at the end of the frame, or after
/// `delaySeconds` of game time.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);
/// Destroys at once; for the few places that need it (never while the object's own callback runs).
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
/// Deep-copies an object tree with its components and field values; references that pointed
/// inside the template point inside the copy. The copy is placed under `parent` (or as a root).
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
/// Moves a root object (or the root of this one) into the set that survives scene loads.
void DontDestroyOnLoad(GameObject& object);

/// Every live component of type T in the loaded scenes (active scene, then persistent set).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

// ---- template definitions ----

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->children())
    for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

std::vector<GameObject*> LoadedRoots();  // active scene roots, then persistent roots

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* root : LoadedRoots())
    for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (GameObject* root : LoadedRoots())
    if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace eng
