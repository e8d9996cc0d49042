#include "game/frontend/TAVOInGameLoading.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

void TAVOInGameLoading::Start() {
  // Never written gives "", which the engine reports as an unknown scene; we stay here.
  eng::Engine::Current().LoadScene(eng::PlayerPrefs::GetString(keys::SceneToLoadName));
}

void TAVOInGameLoading::reflect(eng::Registry& r) {
  r.Component<TAVOInGameLoading>("TAVOInGameLoading").Base<eng::Behaviour>();
}
TRUCK_REFLECT(TAVOInGameLoading);
