// The police, race and failure triggers in small scenes built in code. Contacts are handed to the
// components as the physics step hands them over; the object named "GamePlayController" records
// what it is told.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarAIControl.h"
#include "engine/vehicle/NavMeshAgent.h"
#include "engine/vehicle/VehicleController.h"
#include "game/play/AvoidFromTrafficScript.h"
#include "game/play/FirstLevelTruckCollision.h"
#include "game/play/GameFail.h"
#include "game/play/GroundCollider.h"
#include "game/play/LevControllerT.h"
#include "game/play/PoliceCarNavMesh.h"
#include "game/play/PoliceFollowScript.h"
#include "game/play/PoliceSuccess.h"
#include "game/play/TrafficEnablingCheck.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

// Stands in for the level controller. The game's scripts do not know this type, so they can reach
// its methods only through what reflect registers; an outcome left out of TRUCK_METHODS would not
// be heard. Calls are kept in order, so a repeated or extra report shows up as a longer list.
struct Outcomes : Behaviour {
  std::vector<std::string> heard;
  void GameOver() { heard.push_back("GameOver"); }
  void FinalGameComplete() { heard.push_back("FinalGameComplete"); }
  static void reflect(Registry& r) {
    using Self = Outcomes;
    r.Component<Self>("TriggerTestOutcomes")
        .Base<Behaviour>()
        TRUCK_METHODS(GameOver, FinalGameComplete);
  }
};
TRUCK_REFLECT(Outcomes);

struct TriggerTest : ::testing::Test {
  // The order of these members matters: the engine is built on the directory's path, so dir must
  // come first, and it is destroyed last, after the engine has let go of its files.
  testsupport::TempDir dir;
  Engine engine{EngineConfig{.dataDir = dir.path()}};
  Outcomes* outcomes;

  // The recorder has to exist before a test's scripts run, since they report to the object of this
  // name.
  TriggerTest() {
    engine.NewScene("Triggers");
    outcomes = &GameObject::Create("GamePlayController").AddComponent<Outcomes>();
  }
  // A collider on its own object with this name and tag.
  static Collider& Body(const std::string& name, const std::string& tag) {
    // Every call makes a new object, even for a name already used, so two "Truck" crossings are
    // two separate colliders.
    auto& o = GameObject::Create(name);
    o.tag = tag;
    return o.AddComponent<BoxCollider>();
  }
  // Fills in just the collider and its object; the other fields of Collision keep their defaults.
  static Collision Touch(Collider& c) { return Collision{.collider = &c, .gameObject = &c.gameObject()}; }
  void Frames(int n) {
    // A fixed step of 0.02 seconds, 50 frames to the second, keeps the timed tests independent of
    // the machine's speed.
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  // Adding 0.5 rounds to the nearest frame, so a product that lands a hair under a whole number
  // does not lose one: 0.4 seconds gives 20 frames and 1.9 gives 95.
  void Seconds(double s) { Frames(int(s * 50 + 0.5)); }
};

// ---- the finish line ----

struct FinishCase {
  std::vector<std::pair<std::string, std::string>> crossings;  // name, tag in entry order
  std::vector<std::string> expected;
};

class FinishLine : public TriggerTest, public ::testing::WithParamInterface<FinishCase> {};

// The contacts are given in order within one frame. The first that counts decides the race, yet
// each of them must still be logged, including those after the decision.
TEST_P(FinishLine, OnlyTheFirstQualifyingCrossingDecides) {
  auto& line = GameObject::Create("Finish").AddComponent<LevControllerT>();
  Frames(1);
  const int64_t mark = Log::Next();
  for (auto& [name, tag] : GetParam().crossings) line.OnTriggerEnter(Body(name, tag));
  EXPECT_EQ(outcomes->heard, GetParam().expected);
  for (auto& [name, tag] : GetParam().crossings)
    EXPECT_TRUE(Log::Contains("Finish line crossed by " + name + " tagged " + tag, mark));
}

// In order: a rival first loses, and the truck behind it changes nothing; the truck first wins,
// and neither the rival nor a second crossing adds a report; other tags, "Car Collider" among
// them, do not use up the decision; no qualifying crossing gives no outcome.
INSTANTIATE_TEST_SUITE_P(
    Races, FinishLine,
    ::testing::Values(
        FinishCase{{{"Rival", "RacerCollider"}, {"Truck", "Player"}}, {"GameOver"}},
        FinishCase{{{"Truck", "Player"}, {"Rival", "RacerCollider"}, {"Truck", "Player"}}, {"FinalGameComplete"}},
        FinishCase{{{"Cow", "Untagged"}, {"Body", "Car Collider"}, {"Truck", "Player"}}, {"FinalGameComplete"}},
        FinishCase{{{"Cow", "Untagged"}}, {}}));

// ---- the police car ----

TEST_F(TriggerTest, StraightLinePoliceWaitsHalfASecondThenClosesInAndHoldsInTheDeadBand) {
  auto& jeep = GameObject::Create("Jeep");
  // The chase target is this child and not the jeep itself. The jeep stays at the origin, so the
  // distance of 100 logged later can come only from the child.
  auto& chased = GameObject::Create("ChasePoint", &jeep.transform());
  chased.transform().SetPosition({0, 0, 100});
  auto& car = GameObject::Create("Police");
  auto& agent = car.AddComponent<NavMeshAgent>();
  auto& police = car.AddComponent<PoliceCarNavMesh>();
  police.jeep = &jeep;
  police.Agent = &agent;
  police.speed = 10;

  int64_t mark = Log::Next();
  // 20 frames, short of the half second after which the target is picked up.
  Seconds(0.4);
  EXPECT_EQ(car.transform().GetPosition(), Vec3(0)) << "no target yet";
  EXPECT_TRUE(Log::Contains("Remaining Distance is 0", mark));
  EXPECT_TRUE(agent.isStopped) << "with no target the distance counts as 0";

  mark = Log::Next();
  // Brings the time to 0.6 seconds, past the pick-up. The car has not moved, so the first distance
  // with a target is the full 100.
  Seconds(0.2);
  EXPECT_TRUE(Log::Contains("Remaining Distance is 100", mark)) << "the first frame with the target";
  // The zero distance before the target was known stopped the agent, so the test resumes it by
  // hand before measuring the speed.
  agent.Resume();
  const float z0 = car.transform().GetPosition().z;
  // 50 frames of 0.02 seconds at speed 10 make 10 units.
  Seconds(1);
  EXPECT_NEAR(car.transform().GetPosition().z - z0, 10, 1e-3) << "10 units a second, straight on";
  EXPECT_NEAR(car.transform().Forward().z, 1, 1e-3) << "faces the target";
  EXPECT_FALSE(agent.isStopped);

  struct Band {
    float gap;
    bool moves, stops;
  };
  // Between closing in and stopping lies a band where the car does neither. These gaps place its
  // upper edge between 3.9 and 4.5 and its lower edge between 3.4 and 3.6.
  for (Band b : {Band{4.5f, true, false}, Band{3.9f, false, false}, Band{3.6f, false, false}, Band{3.4f, false, true}}) {
    car.transform().SetPosition({0, 0, 100 - b.gap});
    // Resumed before each gap, so a stopped agent afterwards was stopped by this one frame and not
    // by the gap before it.
    agent.Resume();
    Frames(1);
    // A moving car covers 10 * 0.02 = 0.2 in the frame, far above the 1e-4 allowed for rounding.
    EXPECT_EQ(car.transform().GetPosition().z > 100 - b.gap + 1e-4f, b.moves) << "gap " << b.gap;
    EXPECT_EQ(agent.isStopped, b.stops) << "gap " << b.gap;
  }

  police.OnTriggerEnter(Body("Rock", "Untagged"));
  EXPECT_TRUE(outcomes->heard.empty());
  police.OnTriggerEnter(Body("Truck", "Player"));
  EXPECT_EQ(outcomes->heard, std::vector<std::string>{"GameOver"});
}

TEST_F(TriggerTest, CarAiPoliceIsPointedAtTheChaseTargetAndResetsToTheTaggedPlace) {
  auto& jeep = GameObject::Create("Jeep");
  auto& chased = GameObject::Create("ChasePoint", &jeep.transform());
  auto& reset = GameObject::Create("PoliceReset");
  reset.tag = "PoliceResetPoint";
  reset.transform().SetPosition({-30, 0, 7});
  auto& car = GameObject::Create("Police");
  auto& ai = car.AddComponent<CarAIControl>();
  // Driving is off because the test looks only at the target that the police script hands to the
  // AI.
  ai.driving = false;
  auto& follow = car.AddComponent<PoliceFollowScript>();
  follow.jeep = &jeep;
  follow.CarAiScript = &ai;
  follow.PoliceCar = &car.transform();
  car.transform().SetPosition({50, 0, 50});
  Frames(1);
  // Again the jeep's child is the target, not the jeep given to the script.
  EXPECT_EQ(ai.target.get(), &chased.transform());
  follow.ResetPos();
  EXPECT_EQ(car.transform().GetPosition(), Vec3(-30, 0, 7));

  auto& catcher = GameObject::Create("PoliceBody").AddComponent<PoliceSuccess>();
  catcher.OnCollisionEnter(Touch(Body("Wall", "Untagged")));
  EXPECT_TRUE(outcomes->heard.empty());
  // The vehicle is tagged; its colliders sit on an untagged child and ride on its rigid body.
  auto& truck = GameObject::Create("Truck");
  truck.tag = "Player";
  truck.AddComponent<Rigidbody>();
  auto& hull = GameObject::Create("Body", &truck.transform());
  hull.tag = "Car Collider";
  // Neither the collider nor the object in this contact carries the "Player" tag, so the catcher
  // has to find it on the truck that the hull belongs to.
  catcher.OnCollisionEnter(Touch(hull.AddComponent<BoxCollider>()));
  EXPECT_EQ(outcomes->heard, std::vector<std::string>{"GameOver"});
}

// ---- failure triggers ----

TEST_F(TriggerTest, GroundContactReportsOnceThreeSecondsAfterTheFirstTouch) {
  // A second recorder, so a report sent to gp can be told from one sent to the object named
  // "GamePlayController".
  auto& gp = GameObject::Create("OtherController");
  auto& report = gp.AddComponent<Outcomes>();
  auto& ground = GameObject::Create("Truck").AddComponent<GroundCollider>();
  ground.gp = &gp;
  Frames(1);
  Collider& below = Body("Below", "GroundCollider");
  ground.OnCollisionEnter(Touch(Body("Road", "terrain")));
  const int64_t mark = Log::Next();
  ground.OnCollisionEnter(Touch(below));
  EXPECT_TRUE(Log::Contains("Game Over", mark));
  Seconds(1);
  // One second into the wait. The checks at 2.9 and 3.1 seconds after the first touch show that
  // this one does not restart the timer, and the three further seconds run past 4.0, when a timer
  // of its own would have reported.
  ground.OnCollisionEnter(Touch(below));
  Seconds(1.9);
  EXPECT_TRUE(report.heard.empty());
  Seconds(0.2);
  EXPECT_EQ(report.heard, std::vector<std::string>{"GameOver"});
  Seconds(3);
  EXPECT_EQ(report.heard.size(), 1u) << "the second touch was ignored";
  EXPECT_TRUE(outcomes->heard.empty()) << "reported to gp only";
}

TEST_F(TriggerTest, TrafficContactFailsOnlyOnceArmed) {
  std::vector<AvoidFromTrafficScript*> jeeps;
  // jeeps[i] goes with the check's field Jeep(i + 1), so jeeps[3] is the one that is not handed
  // over.
  for (int i = 0; i < 5; ++i) jeeps.push_back(&GameObject::Create("Jeep" + std::to_string(i)).AddComponent<AvoidFromTrafficScript>());
  Collider& traffic = Body("Bus", "TrafficCar");
  Frames(1);
  jeeps[0]->OnCollisionEnter(Touch(traffic));
  EXPECT_TRUE(outcomes->heard.empty()) << "not armed on a task without the check";

  auto& levelObject = GameObject::Create("TrafficLevel");
  // Kept inactive while its references are filled in, so the check does not run until they are all
  // set.
  levelObject.SetActive(false);
  auto& check = levelObject.AddComponent<TrafficEnablingCheck>();
  check.Jeep1 = jeeps[0];
  check.Jeep2 = jeeps[1];
  check.Jeep3 = jeeps[2];
  check.Jeep5 = jeeps[4];  // one reference left empty, as for a vehicle destroyed at start
  // Gives the check a reference whose object is gone, besides Jeep4, which was not set. It must
  // pass over both and still arm the others. jeeps[2] dangles from here on and must not be used.
  DestroyImmediate(&jeeps[2]->gameObject());
  levelObject.SetActive(true);
  Frames(1);
  EXPECT_TRUE(jeeps[0]->IsTrafficAvoidCheck);
  EXPECT_TRUE(jeeps[1]->IsTrafficAvoidCheck);
  EXPECT_FALSE(jeeps[3]->IsTrafficAvoidCheck);
  // Being armed is not enough; the contact must also be with traffic.
  jeeps[0]->OnCollisionEnter(Touch(Body("Fence", "Untagged")));
  EXPECT_TRUE(outcomes->heard.empty());
  jeeps[0]->OnCollisionEnter(Touch(traffic));
  EXPECT_EQ(outcomes->heard, std::vector<std::string>{"GameOver"});
}

TEST_F(TriggerTest, GameFailShowsItsOwnPanelOnePointFiveSecondsAfterEachTouch) {
  auto& panel = GameObject::Create("FailPanel");
  panel.SetActive(false);
  auto& fail = GameObject::Create("Cliff").AddComponent<GameFail>();
  fail.GameFailed = &panel;
  Frames(1);
  fail.OnCollisionEnter(Touch(Body("Rock", "Untagged")));
  // Longer than the 1.5 second delay, so a rock that had started the timer would have shown the
  // panel by now.
  Seconds(2);
  EXPECT_FALSE(panel.activeSelf());
  const int64_t mark = Log::Next();
  fail.OnCollisionEnter(Touch(Body("Truck", "Player")));
  // 1.4 seconds is just short of the delay, and the 0.2 that follow bring it to 1.6, just past it.
  Seconds(1.4);
  EXPECT_FALSE(panel.activeSelf());
  Seconds(0.2);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
  EXPECT_TRUE(Log::Contains("GameOver", mark));
  EXPECT_TRUE(outcomes->heard.empty()) << "this failure does not go through the level controller";
  // The failure all but freezes time. The scale is set through static calls and not through the
  // fixture, so it is put back by hand.
  Time::SetTimeScale(1);
}

TEST_F(TriggerTest, OffRoadTriggerFailsThroughTheLevelControllerOnceAndGoes) {
  auto& controllerObject = GameObject::Create("Level");
  controllerObject.SetActive(false);  // only its outcome method is used
  auto& gp = controllerObject.AddComponent<TruckGamePlay>();
  auto& failPanel = GameObject::Create("GameOverPanel");
  failPanel.SetActive(false);
  gp.GameOverController = &failPanel;
  auto& triggerObject = GameObject::Create("OffRoad");
  auto& offRoad = triggerObject.AddComponent<FirstLevelTruckCollision>();
  offRoad.tGP = &gp;
  // A Ref turns false once its object is destroyed, which a plain C++ reference could not show.
  Ref<GameObject> handle(&triggerObject);
  Frames(1);
  offRoad.OnTriggerEnter(Body("Road", "Untagged"));
  EXPECT_FALSE(failPanel.activeSelf());
  const int64_t mark = Log::Next();
  // Destruction waits until the frame runs, so the trigger is still there for the second contact.
  // It has to remember that it has already reported.
  offRoad.OnTriggerEnter(Body("Lake", "water"));
  offRoad.OnTriggerEnter(Body("Field", "terrain"));  // the same step: must not report again
  EXPECT_TRUE(failPanel.activeSelf());
  int reports = 0;
  // Counts lines whose whole text matches; each match adds 1.
  for (auto& line : Log::Since(mark)) reports += line.text == "Game Over called";
  EXPECT_EQ(reports, 1);
  // Time goes back to normal before the last frame, in which the trigger's destruction takes
  // effect.
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_FALSE(handle) << "the trigger destroys itself";
}

}  // namespace
