/*
 * Copies a scene's fog and ambient values over the process-wide RenderSettings when the component
 * awakes or when Apply is called. Editing a field afterwards changes nothing on screen until Apply
 * runs again.
 */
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
  // These names are registered separately from FogModeName, so a new mode needs an entry here as
  // well.
  r.Enum<FogMode>("FogMode", {{"Linear", FogMode::Linear},
                              {"Exponential", FogMode::Exponential},
                              {"ExponentialSquared", FogMode::ExponentialSquared}});
  using Self = SceneRenderSettings;
  r.Component<Self>("SceneRenderSettings")
      .Base<Component>()
      TRUCK_FIELDS(fog, fogMode, fogDensity, fogColor, fogStartDistance, fogEndDistance, ambientLight,
                   ambientIntensity)
      TRUCK_METHODS(Apply);
}

TRUCK_REFLECT(SceneRenderSettings);

}  // namespace eng
