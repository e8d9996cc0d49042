#pragma once
// Fades its own object's canvas group: in while TextIn, out while TextOut (both at once cancel).
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

class HDK_UIFade : public eng::Behaviour {
 public:
  bool TextIn = false;
  bool TextOut = false;

  void Start() override;
  void Update() override;
  void FadeIn();
  void FadeOut();

  static void reflect(eng::Registry& r);

 private:
  eng::Ref<eng::CanvasGroup> Canvas_Group;
};
