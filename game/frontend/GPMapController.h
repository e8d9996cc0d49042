#pragma once
// The gameplay map panel: open on arrival, toggled with the map and close buttons through the
// animator's "showMap" flag; the buttons switch half a second after each change.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

class GPMapController : public eng::Behaviour {
 public:
  bool isMapShow = false;
  eng::Ref<eng::GameObject> MapMenu;
  eng::Ref<eng::GameObject> MapBtn;
  eng::Ref<eng::GameObject> CloseBtn;
  eng::Ref<eng::Animator> animator;

  void Start() override;
  void MapClick();
  void MapMenuShow();
  void MapMenuappear();
  void MapMenuHide();
  void MapMenuHideFirstTime();

  static void reflect(eng::Registry& r);
};
