#pragma once
// On the HUD: a panel whose text is empty (the objective and help boxes in free drive) is hidden,
// and shown again once its text is set. A panel hidden by anything else is left alone.
#include <vector>

#include "engine/core/GameObject.h"

class EmptyPanelHider : public eng::Behaviour {
 public:
  /// The panels, and for each the label whose text decides it (same order).
  std::vector<eng::Ref<eng::GameObject>> panels;
  std::vector<eng::Ref<eng::GameObject>> texts;

  void LateUpdate() override;

  static void reflect(eng::Registry& r);

 private:
  std::vector<bool> hidden_;  // hidden here, for want of text
};
