/*
 * Handles the quality and sound buttons of a settings panel, applying changes to engine-wide
 * settings at once. The quality index is kept in this object, while the sound state is read back
 * from the icon.
 */
#include "game/frontend/GameplaySettings.h"

#include "engine/audio/AudioListener.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/render/QualitySettings.h"

// From 0 the results run 2, 4, 0; an odd start such as 1 gives 3, 5 and then 0, joining the even
// cycle.
int GameplaySettings::NextQuality(int index) { return index < 4 ? index + 2 : 0; }

const char* GameplaySettings::QualityLabel(int index) {
  switch (index) {
    case 0: return "低";
    case 2: return "中";
    case 4: return "高";
    default: return nullptr;
  }
}

void GameplaySettings::QualitySettingsButtonPressed() {
  QualityIndex = NextQuality(QualityIndex);
  // Without a label the old text stays, but the level below is still applied.
  if (const char* name = QualityLabel(QualityIndex)) (*QualitySettingsText).text = name;
  eng::QualitySettings::SetQualityLevel(QualityIndex, false);
}

void GameplaySettings::SoundSettings() {
  // The icon's active flag is the on/off state, so the two methods must switch the icons together
  // with the volume.
  if ((*soundOnIcon).activeSelf()) SoundOFF();
  else SoundON();
}

void GameplaySettings::SoundOFF() {
  (*soundOnIcon).SetActive(false);
  (*soundOffIcon).SetActive(true);
  eng::AudioListener::volume = 0;
}

void GameplaySettings::SoundON() {
  (*soundOnIcon).SetActive(true);
  (*soundOffIcon).SetActive(false);
  eng::AudioListener::volume = 1;
}

void GameplaySettings::reflect(eng::Registry& r) {
  using Self = GameplaySettings;
  r.Component<Self>("GameplaySettings").Base<eng::Behaviour>()
      TRUCK_FIELDS(soundOnIcon, soundOffIcon, QualitySettingsText, QualityIndex)
      TRUCK_METHODS(QualitySettingsButtonPressed, SoundSettings, SoundON, SoundOFF);
}
TRUCK_REFLECT(GameplaySettings);
