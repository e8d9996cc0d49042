// The numbered levels' play scene as shipped, started again and again the way a player does (the
// pause menu's restart): the world alternates snow, green, snow; the
// green road wears one of its three textures with the matching ground tint; the roadside trees
// come up a moment after each start.
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/frontend/PlayerPositionManager.h"
#include "game/world/EnviormentSetting.h"
#include "tests/game/frontend/PanelScene.h"

using namespace paneltest;

namespace {

class LevelPlayWorld : public PanelScene {
 public:
  LevelPlayWorld() { content = testsupport::SourceDir() / "content"; }
  void SetUp() override {
    EnviormentSetting::isGreenEnviorment = false;  // as a new process starts
    PlayerPositionManager::currentLevel = 0;
    PanelScene::SetUp();
  }
  void TearDown() override {
    EnviormentSetting::isGreenEnviorment = false;
    PlayerPositionManager::currentLevel = 0;
    PanelScene::TearDown();
  }
  static std::string MaterialOf(const std::string& path) {
    const eng::Material* m = Comp<eng::MeshRenderer>(path).sharedMaterial();
    return m ? m->name : "";
  }
};

struct Surface {
  const char* path;
  const char* green;
  const char* snow;
};
const Surface kSurfaces[] = {
    {"/Levels/Level1/Road", "Road", "SnowRoad"},
    {"/Ground", "Grass", "SnowGround"},
    {"/Levels/Level1/Destination", "ParkingArea", "SnowParkingArea"},
    {"/Levels/Level1/Cone0", "Ramp", "SnowRamp"},
    {"/Scenery/Tree1_0/Crown", "TreeCrown", "SnowTreeCrown"},
    {"/Scenery/Tree10_3/Trunk", "TreeTrunk", "SnowTreeTrunk"},
};

// The green road's textures and the ground tint each gives (0-255 steps).
struct RoadLook {
  const char* texture;
  int r, g, b;
};
const RoadLook kRoads[] = {{"road", 169, 236, 169}, {"track", 255, 249, 174}, {"dirt", 141, 251, 52}};

TEST_F(LevelPlayWorld, EveryLevelStartAlternatesSnowAndGreenAndTheTreesComeUpAfterIt) {
  Open("LevelPlay");
  const char* worlds[] = {"snow", "green", "snow", "green"};
  for (int start = 0; start < 4; ++start) {
    const bool snow = std::string(worlds[start]) == "snow";
    SCOPED_TRACE(std::string("start ") + std::to_string(start) + ", " + worlds[start]);
    for (const Surface& s : kSurfaces) EXPECT_EQ(MaterialOf(s.path), snow ? s.snow : s.green) << s.path;
    EXPECT_EQ(Shown("/Snowfall"), snow);
    EXPECT_EQ(Shown("/Canvas/Maps/SnowMap"), snow);
    EXPECT_EQ(Shown("/Canvas/Maps/GreenMap"), !snow);
    EXPECT_TRUE(Shown("/Canvas/BlackOut")) << "each change starts with the fade";
    EXPECT_FALSE(Shown("/Scenery"));
    if (!snow) {
      const eng::Material* road = Comp<eng::MeshRenderer>("/Levels/Level1/Road").sharedMaterial();
      const eng::Material* ground = Comp<eng::MeshRenderer>("/Ground").sharedMaterial();
      ASSERT_TRUE(road && ground);
      const RoadLook* look = nullptr;
      for (const RoadLook& l : kRoads)
        if (road->mainTexture == l.texture) look = &l;
      ASSERT_NE(look, nullptr) << road->mainTexture;
      EXPECT_NEAR(ground->color.x * 255, look->r, 0.01);
      EXPECT_NEAR(ground->color.y * 255, look->g, 0.01);
      EXPECT_NEAR(ground->color.z * 255, look->b, 0.01);
    }
    Frame(12);  // 0.2 s
    EXPECT_FALSE(Shown("/Scenery"));
    Frame(24);  // 0.6 s
    EXPECT_TRUE(Shown("/Scenery")) << "the roadside trees are up 0.3 s after the start";
    EXPECT_FALSE(Shown("/Canvas/BlackOut")) << "and the fade is over";

    // The next start: the pause menu's restart.
    const int64_t mark = eng::Log::Next();
    ASSERT_TRUE(Tap("/Canvas/PauseButton"));
    ASSERT_TRUE(Tap("/Canvas/PauseMenu/Window/RestartButton"));
    Frame(2);
    ASSERT_EQ(engine->ActiveScene().name, "LevelPlay");
    EXPECT_EQ(CountLines(mark, snow ? "&&&&& True" : "&&&&& False"), 1) << "the flag as the change found it";
  }
}

}  // namespace
