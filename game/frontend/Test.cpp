/*
 * Drives the menu in front of the showroom, with its quality and sound controls. Start points the
 * showroom camera at the stored vehicle. PlayClick and FreeClick share OpenShowroom and differ
 * only in the flag they pass, which is stored and later read by BusSelection::PlayClick. The sound
 * toggle has no flag of its own: whether soundOnIcon is active decides which way it switches.
 */
#include "game/frontend/Test.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/render/QualitySettings.h"
#include "game/ads/AdInitializer.h"
#include "game/driving/CameraMovement.h"
#include "game/frontend/GameplaySettings.h"
#include "game/garage/BusSelection.h"
#include "game/state/Keys.h"

void Test::Start() {
  (*VehicleCanvas).SetActive(false);
  // Aim the showroom camera at the stored vehicle, so the showroom opens on it.
  const int selected = eng::PlayerPrefs::GetInt(keys::SelectedVehicle);
  // The leading :: picks the component class, because BusSelection alone means the field of this
  // class.
  auto* showroom = (*BusSelection).GetComponent<::BusSelection>();
  auto* glide = showroom && showroom->cam ? showroom->cam->GetComponent<CameraMovement>() : nullptr;
  // Aiming is optional: without a showroom component, a camera or a glide component, Start ends
  // with no log entry.
  if (!glide) return;
  // A stored index the showroom does not have (or a vehicle without a viewpoint) leaves the camera
  // where it is rather than reading past the vehicle list.
  if (selected < 0 || size_t(selected) >= showroom->Vehicles.size() || !showroom->Vehicles[size_t(selected)] ||
      showroom->Vehicles[size_t(selected)]->transform().childCount() == 0) {
    eng::Log::Error("Test: no showroom vehicle " + std::to_string(selected) + " to aim the camera at");
    return;
  }
  // The test above guarantees child 0. BusSelection::ResetBuss aims at the same child, so both
  // agree on the viewpoint.
  glide->target = showroom->Vehicles[size_t(selected)]->transform().GetChild(0);
}

void Test::OpenShowroom(int freeMode) {
  (*GameSounds).SendMessage("ButtonClick");
  (*MainMenu).SetActive(false);
  (*BusSelection).SetActive(true);
  (*jeepCam).SetActive(true);
  (*blackOut).SetActive(true);
  (*VehicleCanvas).SetActive(true);
  // Free drive, with freeMode 1, skips this call.
  if (freeMode == 0) AdInitializer::ShowStartButtonPressAdd();
  // Storing this after the showroom is activated is early enough, as BusSelection reads it in its
  // own PlayClick and not in OnEnable.
  eng::PlayerPrefs::SetInt(keys::FreeMode, freeMode);
}

void Test::PlayClick() { OpenShowroom(0); }

void Test::FreeClick() { OpenShowroom(1); }

void Test::QualitySettingsButtonPressed() {
  QualityIndex = GameplaySettings::NextQuality(QualityIndex);
  // A null label keeps the old text, while the quality level is still applied below.
  if (const char* name = GameplaySettings::QualityLabel(QualityIndex)) (*QualitySettingsText).text = name;
  eng::QualitySettings::SetQualityLevel(QualityIndex, false);
}

void Test::SoundSettings() {
  if ((*soundOnIcon).activeSelf()) SoundOFF();
  else SoundON();
}

void Test::SoundOFF() {
  (*soundOnIcon).SetActive(false);
  (*soundOffIcon).SetActive(true);
  // The volume is a static member, so no listener object has to be found first.
  eng::AudioListener::volume = 0;
}

void Test::SoundON() {
  (*soundOnIcon).SetActive(true);
  (*soundOffIcon).SetActive(false);
  eng::AudioListener::volume = 1;
}

void Test::OnPointerEnterCalled(eng::GameObject* obj) {
  if (obj) obj->transform().SetLocalScale({1.1f, 1.1f, 1.0f});
}

void Test::OnPointerExitCalled(eng::GameObject* obj) {
  if (obj) obj->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void Test::reflect(eng::Registry& r) {
  using Self = Test;
  r.Component<Self>("Test").Base<eng::Behaviour>()
      TRUCK_FIELDS(BusSelection, jeepCam, MainMenu, blackOut, GameSounds, VehicleCanvas, soundOnIcon, soundOffIcon,
                   QualitySettingsText, QualityIndex)
      TRUCK_METHODS(PlayClick, FreeClick, QualitySettingsButtonPressed, SoundSettings, SoundON, SoundOFF,
                    OnPointerEnterCalled, OnPointerExitCalled);
}
TRUCK_REFLECT(Test);
