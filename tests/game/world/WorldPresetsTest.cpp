// The world presets as a player sees their result: the textures and tints on the shared
// materials, the hour and sun of the sky, the fog, and which weather effects are shown.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "game/world/EnviormentSetting.h"
#include "game/world/SelectionMenuController.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::Color;

// Maps 0..255 to 0..1 with full alpha: Rgb(253, 239, 56) is about (0.992, 0.937, 0.220, 1).
Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The tolerance of 0.0001 absorbs float rounding yet is far below one 8-bit step, 1/255 or about
// 0.0039, so a tint that is off by one still fails.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " channel " << i;
}

// Runs small test scenes on a seeded engine and reads the outcome from the shared materials, the
// sky, the fog settings and the root objects. A test calls Launch and then Start, or Presets for
// both, before using the lookups below, which need a current engine and a loaded scene.
class WorldPresets : public ::testing::Test {
 public:
  testsupport::TempDir data;
  std::unique_ptr<eng::Engine> engine;

  void TearDown() override {
    engine.reset();
    // This static outlives the engine and flips with each start of the alternating scene. Without
    // the reset, a later test could begin with the green world instead of the snow one.
    EnviormentSetting::isGreenEnviorment = false;
  }

  /// A new run of the game with this seed (process-wide statics are the test's to reset).
  void Launch(uint64_t seed) {
    // The old engine must be gone before the new one is built. Assigning straight over it would
    // construct the second while the first was still alive.
    engine.reset();
    const auto content = testsupport::SourceDir() / "tests/game/world/content";
    engine = std::make_unique<eng::Engine>(
        eng::EngineConfig{.dataDir = data.path(), .contentDir = content, .seed = seed, .seeded = true});
    engine->SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
  }
  /// Loads a scene and runs its first frame.
  void Start(const std::string& scene) {
    std::string error;
    // ASSERT only leaves this helper, not the calling test, so after a failed load the test
    // carries on without the first frame.
    ASSERT_TRUE(engine->LoadSceneNow(engine->sceneSource()->IndexOf(scene), error)) << error;
    engine->Frame(1.0 / 60);
  }
  /// A run of "Presets" with the saved task.
  void Presets(uint64_t seed, int task) {
    Launch(seed);
    // Saved between launch and load, since the presets choose their look from the task when the
    // scene starts.
    eng::PlayerPrefs::SetInt("SelectedTask", task);
    Start("Presets");
  }

  // Searches only the roots of the active scene, by exact name, and also finds hidden objects,
  // which Shown relies on. It throws because a reference cannot stand for "not found".
  static eng::GameObject& At(const std::string& name) {
    for (eng::GameObject* o : eng::Engine::Current().ActiveScene().roots())
      if (o->name == name) return *o;
    throw std::runtime_error("no root " + name);
  }
  static bool Shown(const std::string& name) { return At(name).activeSelf(); }
  // Materials are looked up by name in the render system, so a preset's change is visible without
  // going through any renderer that uses them.
  static eng::Material& Mat(const std::string& name) {
    auto m = eng::RenderSystem::Get().materials().Find(name);
    if (!m) throw std::runtime_error("no material " + name);
    return *m;
  }
  static std::string Tex(const std::string& material) { return Mat(material).GetTexture("_MainTex"); }
  static Color Tint(const std::string& material) { return Mat(material).GetColor("_Color"); }
  static eng::Sky& Sky() { return *At("Sky").GetComponent<eng::Sky>(); }
  static SelectionMenuController& Controller() { return *At("Presets").GetComponent<SelectionMenuController>(); }
};

// The summer road textures and the ground tint each one brings.
const std::map<std::string, Color> kSummerRoads = {
    {"summer_road0", Rgb(253, 239, 56)}, {"summer_road1", Rgb(136, 255, 39)}, {"summer_road2", Rgb(131, 244, 77)}};

TEST_F(WorldPresets, TaskZeroIsAClearSummerAfternoonWithAnyOfTheThreeRoads) {
  std::set<std::string> roads;
  // The seeds are fixed, so the draws repeat from run to run. Each one launches a new engine, and
  // together the 24 must bring up all three roads.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Presets(seed, 0);
    const std::string road = Tex("WorldRoad");
    ASSERT_TRUE(kSummerRoads.count(road)) << "seed " << seed << " road " << road;
    roads.insert(road);
    ExpectColor(Tint("WorldGround"), kSummerRoads.at(road), "ground tint with " + road);
    EXPECT_EQ(Tex("WorldGround"), "summer_ground");
    EXPECT_EQ(Tex("WorldCliff"), "summer_cliff");
    EXPECT_EQ(Tex("WorldWall"), "wall");
    EXPECT_EQ(Tex("WorldTree0"), "summer_tree0");
    EXPECT_EQ(Tex("WorldTree1"), "summer_tree1");
    ExpectColor(Tint("WorldCliff"), Color(1.0f), "cliff tint");
    ExpectColor(Tint("WorldRoad"), Color(0.9f, 0.1f, 0.1f, 1.0f), "summer leaves the road tint alone");
    EXPECT_FLOAT_EQ(Sky().TimeOfDay(), 14.5f);
    EXPECT_FLOAT_EQ(Sky().SunIntensity(), 1.2f);
    // The sky passes its sun intensity on to the light on the same object.
    EXPECT_FLOAT_EQ(At("Sky").GetComponent<eng::Light>()->intensity, 1.2f);
    EXPECT_FALSE(eng::RenderSettings::fog);
    EXPECT_FALSE(Shown("Rain"));
    EXPECT_FALSE(Shown("Thunder"));
    EXPECT_FALSE(Shown("Dust"));
    EXPECT_FALSE(Shown("Snowfall"));
  }
  EXPECT_EQ(roads.size(), 3u);
}

// Over many runs of another task, every surface comes up; the storm always ends at 6.3 h and
// snow leaves the sky, fog and weather as the scene set them.
TEST_F(WorldPresets, OtherTasksDrawEverySurfaceStormsAtDawnAndSnowKeepsTheSky) {
  std::set<std::string> surfaces;
  std::set<float> hours;
  int storms = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Presets(seed, 7);
    const std::string ground = Tex("WorldGround");
    surfaces.insert(ground);
    // Snow is checked first and skips the rest of the loop, so the scene's own hour of 11 never
    // enters the set of drawn hours.
    if (ground == "snow_ground") {
      EXPECT_EQ(Tex("WorldRoad"), "snow_road");
      EXPECT_EQ(Tex("WorldWall"), "snow_wall");
      EXPECT_EQ(Tex("WorldTree1"), "snow_tree1");
      EXPECT_TRUE(Shown("Snowfall"));
      EXPECT_FLOAT_EQ(Sky().SunIntensity(), 0.15f);
      EXPECT_FLOAT_EQ(Sky().TimeOfDay(), 11.0f) << "seed " << seed;
      EXPECT_FALSE(eng::RenderSettings::fog);
      EXPECT_FALSE(Shown("Rain"));
      ExpectColor(Tint("WorldRoad"), Color(1.0f), "snow road tint");
      continue;
    }
    EXPECT_FALSE(Shown("Snowfall"));
    if (ground == "dirt_ground") {
      EXPECT_EQ(Tex("WorldRoad"), "dirt_road");
      EXPECT_EQ(Tex("WorldWall"), "wall");
      EXPECT_TRUE(Shown("Dust"));
      ExpectColor(Tint("WorldRoad"), Color(1.0f), "dirt road tint");
      ExpectColor(Tint("WorldGround"), Color(1.0f), "dirt ground tint");
    } else {
      // Any ground other than the three known ones ends the test here.
      ASSERT_EQ(ground, "summer_ground");
      EXPECT_FALSE(Shown("Dust"));
    }
    // Collected before the storm check, so the storm's 6.3 h lands in the set alongside the drawn
    // hours.
    hours.insert(Sky().TimeOfDay());
    // Rain marks a storm. The storm overrides whatever hour was drawn, which is why the hour is
    // exact here and varies otherwise.
    if (Shown("Rain")) {
      ++storms;
      EXPECT_TRUE(Shown("Thunder"));
      EXPECT_FLOAT_EQ(Sky().TimeOfDay(), 6.3f) << "seed " << seed;
      EXPECT_FLOAT_EQ(Sky().SunIntensity(), 0.15f);
      EXPECT_TRUE(eng::RenderSettings::fog);
    }
  }
  EXPECT_EQ(surfaces, (std::set<std::string>{"summer_ground", "dirt_ground", "snow_ground"}));
  EXPECT_GT(storms, 0);
  EXPECT_TRUE(hours.count(17.8f) && hours.count(14.5f)) << "the drawn times of day show up";
  EXPECT_FALSE(hours.count(20.0f)) << "the random draw never gives night";
}

struct TimeCase {
  int value;
  float hours;
};
// GoogleTest finds this function by argument type and uses it to show the case readably in its
// messages.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << "TimeLine(" << c.value << ")"; }
class TimeLineTable : public WorldPresets, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeLineTable, SetsTheSkyHour) {
  // Task 0 leaves the sky at 14.5 h, so the cases expecting 6.5, 17.8 and 20 must move it.
  Presets(1, 0);
  Controller().TimeLine(GetParam().value);
  EXPECT_FLOAT_EQ(Sky().TimeOfDay(), GetParam().hours);
}
// Values outside 0 to 3, here 4 and -1, give the same afternoon hour as 1.
INSTANTIATE_TEST_SUITE_P(Hours, TimeLineTable,
                         ::testing::Values(TimeCase{0, 6.5f}, TimeCase{1, 14.5f}, TimeCase{2, 17.8f},
                                           TimeCase{3, 20.0f}, TimeCase{4, 14.5f}, TimeCase{-1, 14.5f}));

struct WeatherCase {
  int value;
  float sun;
  bool fog;
  // Compared only when fog is expected; the cases without fog carry 0 as a filler.
  float density;
  bool rain;
  float hoursAfterDusk;  // TimeLine(2) first: the storm moves the sky to dawn
};
void PrintTo(const WeatherCase& c, std::ostream* os) { *os << "WeatherSelection(" << c.value << ")"; }
class WeatherTable : public WorldPresets, public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(WeatherTable, SetsSunFogAndEffects) {
  const WeatherCase& c = GetParam();
  Presets(1, 0);
  // Rain, thunder and fog are first put in the opposite state, so a match shows that
  // WeatherSelection set them. For the storm case they begin hidden and off, and for the clear
  // case shown and on.
  At("Rain").SetActive(!c.rain);
  At("Thunder").SetActive(!c.rain);
  eng::RenderSettings::fog = !c.fog;
  // Moves the sky to 17.8 h first. Only the storm is expected to change that, to 6.3 h; the other
  // cases must leave it alone.
  Controller().TimeLine(2);
  Controller().WeatherSelection(c.value);
  EXPECT_FLOAT_EQ(Sky().SunIntensity(), c.sun);
  EXPECT_EQ(eng::RenderSettings::fog, c.fog);
  if (c.fog) {
    EXPECT_EQ(eng::RenderSettings::fogMode, eng::FogMode::Exponential);
    EXPECT_FLOAT_EQ(eng::RenderSettings::fogDensity, c.density);
  }
  EXPECT_EQ(Shown("Rain"), c.rain);
  EXPECT_EQ(Shown("Thunder"), c.rain);
  EXPECT_FLOAT_EQ(Sky().TimeOfDay(), c.hoursAfterDusk);
}
// Value 5 stands for anything outside 0 to 2: a middling sun of 0.7 with no fog or rain. Value 2
// has fog without rain, slightly denser than the storm's.
INSTANTIATE_TEST_SUITE_P(Weathers, WeatherTable,
                         ::testing::Values(WeatherCase{0, 1.2f, false, 0, false, 17.8f},
                                           WeatherCase{1, 0.15f, true, 0.009f, true, 6.3f},
                                           WeatherCase{2, 0.15f, true, 0.0092f, false, 17.8f},
                                           WeatherCase{5, 0.7f, false, 0, false, 17.8f}));

TEST_F(WorldPresets, NoPresetHidesDustOrSnowOnceShown) {
  Presets(1, 0);
  Controller().DirtTexture();
  Controller().SnowTexture();
  Controller().SummerTexture();
  Controller().WeatherSelection(0);
  EXPECT_TRUE(Shown("Dust"));
  EXPECT_TRUE(Shown("Snowfall"));
  // Confirms that the summer preset did take effect, so the effects stayed visible through a real
  // change of surface.
  EXPECT_EQ(Tex("WorldGround"), "summer_ground");
}

TEST_F(WorldPresets, ThreeSceneStartsInOneRunGiveSnowGreenSnow) {
  // One engine serves all three starts, because the flag under test carries over from one scene
  // load to the next.
  Launch(1);
  const std::string groups[] = {"Road", "Ground", "Trees", "Wood", "ParkingArea", "RoadEnd", "Rocks", "Homes"};
  const char* worlds[] = {"Snow", "Green", "Snow"};
  const char* lines[] = {"&&&&& False", "&&&&& True", "&&&&& False"};
  for (int start = 0; start < 3; ++start) {
    // Marked anew for each start, since the first and third log the same line and an old one would
    // otherwise match.
    const int64_t mark = eng::Log::Next();
    Start("Alternating");
    const std::string world = worlds[start];
    EXPECT_TRUE(eng::Log::Contains(lines[start], mark)) << "start " << start;
    for (const std::string& g : groups) {
      for (const char* suffix : {"A", "B"}) {
        for (eng::MeshRenderer* r : At(g + suffix).GetComponents<eng::MeshRenderer>()) {
          ASSERT_TRUE(r->material) << g << suffix;
          // Material names join world and group: on the first start, every renderer on RoadA and
          // RoadB must use "SnowRoad".
          EXPECT_EQ(r->material->name, world + g) << "start " << start;
        }
      }
    }
    EXPECT_EQ(Shown("SnowMap"), world == "Snow");
    EXPECT_EQ(Shown("GreenMap"), world == "Green");
    EXPECT_EQ(Shown("Snow"), world == "Snow");
    EXPECT_TRUE(Shown("BlackOut"));
  }
  // Each start logs the flag and then flips it, so False, True, False leaves it true.
  EXPECT_TRUE(EnviormentSetting::isGreenEnviorment) << "the next start would be green";
}

TEST_F(WorldPresets, TrackChangePicksAnyTextureWithItsGroundTint) {
  // t2 and t3 share a tint, so the expected tint is looked up from the road texture and not the
  // other way round.
  const std::map<std::string, Color> tints = {
      {"t0", Rgb(169, 236, 169)}, {"t1", Rgb(255, 249, 174)}, {"t2", Rgb(141, 251, 52)}, {"t3", Rgb(141, 251, 52)}};
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    Launch(seed);
    Start("Tracks");
    const std::string road = Tex("TrackRoad");
    ASSERT_TRUE(tints.count(road)) << road;
    seen.insert(road);
    ExpectColor(Tint("TrackGround"), tints.at(road), road);
  }
  EXPECT_EQ(seen.size(), 4u);

  // With a single texture in the list the seed makes no difference, and the ground takes the same
  // tint as t0.
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    Launch(seed);
    Start("OneTrack");
    EXPECT_EQ(Tex("TrackRoad"), "only");
    ExpectColor(Tint("TrackGround"), Rgb(169, 236, 169), "single texture");
  }
}

TEST_F(WorldPresets, TrackChangeWithNoTexturesReportsAndChangesNothing) {
  Launch(1);
  const int64_t mark = eng::Log::Next();
  Start("NoTrack");
  // The road texture and grey tint are the values the scene's materials began with.
  EXPECT_EQ(Tex("TrackRoad"), "before");
  ExpectColor(Tint("TrackGround"), Color(0.5f, 0.5f, 0.5f, 1.0f), "ground");
  bool reported = false;
  // The position must be 0, so the message has to begin with this text and not merely contain it.
  for (const auto& l : eng::Log::Since(mark)) reported |= l.text.find("Start of TrackChange on /Track") == 0;
  EXPECT_TRUE(reported);
}

TEST_F(WorldPresets, ListedObjectsAppearThreeTenthsOfASecondAfterTheStart) {
  Launch(1);
  Start("Tracks");
  // Start has already run one frame, so these 14 make 15, or 15/60 = 0.25 s. The six that follow
  // bring it to 21/60 = 0.35 s, just past the 0.3 s delay.
  for (int i = 0; i < 14; ++i) engine->Frame(1.0 / 60);  // 0.25 s in all
  EXPECT_FALSE(Shown("Late0"));
  EXPECT_FALSE(Shown("Late1"));
  for (int i = 0; i < 6; ++i) engine->Frame(1.0 / 60);
  EXPECT_TRUE(Shown("Late0"));
  EXPECT_TRUE(Shown("Late1"));
}

}  // namespace
