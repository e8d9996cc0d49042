/*
 * Passes the scene name held in its own field to the loader at Start. Loader must be assigned by
 * then, as it is used without a check.
 */
#include "game/frontend/LoadCustomSceneOnStartWithSceneName.h"

#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void LoadCustomSceneOnStartWithSceneName::Start() { (*Loader).DemoSceneLoadAsync(SceneName); }

void LoadCustomSceneOnStartWithSceneName::reflect(eng::Registry& r) {
  using Self = LoadCustomSceneOnStartWithSceneName;
  r.Component<Self>("LoadCustomSceneOnStartWithSceneName").Base<eng::Behaviour>() TRUCK_FIELDS(SceneName, Loader);
}
TRUCK_REFLECT(LoadCustomSceneOnStartWithSceneName);
