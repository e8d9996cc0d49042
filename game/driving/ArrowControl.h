#pragma once
// One of a pair of steering arrows: while held its value ramps toward DestinValue at one unit per
// second; once released it springs back to 0 and mirrors the value to the other arrow, so the
// pair always continues from where the last one left off. The value goes to InputController as
// "SetHorizontalInput".
#include "engine/core/GameObject.h"

class ArrowControl : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> InputController;
  float value = 0;
  float DestinValue = 0;
  bool Pressed = false;
  bool RecentReleased = false;
  eng::Ref<eng::GameObject> TheOtherArrow;

  void FixedUpdate() override;

  void ButtonPressed();
  void ButtonReleased();
  /// The other arrow was pressed: this one stops ramping and returning.
  void DisableAll();
  void SyncValue(float v);

  static void reflect(eng::Registry& r);

 private:
  void SendValue();
};
