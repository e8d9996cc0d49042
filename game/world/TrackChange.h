#pragma once
// Gives the road a random one of its textures when the scene starts, with a ground tint to match.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

class TrackChange : public eng::Behaviour {
 public:
  std::shared_ptr<eng::Material> GroundMat;
  std::shared_ptr<eng::Material> RoadMat;
  std::vector<std::string> RoadTexture;

  void Start() override;
  void RandomRoadTexture();

  static void reflect(eng::Registry& r);
};
