/*
 * Turns a failed scene load into a message by comparing the engine's failure count with the one
 * remembered.
 */
#include "game/frontend/LoadFailureNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

// Failures from before the overlay appeared count as already seen, so only a new one raises the
// panel.
void LoadFailureNotice::OnEnable() { seenFailures_ = eng::Engine::Current().sceneLoadFailures(); }

void LoadFailureNotice::Update() {
  eng::Engine& engine = eng::Engine::Current();
  if (engine.sceneLoadFailures() == seenFailures_) return;
  seenFailures_ = engine.sceneLoadFailures();
  eng::Log::Warning("loading overlay closed after a failed scene load");
  if (Message) Message->text = "LOADING FAILED\n" + engine.lastSceneLoadError();
  if (ErrorPanel) ErrorPanel->SetActive(true);
  // Hides the overlay itself, which is why ErrorPanel must lie outside it: a panel inside would
  // vanish too.
  gameObject().SetActive(false);
}

void LoadFailureNotice::Dismiss() {
  if (ErrorPanel) ErrorPanel->SetActive(false);
}

void LoadFailureNotice::reflect(eng::Registry& r) {
  using Self = LoadFailureNotice;
  r.Component<Self>("LoadFailureNotice").Base<eng::Behaviour>() TRUCK_FIELDS(ErrorPanel, Message) TRUCK_METHODS(Dismiss);
}
TRUCK_REFLECT(LoadFailureNotice);
