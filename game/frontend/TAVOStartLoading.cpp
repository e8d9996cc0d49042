/*
 * Waits once and then loads one scene. Start schedules StartLoading by its name, so the string and
 * the registered method have to match.
 */
#include "game/frontend/TAVOStartLoading.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

// With AnimationTime at 1.0 the wait is 1.2.
void TAVOStartLoading::Start() { Invoke("StartLoading", AnimationTime + 0.2f); }

void TAVOStartLoading::StartLoading() { eng::Engine::Current().LoadScene(SceneToLoad); }

void TAVOStartLoading::reflect(eng::Registry& r) {
  using Self = TAVOStartLoading;
  r.Component<Self>("TAVOStartLoading").Base<eng::Behaviour>() TRUCK_FIELDS(SceneToLoad, AnimationTime)
      TRUCK_METHODS(StartLoading);
}
TRUCK_REFLECT(TAVOStartLoading);
