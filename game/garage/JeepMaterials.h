#pragma once
// The materials that take the paint on one showroom vehicle (a plain record, filled in the scene).
#include <memory>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"

struct JeepMaterials : eng::Record {
  std::vector<std::shared_ptr<eng::Material>> mat;
  static void reflect(eng::Registry& r);
};
