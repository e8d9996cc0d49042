// The car-AI driver and the navigation agent, as the chase tasks use them.
#include "engine/reflect/Registry.h"
#include "engine/vehicle/CarAIControl.h"
#include "engine/vehicle/NavMeshAgent.h"
#include "tests/engine/vehicle/VehicleScene.h"

namespace {

using namespace vehicle_scene;

TEST_F(VehicleScene, TheCarAIDrivesItsRouteInOrderThenOnToItsTargetOrRoundAgain) {
  FlatGround();
  VehicleController& car = VehicleController::BuildCar("Rival", {0, 1, 0});
  auto& ai = car.gameObject().AddComponent<CarAIControl>();
  ai.maxSpeed = 10.0f;
  // A dog-leg: straight on, then off to the left; the target lies back near the start.
  const Vec3 points[] = {{0, 0, 60}, {-60, 0, 60}};
  for (const Vec3& p : points) {
    auto& o = GameObject::Create("Point");
    o.transform().SetPosition(p);
    ai.route.push_back(&o.transform());
  }
  auto& finish = GameObject::Create("Finish");
  finish.transform().SetPosition({-60, 0, 0});
  ai.target = &finish.transform();
  auto near = [&](Vec3 p, float r) {
    Vec3 d = p - car.transform().GetPosition();
    d.y = 0;
    return glm::length(d) < r;
  };
  bool passedFirst = false;
  float slowestOnRoute = 100;
  for (int i = 0; i < 60 * 60 && !(ai.AtTarget() && car.speed() < 0.5f); ++i) {
    Frames(1);
    passedFirst = passedFirst || near(points[0], ai.routeRadius);
    if (ai.routeIndex() == 1 && car.forwardSpeed() > 3) slowestOnRoute = std::min(slowestOnRoute, car.forwardSpeed());
    ASSERT_FALSE(ai.routeIndex() < 1 && near(points[1], ai.routeRadius)) << "the points are taken in order";
  }
  EXPECT_TRUE(passedFirst);
  EXPECT_EQ(ai.routeIndex(), 2u);
  EXPECT_TRUE(near({-60, 0, 0}, ai.stopDistance)) << "stopped at the target after the route";
  EXPECT_GT(slowestOnRoute, 3.0f) << "it does not stop at a route point";

  // A looping route without a target goes round again.
  ai.target = nullptr;
  ai.loop = true;
  for (int i = 0; i < 60 * 60 && ai.routeIndex() != 1; ++i) Frames(1);
  EXPECT_EQ(ai.routeIndex(), 1u);
  EXPECT_GT(car.speed(), 1.0f);
}

TEST_F(VehicleScene, TheCarAIDrivesToItsTargetStopsThereAndFollowsItWhenItMoves) {
  FlatGround();
  VehicleController& police = VehicleController::BuildCar("Police", {0, 1, 0});
  auto& ai = police.gameObject().AddComponent<CarAIControl>();
  ai.maxSpeed = 10.0f;
  GameObject& jeep = GameObject::Create("Jeep");
  jeep.transform().SetPosition({-30, 0, 50});
  // Set by name, as the game's chase component does every frame.
  const Value target = Ref<Component>(&jeep.transform());
  ASSERT_TRUE(Registry::Get().Find("CarAIControl")->Method("SetTarget")->invoke(&ai, target, nullptr));
  EXPECT_EQ(ai.target.get(), &jeep.transform());

  auto distance = [&] {
    Vec3 d = jeep.transform().GetPosition() - police.transform().GetPosition();
    d.y = 0;
    return glm::length(d);
  };
  float fastest = 0.0f;
  for (int i = 0; i < 30 * 60 && !(ai.AtTarget() && police.speed() < 0.5f); ++i) {
    Frames(1);
    fastest = std::max(fastest, police.forwardSpeed());
  }
  EXPECT_EQ(police.inputMode, VehicleInputMode::Script);
  EXPECT_LT(distance(), ai.stopDistance);
  EXPECT_LT(fastest, ai.maxSpeed + 1.0f);
  EXPECT_GT(fastest, 0.8f * ai.maxSpeed);
  // It waits there...
  const Vec3 parked = police.transform().GetPosition();
  Seconds(3);
  EXPECT_LT(glm::length(police.transform().GetPosition() - parked), 0.3f);
  // ...until the target moves on.
  jeep.transform().SetPosition({-30, 0, 110});
  for (int i = 0; i < 30 * 60 && !(ai.AtTarget() && police.speed() < 0.5f); ++i) Frames(1);
  EXPECT_LT(distance(), ai.stopDistance);

  // Without a target, or told not to drive, it holds its brakes.
  ai.target = nullptr;
  Seconds(1);
  EXPECT_EQ(police.gasInput(), 0.0f);
  EXPECT_TRUE(police.handbrakeInput());
}

TEST_F(VehicleScene, TheAgentWalksStraightToItsDestinationAndStopsWhenTold) {
  GameObject& cop = GameObject::Create("Cop");
  auto& agent = cop.AddComponent<NavMeshAgent>();
  agent.speed = 4.0f;
  agent.acceleration = 8.0f;
  agent.stoppingDistance = 1.0f;
  EXPECT_FALSE(agent.hasPath());
  Seconds(1);
  EXPECT_EQ(cop.transform().GetPosition(), Vec3(0.0f));  // no destination: it stays

  agent.SetDestination({0, 5, 21});  // the height of the destination does not lift it
  Seconds(1);
  // 0.5 s to reach 4 m/s (1 m), then 4 m/s.
  EXPECT_NEAR(cop.transform().GetPosition().z, 1.0f + 4.0f * 0.5f, 0.15f);
  EXPECT_NEAR(glm::length(agent.velocity()), 4.0f, 1e-3f);
  Seconds(5);
  EXPECT_NEAR(cop.transform().GetPosition().z, 20.0f, 1e-3f);
  EXPECT_EQ(cop.transform().GetPosition().y, 0.0f);
  EXPECT_NEAR(agent.remainingDistance(), 1.0f, 1e-3f);
  EXPECT_EQ(agent.velocity(), Vec3(0.0f));

  // A destination off to the side: it turns toward it, 120° a second at most.
  agent.SetDestination({40, 0, 20});
  Frames(30);
  EXPECT_NEAR(cop.transform().GetEulerAngles().y, 60.0f, 1.0f);
  Seconds(1);
  EXPECT_NEAR(cop.transform().GetEulerAngles().y, 90.0f, 1e-3f);
  agent.Stop();
  const Vec3 stopped = cop.transform().GetPosition();
  Seconds(1);
  EXPECT_EQ(cop.transform().GetPosition(), stopped);
  EXPECT_TRUE(agent.isStopped);
  agent.Resume();
  Seconds(1);
  EXPECT_GT(cop.transform().GetPosition().x, stopped.x + 2.0f);
  // Stop is reachable by name, as the game's chase component calls it.
  Registry::Get().Find("NavMeshAgent")->Method("Stop")->invoke(&agent, {}, nullptr);
  EXPECT_TRUE(agent.isStopped);
}

}  // namespace
