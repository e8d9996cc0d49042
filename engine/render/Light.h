#pragma once
// Lights. The game drives one: the sun, whose intensity the weather presets set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;       // point and spot lights
  float spotAngle = 30.0f;   // degrees
  LightShadows shadows = LightShadows::None;

  static void reflect(Registry& r);
};

}  // namespace eng
