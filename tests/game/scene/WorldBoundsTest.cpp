// The worlds are closed: driving flat out at any edge of either world ends against its barrier,
// and a vehicle that still gets out (or falls through the ground) is faded out and stood back on
// the nearest road, upright, at rest and facing along it, within two seconds.
#include <cmath>
#include <cstdio>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;
using eng::Vec3;

namespace {

struct WorldCase {
  const char* name;
  int task;
  int freeMode;
  const char* root;
  Vec3 centre;    // the world's middle in the scene
  float half;     // half the side of its ground
  const char* roadsUnder;  // the road colliders' parent, for "on a road"
  float startIn;  // how far inside the edge the drive at it starts: the off-road rim is a climb no truck makes
};

const WorldCase kWorlds[] = {
    {"Hilly", 0, 1, "/HillyEnv", Vec3(0, 0, 0), 400, "/HillyEnv/Roads", 30},
    {"Offroad", 4, 0, "/OffroadTrack", Vec3(1000, 0, 0), 300, "/OffroadTrack/Track", 9},
};

// Outward directions (x, z) for the four edges.
const float kEdges[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

class WorldBoundsTest : public GamePlayScene, public ::testing::WithParamInterface<int> {
 protected:
  const WorldCase& world() const { return kWorlds[GetParam()]; }
  eng::GameObject* car = nullptr;

  void SetUp() override {
    GamePlayScene::SetUp();
    Start({{"SelectedTask", world().task}, {"SelectedVehicle", 1}, {"FreeMode", world().freeMode}});
    ASSERT_TRUE(Shown(world().root)) << world().name << " is not the world in play";
    car = &At("/Vehicles/CrateTruck");
    ASSERT_TRUE(car->activeInHierarchy());
    GameSeconds(1);
  }

  static float Ground(float x, float z) {
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(Vec3(x, 300, z), Vec3(0, -1, 0), hit, 400)) return 0;
    return hit.point.y;
  }
  void Put(const Vec3& at, float yaw) {
    car->transform().SetPositionAndRotation(at, eng::QuatFromEuler(Vec3(0, yaw, 0)));
    auto* body = car->GetComponent<eng::Rigidbody>();
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
  }
  /// Within two seconds the car must be back on a road collider, upright, at rest, along the road.
  void ExpectRecovered(const std::string& what) {
    const int64_t since = eng::Log::Next();
    bool faded = false;
    for (int i = 0; i < 120; ++i) {
      Frame();
      faded |= Shown("/Canvas/RecoverFade");
    }
    EXPECT_TRUE(faded) << what << ": no fade";
    EXPECT_FALSE(Shown("/Canvas/RecoverFade")) << what << ": the fade stays up";
    bool logged = false;
    for (const std::string& line : LogSince(since)) logged |= line.rfind("Vehicle CrateTruck put back on the road at", 0) == 0;
    EXPECT_TRUE(logged) << what;

    const Vec3 p = car->transform().GetPosition();
    EXPECT_LT(std::abs(p.x - world().centre.x), world().half) << what;
    EXPECT_LT(std::abs(p.z - world().centre.z), world().half) << what;
    EXPECT_GT(car->transform().Up().y, 0.97f) << what << ": not upright";
    EXPECT_LT(glm::length(car->GetComponent<eng::Rigidbody>()->velocity()), 1.0f) << what;
    // On a road: straight below is one of the road's segment colliders, and the car lies along it.
    const eng::Transform* segment = nullptr;
    const eng::Rigidbody* own = car->GetComponent<eng::Rigidbody>();
    for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(p + Vec3(0, 1.5f, 0), Vec3(0, -1, 0), 5))
      if (hit.rigidbody != own && !hit.collider->isTrigger) {
        segment = hit.transform;
        break;
      }
    ASSERT_NE(segment, nullptr) << what << ": nothing under the car";
    const eng::Transform* colliders = segment->parent();
    ASSERT_TRUE(colliders && colliders->parent() && colliders->parent()->parent() == &At(world().roadsUnder).transform())
        << what << ": below the car is " << segment->gameObject().name;
    EXPECT_GT(std::abs(glm::dot(car->transform().Forward(), segment->Forward())), 0.95f) << what << ": not along the road";
  }
};

TEST_P(WorldBoundsTest, EveryEdgeStopsTheVehicle) {
  auto& controller = *car->GetComponent<eng::VehicleController>();
  controller.inputMode = eng::VehicleInputMode::Script;
  controller.canControl = true;  // a task hands over control only once it starts; the edges do not care
  for (const auto& e : kEdges) {
    const Vec3 out(e[0], 0, e[1]);
    // Inside the edge, on the ground, heading straight out.
    const Vec3 start = world().centre + out * (world().half - world().startIn) + Vec3(e[1], 0, e[0]) * 20.0f;
    Put(Vec3(start.x, Ground(start.x, start.z) + 0.5f, start.z), glm::degrees(std::atan2(out.x, out.z)));
    float farthest = -1e9f;
    for (int i = 0; i < 12 * 60; ++i) {
      controller.Drive(0, 1, 0);
      Frame();
      farthest = std::max(farthest, glm::dot(car->transform().GetPosition() - world().centre, out));
    }
    // It drove on towards the edge, and stopped short of it.
    std::printf("[figure] %s edge %+.0f,%+.0f: stopped %.1f m inside\n", world().name, out.x, out.z, world().half - farthest);
    EXPECT_GT(farthest, world().half - 20) << world().name << " edge " << out.x << "," << out.z;
    EXPECT_LT(farthest, world().half - 0.5f) << world().name << " edge " << out.x << "," << out.z;
  }
}

TEST_P(WorldBoundsTest, AVehicleOutsideOrUnderTheGroundIsPutBackOnTheRoad) {
  for (const auto& e : kEdges) {
    const Vec3 out(e[0], 0, e[1]);
    Put(world().centre + out * (world().half + 15) + Vec3(0, 5, 0), 30);
    ExpectRecovered(std::string(world().name) + " past edge " + std::to_string(int(out.x)) + "," + std::to_string(int(out.z)));
  }
  // Fallen through the ground in the middle of the world, upside down and moving.
  Put(world().centre + Vec3(35, -20, -50), 0);
  car->transform().SetRotation(eng::QuatFromEuler(Vec3(0, 0, 180)));
  car->GetComponent<eng::Rigidbody>()->SetVelocity(Vec3(0, -15, 4));
  ExpectRecovered(std::string(world().name) + " under the ground");
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldBoundsTest, ::testing::Values(0, 1),
                         [](const auto& info) { return std::string(kWorlds[info.param].name); });

}  // namespace
