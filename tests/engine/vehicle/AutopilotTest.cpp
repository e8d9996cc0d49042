// The autopilot drives with the game's own controls only, in-process and through automation requests.
#include "engine/app/AutomationServer.h"
#include "engine/vehicle/Autopilot.h"
#include "tests/engine/vehicle/VehicleScene.h"

namespace {

using namespace vehicle_scene;

// PlanDrive is called with plain values and no scene: the car stands at the origin facing +z, with
// +x to its right, and just the target, the speed and whether the point is the last one vary.
TEST(AutopilotPlanning, SteersTowardTheTargetAndSlowsForTheLastPoint) {
  const AutopilotSettings s;
  const Quat ahead = glm::identity<Quat>();
  struct Case {
    const char* what;
    Vec3 target;
    float speed;
    bool last;
    // Only the direction is compared, so the settings can be tuned without rewriting the table.
    float steerSign, throttleSign;
  };
  // The last two cases differ in nothing but the last flag: 10 m ahead at 12 m/s, the car brakes
  // for a final point but neither brakes nor accelerates for one it will pass.
  const Case cases[] = {
      {"far ahead, at rest", {0, 0, 100}, 0.0f, true, 0, 1},
      {"to the right", {30, 0, 30}, 5.0f, false, 1, 1},
      {"to the left", {-30, 0, 30}, 5.0f, false, -1, 1},
      {"behind: full lock", {5, 0, -30}, 2.0f, false, 1, 1},
      {"the last point, close and fast", {0, 0, 10}, 12.0f, true, 0, -1},
      {"a passing point, close and fast", {0, 0, 10}, 12.0f, false, 0, 0},
  };
  for (const Case& c : cases) {
    const DriveCommand d = PlanDrive(Vec3(0.0f), ahead, c.speed, c.target, c.last, s, 30.0f);
    // Values within 0.01 for steering and 0.05 for throttle count as zero, so tiny corrections do
    // not read as a direction.
    EXPECT_EQ(d.steer > 0.01f ? 1 : d.steer < -0.01f ? -1 : 0, c.steerSign) << c.what;
    EXPECT_EQ(d.throttle > 0.05f ? 1 : d.throttle < -0.05f ? -1 : 0, c.throttleSign) << c.what;
  }
  // A target behind and slightly to the right takes the whole lock, exactly 1, rather than an
  // amount in proportion to its small sideways offset.
  EXPECT_EQ(PlanDrive(Vec3(0.0f), ahead, 5.0f, {5, 0, -30}, false, s, 30.0f).steer, 1.0f);
  // Two metres from the last point and almost at rest counts as arrived, and the throttle is then
  // exactly zero.
  const DriveCommand there = PlanDrive(Vec3(0.0f), ahead, 0.1f, {0, 0, 2}, true, s, 30.0f);
  EXPECT_TRUE(there.arrived);
  EXPECT_EQ(there.throttle, 0.0f);
}

// The input is relative to the view: x is to its right and y is ahead. The yaw is in degrees, and
// 90 looks along +x, which puts +z on the left and gives (-1, 0).
TEST(AutopilotOnFoot, WalksTowardTheGoalInTheFrameOfTheView) {
  struct Case {
    const char* what;
    float viewYaw;
    Vec3 goal;
    Vec2 input;
  };
  const Case cases[] = {
      {"ahead of a view along +z", 0, {0, 0, 10}, {0, 1}},
      {"to the right of it", 0, {10, 0, 0}, {1, 0}},
      {"the view turned to +x, goal along +x", 90, {10, 0, 0}, {0, 1}},
      {"the view turned to +x, goal along +z: to its left", 90, {0, 0, 10}, {-1, 0}},
      {"behind the view, turned round", 180, {0, 0, -10}, {0, 1}},
      {"height does not count", 0, {0, 30, 10}, {0, 1}},
      {"diagonal, at full length", 0, {5, 0, 5}, {0.7071f, 0.7071f}},
      {"standing on it", 0, {0, 0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    // The direction is flattened and brought to length 1: (5, 0, 5) is 7.071 long, so each part
    // becomes 0.7071. A goal at the walker's own position must give zero, not a division by a zero
    // length.
    const Vec2 in = WalkInput(Vec3(0.0f), c.goal, c.viewYaw);
    EXPECT_NEAR(in.x, c.input.x, 1e-3f) << c.what;
    EXPECT_NEAR(in.y, c.input.y, 1e-3f) << c.what;
  }
}

TEST_F(VehicleScene, TheAutopilotReachesAPointAHundredMetresAwayOnFlatGround) {
  FlatGround();
  Car();
  Controls();
  Frames(30);
  // 60 and 80 are the sides of a right triangle with a hypotenuse of 100, hence the hundred
  // metres.
  const Vec3 goal(60, 0, 80);
  auto& pilot = GameObject::Create("Pilot").AddComponent<Autopilot>();
  pilot.vehicle = car;
  pilot.waypoints = {goal};
  pilot.raceButton = race;
  pilot.gearButton = gear;
  int frames = 0;
  // The loop stops after 60 s of game time even if the pilot never finishes. The stricter limit of
  // 40 s is checked afterwards.
  for (; frames < 60 * 60 && !pilot.done(); ++frames) Frames(1);
  EXPECT_TRUE(pilot.done());
  EXPECT_LT(DistanceTo(goal), pilot.settings.arriveRadius);
  EXPECT_LT(car->speed(), 1.0f);
  EXPECT_LT(frames, 40 * 60) << "took " << frames / 60 << " s";
  // It braked by flipping the gear so that the race button brakes, as a player does, and let go
  // of everything at the end.
  EXPECT_GE(gear->GetComponent<GearButton>()->clicks, 1);
  // A button still held after arrival would leave the car driving on.
  EXPECT_FALSE(config->racePressed);
  EXPECT_EQ(pilot.reached(), 1);
}

TEST_F(VehicleScene, TheAutopilotFollowsWaypointsRoundACorner) {
  FlatGround();
  Car({0, 0, 0}, 90);  // facing +x
  Controls();
  Frames(30);
  auto& pilot = GameObject::Create("Pilot").AddComponent<Autopilot>();
  pilot.vehicle = car;
  // From a start facing +x, the route bends left to +z and left again to -x, so it needs steering
  // at both inner points.
  pilot.waypoints = {{40, 0, 0}, {40, 0, 40}, {0, 0, 40}};
  pilot.raceButton = race;
  pilot.gearButton = gear;
  pilot.leftButton = left;
  pilot.rightButton = right;
  for (int i = 0; i < 90 * 60 && !pilot.done(); ++i) Frames(1);
  EXPECT_TRUE(pilot.done());
  // The count includes the final point, so 3 means that no waypoint was skipped.
  EXPECT_EQ(pilot.reached(), 3);
  EXPECT_LT(DistanceTo({0, 0, 40}), pilot.settings.arriveRadius);
}

TEST_F(VehicleScene, DrivenByAutomationRequestsItClimbsOverAHillToAPointAHundredMetresAway) {
  // A 7 m hill on the straight line from the start to the goal, 18 % at its steepest.
  auto hill = [](float x, float z) {
    // The hill's centre (30, 40) is halfway to the goal. Start and goal are both 50 m from it,
    // where the height is 7 · exp(-2500 / 800), about 0.31 m, so neither lies at zero height.
    const float dx = x - 30.0f, dz = z - 40.0f;
    return 7.0f * std::exp(-(dx * dx + dz * dz) / (2.0f * 20.0f * 20.0f));
  };
  Ground(200.0f, hill);
  // atan2(60, 80) is about 36.9°, measured from +z toward +x.
  Car({0, hill(0, 0), 0}, glm::degrees(std::atan2(60.0f, 80.0f)));  // facing the goal
  Controls();
  Frames(30);
  AutomationServer server(engine);
  const Vec3 goal(60, hill(60, 80), 80);
  AutopilotRemote remote;
  remote.vehicle = "/Car";
  remote.raceButton = "/Canvas/Race";
  remote.gearButton = "/Canvas/Gear";
  remote.leftButton = "/Canvas/Left";
  remote.rightButton = "/Canvas/Right";
  float highest = 0.0f;
  // DriveByRequests sees just this function. Wrapping the server's handler lets the test sample
  // the car's height at each request without changing the driving.
  auto request = [&](const nlohmann::json& r) {
    highest = std::max(highest, car->transform().GetPosition().y);
    return server.Handle(r);
  };
  const AutopilotResult result = DriveByRequests(request, remote, {goal}, {}, 60.0);
  EXPECT_EQ(result.error, "");
  EXPECT_TRUE(result.arrived);
  EXPECT_LT(DistanceTo(goal), AutopilotSettings{}.arriveRadius);
  EXPECT_LT(result.gameSeconds, 45.0);
  EXPECT_GT(highest, 6.0f);  // it went over the top, not round it
  // The position in the result is compared with the car's real one, with half a metre of
  // tolerance.
  EXPECT_NEAR(glm::length(result.position - car->transform().GetPosition()), 0.0f, 0.5f);
  // Every control is let go at the end.
  EXPECT_FALSE(config->racePressed);
  EXPECT_FALSE(left->GetComponent<TestArrow>()->pressing);
  EXPECT_FALSE(right->GetComponent<TestArrow>()->pressing);
}

TEST_F(VehicleScene, DriveByRequestsReportsTheFirstFailedRequest) {
  FlatGround();
  Car();
  AutomationServer server(engine);
  AutopilotRemote remote;
  remote.vehicle = "/NoSuchCar";
  remote.raceButton = "/Canvas/Race";
  const AutopilotResult result =
      DriveByRequests([&](const nlohmann::json& r) { return server.Handle(r); }, remote, {{0, 0, 50}});
  EXPECT_FALSE(result.arrived);
  // The error has to contain the path that was not found, so that the caller can tell which
  // address was wrong.
  EXPECT_NE(result.error.find("/NoSuchCar"), std::string::npos) << result.error;
}

}  // namespace
