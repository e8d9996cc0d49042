// Driving the real game through its wire: a finger on the race button moves the vehicle and the
// chase camera follows it; the autopilot, pressing only the on-screen controls, drives down the
// road in both worlds.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/e2e/driving/DriveSession.h"

namespace {

using namespace e2edrive;
using namespace std::chrono_literals;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

eng::Quat Rotation(DriveSession& game, const std::string& path) {
  const json r = game.Object(path).at("rotation");
  return eng::QuatFromEuler({r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>()});
}
Vec3 Forward(DriveSession& game, const std::string& path) { return Rotation(game, path) * Vec3(0, 0, 1); }
Vec3 Up(DriveSession& game, const std::string& path) { return Rotation(game, path) * Vec3(0, 1, 0); }

TEST(Driving, HoldingTheRaceButtonDrivesOffAndTheChaseCameraFollows) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(0, 0);
  const std::string truck = VehiclePath(0);
  game.GameSeconds(1);
  const Vec3 start = game.Position(truck);

  ASSERT_TRUE(game.Pointer(kDrive + "/RaceButton", "down"));
  game.GameSeconds(5);
  const Vec3 at = game.Position(truck);
  EXPECT_GT(glm::length(Flat(at - start)), 20.0f) << "five seconds on the race button";
  EXPECT_GT(game.Get(truck, "VehicleController", "speed").get<float>(), 15.0f) << "a speed reading of 5 m/s or more";
  EXPECT_NEAR(at.y, start.y, 0.3f) << "still on the road";

  // The camera sits behind and above the vehicle, looks at it, and has widened with the speed.
  const Vec3 camera = game.Position("/CameraRig");
  const Vec3 heading = glm::normalize(Flat(Forward(game, truck)));
  const Vec3 toCamera = camera - at;
  EXPECT_LT(glm::dot(Flat(toCamera), heading), -6.0f) << "behind the vehicle";
  EXPECT_GT(toCamera.y, 2.0f) << "above it";
  EXPECT_GT(glm::dot(Forward(game, "/CameraRig"), glm::normalize(at - camera)), 0.95f) << "looking at it";
  EXPECT_GT(game.Get("/CameraRig", "Camera", "fieldOfView").get<float>(), 52.0f);

  // Off the race button and onto the handbrake pedal: the vehicle stops.
  ASSERT_TRUE(game.Pointer(kDrive + "/RaceButton", "up"));
  ASSERT_TRUE(game.Pointer(kDrive + "/Handbrake", "down"));
  game.GameSeconds(5);
  EXPECT_TRUE(game.Get(truck, "VehicleController", "handbrakeInput").get<bool>());
  EXPECT_LT(game.Get(truck, "VehicleController", "speed").get<float>(), 1.0f);
  game.Ok({{"op", "quit"}});
  EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
}

struct World {
  int task;
  int vehicle;
  const char* name;
};

class AutopilotDrive : public ::testing::TestWithParam<World> {};

TEST_P(AutopilotDrive, ReachesAPointOneHundredMetresDownTheRoad) {
  const World& w = GetParam();
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(w.task, w.vehicle);
  const std::string truck = VehiclePath(w.vehicle);
  const Vec3 start = game.Position(truck);

  // The task's first two targets lie 45 m and 100 m down the road from the start.
  const std::vector<Target> chain = TaskChain(game, w.task);
  ASSERT_GE(chain.size(), 2u);
  const Vec3 goal = chain[1].position;
  ASSERT_NEAR(glm::length(Flat(goal - start)), 100.0f, 8.0f);

  const eng::AutopilotResult drive = game.Drive(w.vehicle, {chain[0].position, goal}, 60);
  ASSERT_TRUE(drive.error.empty()) << drive.error;
  EXPECT_TRUE(drive.arrived) << "ended at (" << drive.position.x << ", " << drive.position.z << ") after "
                             << drive.gameSeconds << " s";
  const Vec3 end = game.Position(truck);
  EXPECT_LT(glm::length(Flat(end - goal)), 5.0f);
  EXPECT_LT(drive.gameSeconds, 30.0);
  EXPECT_GT(Up(game, truck).y, 0.95f) << "upright on its wheels";
}

INSTANTIATE_TEST_SUITE_P(Worlds, AutopilotDrive,
                         ::testing::Values(World{0, 0, "Hilly"}, World{8, 2, "Offroad"}),
                         [](const ::testing::TestParamInfo<World>& i) { return std::string(i.param.name); });

}  // namespace
