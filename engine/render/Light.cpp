/*
 * Registers the light component and its two enums, so lights can be read from and written to data.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

void Light::reflect(Registry& r) {
  // Registering the enum names lets the type and shadows fields be written as text, such as
  // "Point".
  r.Enum<LightType>("LightType", {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
  r.Enum<LightShadows>("LightShadows", {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
  using Self = Light;
  r.Component<Self>("Light")
      .Base<Component>()
      TRUCK_FIELDS(type, color, intensity, range, spotAngle, shadows);
}

TRUCK_REFLECT(Light);

}  // namespace eng
