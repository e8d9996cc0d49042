#pragma once
// On a loading overlay: when a scene load fails while the overlay is up, the overlay goes away
// and Message shows what failed, so the player is back on the scene's buttons instead of a
// "LOADING..." that never ends.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class LoadFailureNotice : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> Message;  // outside the overlay; shown with the error

  void OnEnable() override;
  void Update() override;
  /// Hides the message (bound to its close button).
  void Dismiss();

  static void reflect(eng::Registry& r);

 private:
  int64_t seenFailures_ = 0;
};
