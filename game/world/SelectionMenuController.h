#pragma once
// Dresses the gameplay world when the scene starts: a surface set (summer, dirt or snow textures
// on the shared road, ground, cliff, wall and tree materials), a time of day and a weather.
// Task 0 always gets a clear summer afternoon; any other task a random preset.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sky.h"

class SelectionMenuController : public eng::Behaviour {
 public:
  eng::Ref<eng::Sky> sky;
  std::shared_ptr<eng::Material> RainyClouds;
  std::shared_ptr<eng::Material> SunnyClouds;
  eng::Ref<eng::GameObject> RainParticles;
  eng::Ref<eng::GameObject> SnowParticles;
  eng::Ref<eng::GameObject> FallingLeafParticles;
  eng::Ref<eng::GameObject> DirtParticles;
  eng::Ref<eng::GameObject> ThunderStorm;
  std::vector<std::shared_ptr<eng::Material>> Trees;
  std::shared_ptr<eng::Material> WallMaterial;
  std::shared_ptr<eng::Material> CliffMaterial;
  std::shared_ptr<eng::Material> GroundMat;
  std::shared_ptr<eng::Material> RoadMat;
  std::string GenericWallTexture;
  std::vector<std::string> SummerRoadTexture;
  std::string SummerGroundTexture;
  std::string SummerCliffTexture;
  std::vector<std::string> SummerTrees;
  std::string DirtRoadTexture;
  std::string DirtGroundTexture;
  std::string DirtCliffTexture;
  std::string SnowWallTexture;
  std::string SnowRoadTexture;
  std::string SnowGroundTexture;
  std::string SnowCliffTexture;
  std::vector<std::string> SnowTrees;

  void Start() override;

  /// 0 and 3 summer, 1 dirt (each with a random time and weather), 2 snow (time and weather
  /// left alone), anything else summer alone.
  void SelectEnvironment(int i);
  void SummerTexture();
  void DirtTexture();
  void SnowTexture();
  void RandomRoadTexture();
  /// 0 dawn 6.5 h, 1 afternoon 14.5 h, 2 dusk 17.8 h, 3 night 20 h, else 14.5 h.
  void TimeLine(int value);
  /// 0 clear, 1 storm (also 6.3 h), 2 fog, else an overcast sun with no fog.
  void WeatherSelection(int value);

  static void reflect(eng::Registry& r);

 private:
  void SetSun(float intensity);
  void SetTime(float hours);
  static void Show(const eng::Ref<eng::GameObject>& o, bool shown);
};
