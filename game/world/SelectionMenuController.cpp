/*
 * Start picks a preset from the saved task, and the preset methods write textures and tints into
 * shared materials, set the sun and hour on the sky, and switch particle objects. Later calls
 * overwrite earlier ones, so their order decides the final look. Unset materials, objects and sky
 * are skipped, but the texture lists must be long enough.
 */
#include "game/world/SelectionMenuController.h"

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderSettings.h"
#include "game/state/Keys.h"

namespace {

// Turns 0 to 255 channels into the 0 to 1 range, opaque: 255 gives 1.0 and 56 about 0.22.
eng::Color Rgb255(int r, int g, int b) { return eng::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

void Texture(const std::shared_ptr<eng::Material>& m, const std::string& texture) {
  if (m) m->SetTexture("_MainTex", texture);
}

void Tint(const std::shared_ptr<eng::Material>& m, const eng::Color& c) {
  if (m) m->SetColor("_Color", c);
}

const eng::Color kWhite(1.0f);

}  // namespace

void SelectionMenuController::Start() {
  if (eng::PlayerPrefs::GetInt(keys::SelectedTask) == 0) {
    SummerTexture();
    WeatherSelection(0);
    TimeLine(1);
  } else {
    // The upper bound is exclusive, so this draws 0 to 3; two of the four values, 0 and 3, lead to
    // summer.
    SelectEnvironment(eng::Random::Range(0, 4));
  }
}

void SelectionMenuController::SelectEnvironment(int i) {
  // Both values are drawn before the switch, even for snow, which ignores them. Moving the draws
  // into the cases would change what later random calls return for the same seed.
  const int time = eng::Random::Range(0, 3);
  const int weather = eng::Random::Range(0, 3);
  switch (i) {
    case 0:
    case 3:
      SummerTexture();
      TimeLine(time);
      // Weather must follow the time, because a storm sets its own hour: time 2 with weather 1
      // first sets 17.8 h, then ends at 6.3 h.
      WeatherSelection(weather);
      break;
    case 1:
      DirtTexture();
      TimeLine(time);
      WeatherSelection(weather);
      break;
    case 2: SnowTexture(); break;
    default: SummerTexture(); break;
  }
}

void SelectionMenuController::SummerTexture() {
  Texture(GroundMat, SummerGroundTexture);
  Texture(CliffMaterial, SummerCliffTexture);
  Texture(WallMaterial, GenericWallTexture);
  // The lists pair up by index, so SummerTrees needs at least as many entries as Trees; a shorter
  // one throws here, even where the material is null.
  for (size_t i = 0; i < Trees.size(); ++i) Texture(Trees[i], SummerTrees.at(i));
  Tint(GroundMat, kWhite);
  Tint(CliffMaterial, kWhite);
  // Comes last because it replaces the white ground tint set above.
  RandomRoadTexture();
}

void SelectionMenuController::RandomRoadTexture() {
  const int r = eng::Random::Range(0, 3);
  // The same draw picks the road texture and the ground tint, keeping them matched.
  // SummerRoadTexture needs three entries, and a missing one throws before the tint changes.
  Texture(RoadMat, SummerRoadTexture.at(static_cast<size_t>(r)));
  static const eng::Color kGroundTints[3] = {Rgb255(253, 239, 56), Rgb255(136, 255, 39), Rgb255(131, 244, 77)};
  Tint(GroundMat, kGroundTints[r]);
}

void SelectionMenuController::DirtTexture() {
  Texture(RoadMat, DirtRoadTexture);
  Texture(GroundMat, DirtGroundTexture);
  Texture(CliffMaterial, DirtCliffTexture);
  Texture(WallMaterial, GenericWallTexture);
  Tint(GroundMat, kWhite);
  Tint(RoadMat, kWhite);
  Tint(CliffMaterial, kWhite);
  Show(DirtParticles, true);
}

void SelectionMenuController::SnowTexture() {
  // Snow sets its own dim sun since SelectEnvironment applies no weather after it; a later
  // WeatherSelection call would replace this value.
  SetSun(0.15f);
  Texture(RoadMat, SnowRoadTexture);
  Texture(GroundMat, SnowGroundTexture);
  Texture(CliffMaterial, SnowCliffTexture);
  Texture(WallMaterial, SnowWallTexture);
  for (size_t i = 0; i < Trees.size(); ++i) Texture(Trees[i], SnowTrees.at(i));
  Tint(GroundMat, kWhite);
  Tint(RoadMat, kWhite);
  Tint(CliffMaterial, kWhite);
  Show(SnowParticles, true);
}

void SelectionMenuController::TimeLine(int value) {
  switch (value) {
    case 0: SetTime(6.5f); break;
    case 2: SetTime(17.8f); break;
    // The random draw in SelectEnvironment stops at 2, so this hour needs a direct call with 3.
    case 3: SetTime(20.0f); break;
    default: SetTime(14.5f); break;
  }
}

void SelectionMenuController::WeatherSelection(int value) {
  // Fog settings are global, not per object. Mode and density are written only when fog goes on,
  // so the density passed with false is ignored.
  const auto fog = [](bool on, float density) {
    eng::RenderSettings::fog = on;
    if (on) {
      eng::RenderSettings::fogMode = eng::FogMode::Exponential;
      eng::RenderSettings::fogDensity = density;
    }
  };
  switch (value) {
    case 0:
      SetSun(1.2f);
      fog(false, 0.0f);
      Show(RainParticles, false);
      Show(ThunderStorm, false);
      break;
    case 1:
      SetSun(0.15f);
      fog(true, 0.009f);
      Show(RainParticles, true);
      Show(ThunderStorm, true);
      SetTime(6.3f);
      break;
    case 2:
      SetSun(0.15f);
      fog(true, 0.0092f);
      Show(RainParticles, false);
      Show(ThunderStorm, false);
      break;
    default:
      SetSun(0.7f);
      fog(false, 0.0f);
      Show(RainParticles, false);
      Show(ThunderStorm, false);
      break;
  }
}

void SelectionMenuController::SetSun(float intensity) {
  if (sky) sky->SetSunIntensity(intensity);
}

void SelectionMenuController::SetTime(float hours) {
  if (sky) sky->SetTimeOfDay(hours);
}

void SelectionMenuController::Show(const eng::Ref<eng::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void SelectionMenuController::reflect(eng::Registry& r) {
  using Self = SelectionMenuController;
  r.Component<Self>("SelectionMenuController").Base<eng::Behaviour>()
      TRUCK_FIELDS(sky, RainyClouds, SunnyClouds, RainParticles, SnowParticles, FallingLeafParticles, DirtParticles,
                   ThunderStorm, Trees, WallMaterial, CliffMaterial, GroundMat, RoadMat, GenericWallTexture,
                   SummerRoadTexture, SummerGroundTexture, SummerCliffTexture, SummerTrees, DirtRoadTexture,
                   DirtGroundTexture, DirtCliffTexture, SnowWallTexture, SnowRoadTexture, SnowGroundTexture,
                   SnowCliffTexture, SnowTrees)
      TRUCK_METHODS(SelectEnvironment, SummerTexture, DirtTexture, SnowTexture, RandomRoadTexture, TimeLine,
                    WeatherSelection);
}

TRUCK_REFLECT(SelectionMenuController);
