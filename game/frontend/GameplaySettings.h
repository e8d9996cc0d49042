#pragma once
// A settings panel: a graphics-quality button cycling 0, 2, 4 ("低", "中", "高") and sound icons.
// Nothing here is saved.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class GameplaySettings : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> soundOnIcon;
  eng::Ref<eng::GameObject> soundOffIcon;
  eng::Ref<eng::Text> QualitySettingsText;

  void QualitySettingsButtonPressed();
  void SoundSettings();
  void SoundON();
  void SoundOFF();

  /// The next quality index after `index` (two up, back to 0 from 4), and its label; an odd
  /// index has no label and leaves the text alone. Shared with the menu's second layout.
  static int NextQuality(int index);
  static const char* QualityLabel(int index);

  static void reflect(eng::Registry& r);

 private:
  int QualityIndex = 0;
};
