#pragma once
// Opens and closes one menu panel from a button (the store and gift-card screens, which no menu
// component owns); Close also serves as a message receiver.
#include "engine/core/GameObject.h"

class PanelSwitch : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Panel;
  eng::Ref<eng::GameObject> Hide;      // optional: the panel it replaces
  eng::Ref<eng::GameObject> BlackOut;  // optional

  void Open();
  void Close();

  static void reflect(eng::Registry& r);
};
