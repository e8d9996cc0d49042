#pragma once
// Settings for a whole subtree: its alpha multiplies the colours of every graphic below; with
// blocksRaycasts false the subtree is transparent to the pointer; with interactable false the
// selectables below (buttons, toggles, sliders, scrollbars) ignore the pointer but still block it.
#include "engine/core/Component.h"
#include "engine/ui/NotCopied.h"

namespace eng {

class CanvasGroup final : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  /// Clamped to 0..1.
  void SetAlpha(float a);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool b);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool i);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void reflect(Registry& r);

 private:
  friend class UiSystem;
  float alpha_ = 1.0f;
  bool blocksRaycasts_ = true;
  bool interactable_ = true;
  NotCopied<bool> live_;
};

}  // namespace eng
