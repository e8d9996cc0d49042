/*
 * Forwards reads to the TimeState of the current engine, so the values follow whichever engine
 * that is.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace eng {

// Inside a fixed step this is 0.02 whatever the time scale.
float Time::deltaTime() { return Engine::Current().time().inFixedStep ? fixedDeltaTime : Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// NaN fails the comparison and becomes 0 too.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = scale > 0 ? scale : 0; }
int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace eng
