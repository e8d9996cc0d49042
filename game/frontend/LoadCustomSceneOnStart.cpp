/*
 * Passes a scene name from the saved preferences to the loader at Start. The name has to be saved
 * beforehand, and Loader must be assigned, as it is used without a check.
 */
#include "game/frontend/LoadCustomSceneOnStart.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

void LoadCustomSceneOnStart::Start() { (*Loader).DemoSceneLoadAsync(eng::PlayerPrefs::GetString(keys::SceneToLoadName)); }

void LoadCustomSceneOnStart::reflect(eng::Registry& r) {
  using Self = LoadCustomSceneOnStart;
  r.Component<Self>("LoadCustomSceneOnStart").Base<eng::Behaviour>() TRUCK_FIELDS(Loader);
}
TRUCK_REFLECT(LoadCustomSceneOnStart);
