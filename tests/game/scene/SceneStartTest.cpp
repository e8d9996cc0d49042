// The gameplay scene as authored: it loads cleanly for every task and for free drive, and every
// vehicle, wherever a task or free drive puts it, settles on its wheels on the road and drives.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;
using eng::Vec3;

namespace {

const char* const kVehicles[] = {"/Vehicles/PlainTruck", "/Vehicles/CrateTruck", "/Vehicles/FlatbedTruck",
                                 "/Vehicles/TipperTruck"};
const char* const kWheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
const char* const kRace = "/Canvas/GameDriveControlls/RaceButton";

std::vector<std::string> Problems(int64_t since) {
  std::vector<std::string> out;
  for (const eng::LogLine& l : eng::Log::Since(since))
    if (l.level != eng::LogLevel::Info) out.push_back(std::string(eng::LogLevelName(l.level)) + ": " + l.text);
  return out;
}

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

class SceneStart : public GamePlayScene {
 protected:
  /// Checks that the vehicle has come to rest where it was put, upright, all four wheels on a road.
  void ExpectSettled(const std::string& vehicle, const Vec3& placed, const std::string& where) {
    eng::GameObject& v = At(vehicle);
    const Vec3 at = v.transform().GetPosition();
    EXPECT_LT(glm::length(Flat(at - placed)), 0.05f) << where << ": slid away";
    EXPECT_NEAR(at.y, placed.y, 0.03f) << where << ": not resting at the road's height";
    EXPECT_GT(v.transform().Up().y, 0.999f) << where << ": tilted";
    EXPECT_LT(v.GetComponent<eng::VehicleController>()->speed(), 0.05f) << where << ": still moving";
    for (const char* w : kWheels) {
      const auto* wheel = At(vehicle + "/Wheels/" + w).GetComponent<eng::WheelCollider>();
      ASSERT_TRUE(wheel->isGrounded()) << where << ": " << w << " in the air";
      const eng::Collider* ground = wheel->groundCollider();
      ASSERT_NE(ground, nullptr) << where << ": " << w;
      EXPECT_NE(ground->gameObject().Path().find("/Colliders/Segment"), std::string::npos)
          << where << ": " << w << " stands on " << ground->gameObject().Path() << ", not on the road";
    }
  }
  /// One second on the race button moves the vehicle forward.
  void ExpectDrives(const std::string& vehicle, const std::string& where) {
    eng::Transform& t = At(vehicle).transform();
    const Vec3 from = t.GetPosition();
    const Vec3 ahead = t.Forward();
    auto& events = *eng::EventSystem::current();
    ASSERT_TRUE(events.Deliver(At(kRace), eng::EventTriggerType::PointerDown));
    GameSeconds(1.5);
    events.Deliver(At(kRace), eng::EventTriggerType::PointerUp);
    EXPECT_GT(glm::dot(t.GetPosition() - from, ahead), 2.0f) << where << ": the race button does not drive it";
  }
};

TEST_F(SceneStart, EveryTaskAndFreeDriveLoadsWithoutAWarningOrAnError) {
  for (int task = 0; task < 20; ++task) {
    const int64_t mark = eng::Log::Next();
    Start({{"SelectedTask", task}, {"SelectedVehicle", task % 4}, {"FreeMode", 0}});
    GameSeconds(3);
    EXPECT_TRUE(Shown("/Tasks/Task" + std::to_string(task)));
    EXPECT_EQ(Problems(mark), std::vector<std::string>{}) << "task " << task;
  }
  const int64_t mark = eng::Log::Next();
  Start({{"SelectedTask", 3}, {"SelectedVehicle", 1}, {"FreeMode", 1}});
  GameSeconds(3);
  EXPECT_TRUE(Game().isFreeMode);
  EXPECT_EQ(Problems(mark), std::vector<std::string>{}) << "free drive";
}

class VehicleAtTaskStart : public SceneStart, public ::testing::WithParamInterface<int> {};

TEST_P(VehicleAtTaskStart, EveryVehicleSettlesOnTheRoadAndDrives) {
  const int task = GetParam();
  for (int v = 0; v < 4; ++v) {
    Start({{"SelectedTask", task}, {"SelectedVehicle", v}, {"FreeMode", 0}});
    const Vec3 start = At("/StartPoints/Start" + std::to_string(task)).transform().GetPosition();
    GameSeconds(task == 3 ? 10.5 : 2);  // task 3 opens with 10 s of a staged scene, the panel hidden
    const std::string where = "task " + std::to_string(task) + ", " + kVehicles[v];
    ExpectSettled(kVehicles[v], start, where);
    // The farm task starts on foot with the chosen truck parked; its work vehicles drive in their own tests.
    if (task != 5) ExpectDrives(kVehicles[v], where);
  }
}

INSTANTIATE_TEST_SUITE_P(Tasks, VehicleAtTaskStart, ::testing::Range(0, 20),
                         [](const ::testing::TestParamInfo<int>& i) { return "Task" + std::to_string(i.param); });

TEST_F(SceneStart, EveryVehicleSettlesOnEveryFreeDriveSpawnPoint) {
  for (int v = 0; v < 4; ++v)
    for (int b = 0; b < 10; ++b) {
      // The level controller has drawn a spawn point; before the first physics step, put the
      // vehicle where another draw would have.
      Start({{"SelectedVehicle", v}, {"FreeMode", 1}});
      const eng::Transform& spawn = At("/FreePositions/Spawn" + std::to_string(b)).transform();
      At(kVehicles[v]).transform().SetPositionAndRotation(spawn.GetPosition(), spawn.GetRotation());
      GameSeconds(2);
      const std::string where = std::string(kVehicles[v]) + " at spawn " + std::to_string(b);
      ExpectSettled(kVehicles[v], spawn.GetPosition(), where);
      ExpectDrives(kVehicles[v], where);
    }
}

}  // namespace
