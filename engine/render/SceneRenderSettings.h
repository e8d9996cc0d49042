#pragma once
// A scene's own fog and ambient light: placed once in a scene, it applies its values to
// RenderSettings when it is created, so every visit to the scene starts from them.
#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace eng {

class SceneRenderSettings final : public Component {
 public:
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
  float ambientIntensity = 1.0f;

  /// Copies these values into RenderSettings.
  void Apply() const;
  void Awake() override { Apply(); }

  static void reflect(Registry& r);
};

}  // namespace eng
