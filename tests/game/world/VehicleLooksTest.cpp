// The showroom's vehicles as their models draw them: each vehicle prefab settled on its wheels on an
// unseen floor, seen side-on against a plain white background at a fixed seed on an offscreen GL
// context. The silhouettes must tell the vehicles apart, and each wheel the physics holds must be
// drawn where the physics holds it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/gfx/GlRenderBackend.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlContext.h"
#include "tests/game/GameStatics.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kW = 480;
constexpr int kH = 270;
constexpr float kSpacing = 30.0f;  // m between the vehicles along z, so one shot holds one vehicle
const char* const kVehicles[] = {"PlainTruck", "CrateTruck", "FlatbedTruck", "TipperTruck"};
const char* const kWheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
// Two vehicles' silhouettes must differ over at least this share of their union: a fifth of the
// outline is what a player takes in at a glance from the side.
constexpr float kMinDifference = 0.2f;

using Mask = std::vector<bool>;

class VehicleLooks : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::unique_ptr<eng::Engine> engine;
  eng::GlRenderBackend* backend = nullptr;

  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

  /// A content folder of the real prefabs, models and materials with one scene of its own: the
  /// four vehicles in a row on a floor without a mesh, and a narrow camera far to their left.
  std::filesystem::path Content() {
    const auto content = dir.path() / "content";
    std::filesystem::create_directories(content / "scenes");
    const auto real = testsupport::SourceDir() / "content";
    for (const char* folder : {"prefabs", "models", "materials", "textures", "resources", "audio"})
      if (std::filesystem::exists(real / folder)) std::filesystem::create_directory_symlink(real / folder, content / folder);
    std::ofstream(content / "build.json") << R"({"scenes": ["Looks"]})";
    std::string objects = R"({"name": "Floor", "transform": {"position": [0, -0.5, 45]},
        "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 160]}}]},
      {"name": "Camera", "components": [{"type": "Camera", "fields": {"fieldOfView": 12, "backgroundColor": [1, 1, 1, 1]}}]})";
    for (int i = 0; i < 4; ++i)
      objects += std::string(R"(, {"prefab": "prefabs/vehicles/)") + kVehicles[i] + R"(.json", "transform": {"position": [0, 0, )" +
                 std::to_string(kSpacing * float(i)) + "]}}";
    std::ofstream(content / "scenes" / "Looks.json") << R"({"objects": [)" + objects + "]}";
    return content;
  }

  void SetUp() override {
    const auto content = Content();
    engine = std::make_unique<eng::Engine>(
        eng::EngineConfig{.dataDir = dir.path() / "data", .contentDir = content, .seed = 7, .seeded = true});
    engine->SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
    eng::Screen::SetResolution(kW, kH, false);
    auto b = std::make_unique<eng::GlRenderBackend>(eng::gl::GlContext::CreateOffscreen(kW, kH));
    backend = b.get();
    eng::RenderSystem::Get().SetBackend(std::move(b));
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(0, error)) << error;
    // Two seconds on the floor: the springs take the weight and the wheels come to rest.
    for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60);
  }
  void TearDown() override {
    engine.reset();
    gametest::ResetGameStatics();
  }

  static eng::GameObject& At(const std::string& path) {
    eng::GameObject* o = eng::automation::FindPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  static eng::Camera& Cam() { return *At("/Camera").GetComponent<eng::Camera>(); }

  /// The vehicle side-on from its left, its middle in the middle of the frame: the pixels that
  /// are not background.
  Mask Shoot(int i) {
    eng::Transform& cam = At("/Camera").transform();
    cam.SetPosition(eng::Vec3(-40.0f, 1.6f, kSpacing * float(i)));
    cam.LookAt(eng::Vec3(0.0f, 1.6f, kSpacing * float(i)));
    engine->Frame(0.0);
    engine->Frame(0.0);
    EXPECT_TRUE(backend->renderer().ReadLastFrame(last));
    Mask m(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) m[size_t(y) * kW + x] = Drawn(x, y);
    return m;
  }
  bool Drawn(int x, int y) const {
    const eng::Color c = last.At(x, y);
    return std::max({1.0f - c.x, 1.0f - c.y, 1.0f - c.z}) > 0.08f;
  }
  bool Drawn(eng::Vec3 world) const {
    const eng::Vec3 p = Cam().WorldToScreenPoint(world);
    return Drawn(int(p.x), int(p.y));
  }

  eng::gl::Image last;
};

float Area(const Mask& m) { return float(std::count(m.begin(), m.end(), true)); }

TEST_F(VehicleLooks, SilhouettesDifferAndWheelsAreWhereThePhysicsHoldsThem) {
  std::array<Mask, 4> masks;
  for (int i = 0; i < 4; ++i) {
    const std::string root = std::string("/") + kVehicles[i];
    masks[size_t(i)] = Shoot(i);
    const float area = Area(masks[size_t(i)]);
    EXPECT_GT(area, kW * kH / 30.0f) << kVehicles[i] << " is drawn";
    EXPECT_LT(area, kW * kH / 2.0f) << kVehicles[i] << " is seen whole, against the background";

    eng::Model model;
    std::string error;
    ASSERT_TRUE(eng::Model::Load(testsupport::SourceDir() / "content" / "models" / (std::string(kVehicles[i]) + ".glb"), model, error))
        << error;
    const eng::Mat4 rootToWorld = At(root).transform().LocalToWorld();
    for (const char* w : kWheels) {
      const std::string wheel = root + "/Wheels/" + w;
      eng::Vec3 pose;
      eng::Quat turn;
      At(wheel).GetComponent<eng::WheelCollider>()->GetWorldPose(pose, turn);
      ASSERT_TRUE(At(wheel).GetComponent<eng::WheelCollider>()->isGrounded()) << kVehicles[i] << " " << w;
      // The drawn tyre follows the physics wheel...
      const eng::Vec3 tyre = At(wheel + "/Model/Tyre").transform().GetPosition();
      EXPECT_LT(glm::distance(tyre, pose), 0.01f) << kVehicles[i] << " " << w;
      // ...and the model's wheel node is where the physics wheel rests, on the vehicle at rest.
      const eng::Model::Node* node = model.FindNode(w);
      ASSERT_NE(node, nullptr) << kVehicles[i] << " " << w;
      const eng::Vec3 rest(rootToWorld * model.WorldMatrix(int(node - model.nodes.data()))[3]);
      EXPECT_LT(glm::distance(rest, pose), 0.05f) << kVehicles[i] << " " << w;
      if (w[6] != 'L') continue;  // the camera sees the left side
      // In the picture: the wheel's hub and both sides of its tyre are drawn, the floor under it is not.
      const eng::Vec3 fwd(rootToWorld[2]);
      EXPECT_TRUE(Drawn(pose)) << kVehicles[i] << " " << w << " hub";
      EXPECT_TRUE(Drawn(pose + fwd * 0.42f)) << kVehicles[i] << " " << w << " tyre ahead of the hub";
      EXPECT_TRUE(Drawn(pose - fwd * 0.42f)) << kVehicles[i] << " " << w << " tyre behind the hub";
      EXPECT_FALSE(Drawn(pose - eng::Vec3(0, 0.6f, 0))) << kVehicles[i] << " " << w << " below the tyre";
    }
  }
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      float both = 0, either = 0;
      for (size_t k = 0; k < masks[0].size(); ++k) {
        both += masks[size_t(a)][k] && masks[size_t(b)][k];
        either += masks[size_t(a)][k] || masks[size_t(b)][k];
      }
      const float difference = (either - both) / either;
      EXPECT_GE(difference, kMinDifference) << kVehicles[a] << " and " << kVehicles[b] << " look alike from the side";
      std::printf("%s / %s: silhouettes differ over %.0f %% of their union\n", kVehicles[a], kVehicles[b], 100.0 * difference);
    }
}

}  // namespace
