#pragma once
// Fitting a wheel set: a copy of the set's tyre template under a wheel object, and switching the
// wheel's own meshes (every mesh in its subtree but the fitted copies) on or off.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace dressing {

inline eng::GameObject& Tyre(eng::GameObject& wheel, const std::vector<eng::Ref<eng::GameObject>>& sets,
                             int set, const char* who) {
  if (set < 0 || size_t(set) >= sets.size() || !sets[size_t(set)])
    throw std::out_of_range(std::string(who) + ": no wheel set " + std::to_string(set) + " of " +
                            std::to_string(sets.size()));
  eng::GameObject& copy = eng::Instantiate(*sets[size_t(set)], &wheel.transform());
  copy.transform().SetLocalPosition(eng::Vec3(0));
  copy.transform().SetLocalEulerAngles(eng::Vec3(0));
  // The templates wait hidden in the scene; a fitted copy is shown.
  copy.SetActive(true);
  return copy;
}

inline bool IsFitted(const eng::Transform& t, const std::vector<eng::GameObject*>& fitted) {
  for (const eng::Transform* p = &t; p; p = p->parent())
    for (const eng::GameObject* f : fitted)
      if (f && &f->transform() == p) return true;
  return false;
}

/// The wheel's own meshes on or off, leaving the meshes of the copies in `fitted` as they are.
inline void SetOwnMeshes(const eng::Ref<eng::GameObject>& wheel, bool on, const std::vector<eng::GameObject*>& fitted = {}) {
  if (!wheel) return;
  for (eng::MeshRenderer* m : wheel->GetComponentsInChildren<eng::MeshRenderer>(true))
    if (!IsFitted(m->gameObject().transform(), fitted)) m->SetEnabled(on);
}

}  // namespace dressing
