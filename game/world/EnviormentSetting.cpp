/*
 * Switches lists of scene objects between two material sets and shows the map that belongs to the
 * chosen set. Start hides both maps and the snow, then calls ChangeEnviorment, which reads the
 * static flag, flips it and applies the look it held before the flip.
 */
#include "game/world/EnviormentSetting.h"

#include "engine/core/Log.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/render/MeshRenderer.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// Skips empty references and gives every mesh renderer found on an object the same shared
// material, not a copy.
void Wear(const std::vector<eng::Ref<eng::GameObject>>& objects, const std::shared_ptr<eng::Material>& m) {
  for (const auto& o : objects) {
    if (!o) continue;
    for (eng::MeshRenderer* r : o->GetComponents<eng::MeshRenderer>()) r->material = m;
  }
}

}  // namespace

void EnviormentSetting::Start() {
  Show(GreenMap, false);
  Show(SnowMap, false);
  Show(Snow, false);
  ChangeEnviorment();
}

void EnviormentSetting::ChangeEnviorment() {
  eng::Log::Info(std::string("&&&&& ") + (isGreenEnviorment ? "True" : "False"));
  Show(BlackOut, true);
  // The old value is kept because the flag flips before it is used: false here stores true for the
  // next call, yet this call applies the Snow materials and shows SnowMap and Snow.
  const bool green = isGreenEnviorment;
  isGreenEnviorment = !green;
  Wear(Road, green ? GreenRoad : SnowRoad);
  Wear(Ground, green ? GreenGround : SnowGround);
  Wear(Trees, green ? GreenTrees : SnowTrees);
  Wear(Wood, green ? GreenWood : SnowWood);
  Wear(ParkingArea, green ? GreenParkingArea : SnowParkingArea);
  Wear(RoadEnd, green ? GreenRoadEnd : SnowRoadEnd);
  Wear(Rocks, green ? GreenRocks : SnowRocks);
  Wear(Homes, green ? GreenHomes : SnowHomes);
  Show(GreenMap, green);
  Show(SnowMap, !green);
  Show(Snow, !green);
}

void EnviormentSetting::reflect(eng::Registry& r) {
  using Self = EnviormentSetting;
  r.Component<Self>("EnviormentSetting").Base<eng::Behaviour>()
      TRUCK_FIELDS(SnowRoad, SnowGround, SnowTrees, SnowRocks, SnowHomes, SnowWood, SnowParkingArea, SnowRoadEnd,
                   GreenRoad, GreenGround, GreenTrees, GreenRocks, GreenHomes, GreenWood, GreenParkingArea,
                   GreenRoadEnd, Road, Ground, Trees, Wood, ParkingArea, RoadEnd, Rocks, Homes, GreenMap, SnowMap,
                   Snow, BlackOut)
      TRUCK_STATICS(isGreenEnviorment)
      TRUCK_METHODS(ChangeEnviorment);
}

TRUCK_REFLECT(EnviormentSetting);
