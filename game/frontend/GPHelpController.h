#pragma once
// The gameplay help panel: opens by itself on arrival, closes by itself 6 s later, and toggles
// with the help and close buttons. Both ways play a clip on the panel's animation; clicks while
// a clip plays are ignored.
#include "engine/core/GameObject.h"

class GPHelpController : public eng::Behaviour {
 public:
  bool isHelpShow = false;
  eng::Ref<eng::GameObject> HelpMenu;
  eng::Ref<eng::GameObject> HelpBtn;
  eng::Ref<eng::GameObject> CloseBtn;

  void Start() override;
  void HelpClick();
  void HelpMenuShow();
  void HelpMenuappear();
  void HelpMenuHide();
  void HelpMenuHideFirstTime();

  static void reflect(eng::Registry& r);

 private:
  /// The length of the default clip of the panel's animation (0 without one).
  float ClipLength() const;
  void Close();
};
