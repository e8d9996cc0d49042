#pragma once
// On a loading overlay: when a scene load fails while the overlay is up, the overlay goes away
// and ErrorPanel comes up with Message saying what failed, so the player is back on the scene's buttons instead of a
// "LOADING..." that never ends.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class LoadFailureNotice : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> ErrorPanel;  // outside the overlay
  eng::Ref<eng::Text> Message;           // inside ErrorPanel

  void OnEnable() override;
  void Update() override;
  /// Hides the error panel (bound to its close button).
  void Dismiss();

  static void reflect(eng::Registry& r);

 private:
  int64_t seenFailures_ = 0;
};
