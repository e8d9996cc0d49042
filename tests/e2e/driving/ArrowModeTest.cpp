// Arrow steering in the real gameplay scene: the arrows shown on screen turn the front wheels,
// from the start and again after switching to the wheel and back, and the arrow control set
// shows nothing that does not answer a finger.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/e2e/driving/DriveSession.h"

namespace {

using namespace e2edrive;

const std::string kArrowSet = kDrive + "/Arrow";
const std::string kSwitch = "/Canvas/HUD/ControlSwitchButton";

float FrontSteer(DriveSession& game) {
  return game.Get(VehiclePath(0) + "/Wheels/WheelFL", "WheelCollider", "steerAngle").get<float>();
}

/// Holds an arrow for a third of a second and returns the front wheel's steering angle then.
float SteerWhileHeld(DriveSession& game, const std::string& arrow) {
  EXPECT_TRUE(game.Pointer(arrow, "down")) << arrow << " answers a finger";
  game.Frames(20);
  const float angle = FrontSteer(game);
  game.Pointer(arrow, "up");
  game.Frames(40);
  return angle;
}

void ExpectArrowsSteer(DriveSession& game) {
  ASSERT_FALSE(game.Get(VehiclePath(0), "VehicleController", "steeringWheelMode").get<bool>()) << "arrow steering";
  EXPECT_FALSE(game.Shown(kDrive + "/Steering"));
  ASSERT_TRUE(game.Shown(kDrive + "/LeftArrow"));
  ASSERT_TRUE(game.Shown(kDrive + "/RightArrow"));
  EXPECT_NEAR(FrontSteer(game), 0, 0.5f);
  EXPECT_LT(SteerWhileHeld(game, kDrive + "/LeftArrow"), -5) << "the left arrow turns the wheels left";
  EXPECT_GT(SteerWhileHeld(game, kDrive + "/RightArrow"), 5) << "the right arrow turns the wheels right";
  // Whatever else the arrow set shows must steer too: a picture of an arrow that does nothing
  // would only mislead.
  const json arrowSet = game.Object(kArrowSet);
  if (arrowSet["active_in_hierarchy"])
    for (const json& child : arrowSet["children"]) {
      const std::string path = kArrowSet + "/" + child.get<std::string>();
      if (game.Shown(path)) {
        EXPECT_GT(std::abs(SteerWhileHeld(game, path)), 5) << path << " is shown but does not steer";
      }
    }
}

TEST(ArrowMode, TheArrowsOnScreenSteerFromTheStartAndAfterTheWheel) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(0, 0);
  game.GameSeconds(1.5);  // the chase camera settles the steering mode 1 s in
  ExpectArrowsSteer(game);

  game.Ok({{"op", "click"}, {"path", kSwitch}});
  game.Frames(2);
  EXPECT_TRUE(game.Get(VehiclePath(0), "VehicleController", "steeringWheelMode").get<bool>());
  EXPECT_TRUE(game.Shown(kDrive + "/Steering")) << "the wheel steers now";

  game.Ok({{"op", "click"}, {"path", kSwitch}});
  game.Frames(2);
  ExpectArrowsSteer(game);
}

}  // namespace
