/*
 * Copies an object tree in two passes. The first builds staged duplicates depth-first and records
 * each source object beside its copy; the second uses that finished record to redirect references,
 * after which the tree is posed and placed.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

namespace eng {

GameObject& Engine::Instantiation::CloneTree(Store& store, const GameObject& src, CopyMap& map, Transform* parent) {
  // Only the root is cloned with a null parent, so a template "Enemy" with a child "Gun" gives
  // "Enemy(Clone)" with a child "Gun".
  GameObject& copy = parent ? store.CreateStaged(src.name, parent) : store.CreateStaged(src.name + "(Clone)", nullptr);
  copy.tag = src.tag;
  copy.layer = src.layer;
  copy.activeSelf_ = src.activeSelf_;
  copy.transform_->localPosition_ = src.transform_->localPosition_;
  copy.transform_->localRotation_ = src.transform_->localRotation_;
  copy.transform_->localScale_ = src.transform_->localScale_;
  copy.transform_->Changed();  // the cached world pose was taken before the local one was set
  map[&src] = &copy;
  // Starts at 1 because CreateStaged already made the copy's Transform, whose values are set
  // above.
  for (size_t i = 1; i < src.components_.size(); ++i) {
    const Component& sc = *src.components_[i];
    if (sc.destroying_) continue;
    std::unique_ptr<Component> cc;
    if (sc.type_ && sc.type_->clone) {
      cc = sc.type_->clone(sc);
    } else if (sc.type_ && sc.type_->create) {
      cc = sc.type_->create();
      // Without a clone function, values travel through each field's getter and setter; static,
      // read-only and setterless fields are passed over.
      for (const FieldInfo* f : sc.type_->fields()) {
        if (f->isStatic || f->readOnly || !f->set) continue;
        struct NoRefs : RefResolver {
          GameObject* ResolveObject(const json&, std::string&) override { return nullptr; }
        } none;
        std::string err;
        f->set(cc.get(), f->get(&sc), none, err);
      }
    } else {
      Log::Warning("Instantiate: component " + sc.TypeName() + " of " + src.name + " cannot be copied");
      continue;
    }
    cc->type_ = sc.type_;
    cc->enabled_ = sc.enabled_;
    store.Attach(copy, std::move(cc));
  }
  for (Transform* child : src.transform_->children_) CloneTree(store, *child->owner_, map, copy.transform_);
  return copy;
}

// `position` and `rotation` come as a pair: both null, or both set, since only `position` is
// tested before both are dereferenced.
GameObject& Engine::Instantiation::Copy(const GameObject& original, Transform* parent, const Vec3* position,
                                        const Quat* rotation) {
  Store& store = *Engine::Current().store_;
  CopyMap map;
  GameObject& copy = CloneTree(store, original, map, nullptr);
  RemapFn remap = [&](GameObject* o) -> GameObject* {
    auto it = map.find(o);
    // An object outside the template is not in the map and is returned as it is, so the copy
    // shares that reference with the original.
    return it == map.end() ? o : it->second;
  };
  // Waits for the whole tree, because a field may point to an object cloned later than its holder.
  for (auto& [src, dst] : map)
    for (auto& c : dst->components())
      if (c->type())
        for (const FieldInfo* f : c->type()->fields())
          if (f->remap && !f->isStatic) f->remap(c.get(), remap);
  if (position) copy.transform().SetPositionAndRotation(*position, *rotation);
  store.PlaceStaged(copy, parent);
  if (position && parent) copy.transform().SetPositionAndRotation(*position, *rotation);
  return copy;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return Engine::Instantiation::Copy(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  return Engine::Instantiation::Copy(original, parent, &position, &rotation);
}

}  // namespace eng
