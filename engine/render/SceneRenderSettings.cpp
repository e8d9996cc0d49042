#include "engine/render/SceneRenderSettings.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

void SceneRenderSettings::Apply() const {
  RenderSettings::fog = fog;
  RenderSettings::fogMode = fogMode;
  RenderSettings::fogDensity = fogDensity;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogStartDistance = fogStartDistance;
  RenderSettings::fogEndDistance = fogEndDistance;
  RenderSettings::ambientLight = ambientLight;
  RenderSettings::ambientIntensity = ambientIntensity;
}

void SceneRenderSettings::reflect(Registry& r) {
  r.Enum<FogMode>("FogMode", {{"Linear", FogMode::Linear},
                              {"Exponential", FogMode::Exponential},
                              {"ExponentialSquared", FogMode::ExponentialSquared}});
  r.Component<SceneRenderSettings>("SceneRenderSettings")
      .Base<Component>()
      .Field("fog", &SceneRenderSettings::fog)
      .Field("fogMode", &SceneRenderSettings::fogMode)
      .Field("fogDensity", &SceneRenderSettings::fogDensity)
      .Field("fogColor", &SceneRenderSettings::fogColor)
      .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
      .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
      .Field("ambientLight", &SceneRenderSettings::ambientLight)
      .Field("ambientIntensity", &SceneRenderSettings::ambientIntensity)
      .Method<&SceneRenderSettings::Apply>("Apply");
}

TRUCK_REFLECT(SceneRenderSettings);

}  // namespace eng
