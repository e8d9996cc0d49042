#pragma once
// Alternates the world between snow and green on every scene start within one run: the first
// start is snowy, the next green, and so on. The flag lives for the process, not the scene.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

class EnviormentSetting : public eng::Behaviour {
 public:
  using Mat = std::shared_ptr<eng::Material>;
  using Objects = std::vector<eng::Ref<eng::GameObject>>;

  Mat SnowRoad, SnowGround, SnowTrees, SnowRocks, SnowHomes, SnowWood, SnowParkingArea, SnowRoadEnd;
  Mat GreenRoad, GreenGround, GreenTrees, GreenRocks, GreenHomes, GreenWood, GreenParkingArea, GreenRoadEnd;
  Objects Road, Ground, Trees, Wood, ParkingArea, RoadEnd, Rocks, Homes;
  eng::Ref<eng::GameObject> GreenMap;
  eng::Ref<eng::GameObject> SnowMap;
  eng::Ref<eng::GameObject> Snow;
  eng::Ref<eng::GameObject> BlackOut;

  /// True when the next change gives the green world.
  static inline bool isGreenEnviorment = false;

  void Start() override;
  void ChangeEnviorment();

  static void reflect(eng::Registry& r);
};
