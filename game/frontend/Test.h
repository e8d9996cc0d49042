#pragma once
// The second layout of the main-path menu: hover growth on its buttons, the quality button and
// sound icons of the settings panel, and play/free drive into the showroom.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class Test : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> BusSelection;
  eng::Ref<eng::GameObject> jeepCam;
  eng::Ref<eng::GameObject> MainMenu;
  eng::Ref<eng::GameObject> blackOut;
  eng::Ref<eng::GameObject> GameSounds;
  eng::Ref<eng::GameObject> VehicleCanvas;
  eng::Ref<eng::GameObject> soundOnIcon;
  eng::Ref<eng::GameObject> soundOffIcon;
  eng::Ref<eng::Text> QualitySettingsText;

  void Start() override;
  void PlayClick();
  void FreeClick();
  void QualitySettingsButtonPressed();
  void SoundSettings();
  void SoundON();
  void SoundOFF();
  void OnPointerEnterCalled(eng::GameObject* obj);
  void OnPointerExitCalled(eng::GameObject* obj);

  static void reflect(eng::Registry& r);

 private:
  void OpenShowroom(int freeMode);
  int QualityIndex = 0;
};
