// Contact callbacks as the game's components see them: who gets them, how often, with which other
// collider, and when they do not come.
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using namespace physics_scene;

class Contacts : public PhysicsScene {
 protected:
  // A ball flying along +x through a trigger volume at the origin.
  void SetUp() override {
    PhysicsScene::SetUp();
    GameObject& gate = TriggerBox("Gate", {0, 1, 0}, Vec3(2.0f));
    gate.tag = "RacerCollider";
    gateLog = &gate.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {-4, 1, 0});
    ball.tag = "Player";
    ball.GetComponent<Rigidbody>()->useGravity = false;
    ball.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    ballLog = &ball.AddComponent<ContactLog>();
    this->gate = &gate;
    this->ball = &ball;
  }
  GameObject* gate = nullptr;
  GameObject* ball = nullptr;
  ContactLog* gateLog = nullptr;
  ContactLog* ballLog = nullptr;
};

TEST_F(Contacts, ATriggerCrossingEntersOnceAndExitsOnceOnBothSidesWithTheOtherCollidersTag) {
  Step(60);  // from x = -4 at 5 m/s, the ball leaves the volume (its edge past x = 1) after 52.5 steps
  const std::vector<std::string> seenByGate = {"trigger_enter Ball Player", "trigger_exit Ball Player"};
  const std::vector<std::string> seenByBall = {"trigger_enter Gate RacerCollider", "trigger_exit Gate RacerCollider"};
  EXPECT_EQ(gateLog->lines, seenByGate);
  EXPECT_EQ(ballLog->lines, seenByBall);
}

TEST_F(Contacts, EnterComesInTheStepTheBallReachesTheVolume) {
  // The ball's edge (x + 0.25) reaches the volume (x = -1) after 2.75 m, that is 27.5 steps.
  int enteredAt = 0;
  for (int i = 1; i <= 40 && !enteredAt; ++i) {
    Step();
    if (!gateLog->lines.empty()) enteredAt = i;
  }
  EXPECT_GE(enteredAt, 27);
  EXPECT_LE(enteredAt, 30);
}

TEST_F(Contacts, NoneWhileTheTimeScaleIsZero) {
  Step(20);
  Time::SetTimeScale(0);
  Step(100);
  EXPECT_TRUE(gateLog->lines.empty());
  EXPECT_NEAR(ball->transform().GetPosition().x, -2.0f, 0.05f);
  Time::SetTimeScale(1);
  Step(20);
  EXPECT_EQ(gateLog->Count("trigger_enter"), 1);
}

TEST_F(Contacts, AHiddenObjectHasNoColliderAndGetsNone) {
  gate->SetActive(false);
  Step(40);
  EXPECT_TRUE(gateLog->lines.empty());
  EXPECT_TRUE(ballLog->lines.empty());
  EXPECT_FALSE(Physics::Raycast({0, 10, 0.8f}, {0, -1, 0}, 20.0f));
}

TEST_F(Contacts, HidingWhileInsideEndsSilentlyAndShowingAgainEntersAgain) {
  Step(35);  // inside
  ASSERT_EQ(gateLog->lines.size(), 1u);
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  gate->SetActive(false);
  Step(5);
  EXPECT_EQ(gateLog->lines.size(), 1u);
  EXPECT_EQ(ballLog->lines.size(), 1u);
  gate->SetActive(true);
  Step(2);
  EXPECT_EQ(gateLog->lines, (std::vector<std::string>{"trigger_enter Ball Player", "trigger_enter Ball Player"}));
}

TEST_F(Contacts, ADisabledComponentStillGetsThem) {
  gateLog->SetEnabled(false);
  Step(60);
  EXPECT_EQ(gateLog->lines.size(), 2u);
}

// Destroys another object the moment its own object is entered.
class DestroyOnEnter : public Component {
 public:
  GameObject* victim = nullptr;
  void OnTriggerEnter(Collider&) override {
    if (victim) DestroyImmediate(victim);
    victim = nullptr;
  }
};

// Counts its trigger entries into a number that outlives it.
class EntryCounter : public Component {
 public:
  int* count = nullptr;
  void OnTriggerEnter(Collider&) override { ++*count; }
};

TEST_F(Contacts, AReceiverDestroyedByAnEarlierCallbackIsSkipped) {
  // A second ball enters in the same step as the first. The first ball's body is older, so its
  // entry comes first in the world's order, and its own callback destroys the second ball.
  GameObject& twin = Ball("Twin", {-4, 1, 1});
  twin.GetComponent<Rigidbody>()->useGravity = false;
  twin.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  int twinEntries = 0;
  twin.AddComponent<EntryCounter>().count = &twinEntries;
  Ref<GameObject> twinRef(twin);
  ball->AddComponent<DestroyOnEnter>().victim = &twin;
  Step(35);
  EXPECT_FALSE(twinRef);
  EXPECT_EQ(twinEntries, 0);
  EXPECT_EQ(gateLog->lines, (std::vector<std::string>{"trigger_enter Ball Player"}));
}

TEST_F(Contacts, ChangingAColliderWhileInsideDoesNotEndTheContact) {
  Step(33);
  ASSERT_EQ(gateLog->lines.size(), 1u);
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  gate->GetComponent<BoxCollider>()->size = Vec3(3.0f);  // rebuilds the gate's body
  ball->GetComponent<SphereCollider>()->radius = 0.3f;   // and the ball's
  ball->GetComponent<SphereCollider>()->FieldsChanged();
  Step(5);
  EXPECT_EQ(gateLog->lines.size(), 1u);
  EXPECT_EQ(ballLog->lines.size(), 1u);
}

TEST_F(PhysicsScene, ALandingBoxCollidesOnceWithTheGroundAndSeparatesOnceWhenLifted) {
  GameObject& ground = Ground();
  auto& groundLog = ground.AddComponent<ContactLog>();
  GameObject& box = GameObject::Create("Crate");
  box.tag = "TrafficCar";
  box.transform().SetPosition({0, 2, 0});
  box.AddComponent<BoxCollider>();
  auto& body = box.AddComponent<Rigidbody>();
  auto& boxLog = box.AddComponent<ContactLog>();

  Step(100);
  EXPECT_EQ(boxLog.lines, (std::vector<std::string>{"collision_enter Ground GroundCollider"}));
  EXPECT_EQ(groundLog.lines, (std::vector<std::string>{"collision_enter Crate TrafficCar"}));
  EXPECT_NEAR(box.transform().GetPosition().y, 0.5f, 0.02f);
  // It hit the ground at about sqrt(2 g 1.5) = 5.4 m/s.
  ASSERT_EQ(boxLog.collisions.size(), 1u);
  EXPECT_NEAR(glm::length(boxLog.collisions[0].relativeVelocity), 5.4f, 0.5f);
  EXPECT_EQ(boxLog.collisions[0].gameObject, &ground);

  body.SetVelocity({0, 6, 0});
  Step(90);  // up for 0.6 s, down again
  EXPECT_EQ(boxLog.Count("collision_exit Ground"), 1);
  EXPECT_EQ(groundLog.Count("collision_exit Crate"), 1);
  EXPECT_EQ(boxLog.Count("collision_enter"), 2);  // and it came down again
}

// Balls of three sizes rain through a row of triggers onto the ground, bouncing off each other.
std::vector<std::string> RainLog() {
  testsupport::TempDir tmp;
  Engine engine(EngineConfig{.dataDir = tmp.path()});
  engine.NewScene("Rain");
  std::vector<std::string> log;
  auto note = [&](GameObject& o) {
    auto& l = o.AddComponent<ContactLog>();
    return &l;
  };
  std::vector<ContactLog*> logs;
  GameObject& ground = GameObject::Create("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>().size = {40, 1, 40};
  logs.push_back(note(ground));
  for (int i = 0; i < 4; ++i) {
    GameObject& t = GameObject::Create("Gate" + std::to_string(i));
    t.transform().SetPosition({float(i) - 1.5f, 3, 0});
    auto& box = t.AddComponent<BoxCollider>();
    box.size = {1, 0.5f, 3};
    box.isTrigger = true;
    logs.push_back(note(t));
  }
  for (int i = 0; i < 12; ++i) {
    GameObject& b = GameObject::Create("Ball" + std::to_string(i));
    b.transform().SetPosition({0.3f * float(i % 6) - 0.9f, 6.0f + 0.7f * float(i), 0.1f * float(i % 3)});
    b.AddComponent<SphereCollider>().radius = 0.2f + 0.05f * float(i % 3);
    b.AddComponent<Rigidbody>();
    logs.push_back(note(b));
  }
  for (int step = 0; step < 200; ++step) {
    engine.Frame(Time::fixedDeltaTime);
    for (ContactLog* l : logs) {
      for (const std::string& line : l->lines) log.push_back(std::to_string(step) + " " + l->gameObject().name + ": " + line);
      l->lines.clear();
    }
  }
  for (ContactLog* l : logs) log.push_back(l->gameObject().name + " at " + std::to_string(l->transform().GetPosition().x));
  return log;
}

TEST(ContactOrder, TheSameSceneGivesTheSameContactsInTheSameOrder) {
  const std::vector<std::string> first = RainLog();
  EXPECT_GT(first.size(), 60u);
  EXPECT_EQ(RainLog(), first);
}

}  // namespace
