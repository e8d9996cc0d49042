// The physics module's automation requests: `contact` delivers a callback at once, `move` teleports.
#include "engine/core/Automation.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using namespace physics_scene;
using automation::json;

// Calls the handler registered for the request's "op" directly and returns its answer, so no frame
// runs in between. The name has to be a registered one, as the lookup's result is dereferenced
// unchecked.
json Request(const json& r) { return (*automation::Find(r.at("op").get<std::string>()))(r); }

// Gives the message of an automation::Error, or "" when the request succeeds. A search in "" finds
// nothing, so the checks below also fail if a bad request is accepted; other exceptions pass
// through.
std::string ErrorOf(const json& r) {
  try {
    Request(r);
  } catch (const automation::Error& e) {
    return e.what();
  }
  return "";
}

// The racer's ball (radius 0.25 at x = 0) is far from the finish box (x from 48 to 52) and
// kinematic, so it does not fall. Any line in the logs therefore comes from a request the test
// made.
class ContactRequests : public PhysicsScene {
 protected:
  void SetUp() override {
    PhysicsScene::SetUp();
    GameObject& finish = TriggerBox("Finish", {50, 0, 0}, Vec3(4.0f));
    first = &finish.AddComponent<ContactLog>();
    second = &finish.AddComponent<ContactLog>();
    GameObject& racer = Ball("Racer", {0, 0, 0});
    racer.tag = "RacerCollider";
    racer.GetComponent<Rigidbody>()->isKinematic = true;
    GameObject::Create("Marker");
  }
  ContactLog* first = nullptr;
  ContactLog* second = nullptr;
};

TEST_F(ContactRequests, DeliverEachKindAtOnceToEveryComponentOfTheObject) {
  second->SetEnabled(false);  // disabled components get contacts too
  const std::pair<const char*, const char*> kinds[] = {{"trigger_enter", "trigger_enter Racer RacerCollider"},
                                                       {"trigger_exit", "trigger_exit Racer RacerCollider"},
                                                       {"collision_enter", "collision_enter Racer RacerCollider"},
                                                       {"collision_exit", "collision_exit Racer RacerCollider"}};
  std::vector<std::string> expected;
  // The finish is a trigger, yet the collision kinds are delivered as well: the request does not
  // ask whether physics would produce that contact.
  for (auto [kind, line] : kinds) {
    const json answer = Request({{"op", "contact"}, {"path", "/Finish"}, {"other", {{"path", "/Racer"}}}, {"kind", kind}});
    // Transform, BoxCollider and the two logs.
    EXPECT_EQ(answer["receivers"], 4) << kind;
    // The logs are never cleared, so comparing the whole list each time shows that a request adds
    // exactly one line, in order.
    expected.push_back(line);
    EXPECT_EQ(first->lines, expected);
    EXPECT_EQ(second->lines, expected);
  }
  // The other object may be named by path text or by id as well.
  const uint64_t racerId = GameObject::Find("Racer")->id();
  EXPECT_EQ(Request({{"op", "contact"}, {"path", "/Finish"}, {"other", "/Racer"}, {"kind", "trigger_enter"}})["receivers"], 4);
  EXPECT_EQ(Request({{"op", "contact"}, {"path", "/Finish"}, {"other", {{"id", racerId}}}, {"kind", "trigger_enter"}})["receivers"], 4);
}

TEST_F(ContactRequests, AHiddenObjectHasNoReceiversAndBadRequestsSayWhy) {
  GameObject::Find("Finish")->SetActive(false);
  // Still a valid request: it answers with a count of 0 instead of an error.
  EXPECT_EQ(Request({{"op", "contact"}, {"path", "/Finish"}, {"other", "/Racer"}, {"kind", "trigger_enter"}})["receivers"], 0);
  EXPECT_TRUE(first->lines.empty());

  EXPECT_EQ(ErrorOf({{"op", "contact"}, {"path", "/Racer"}, {"other", "/Marker"}, {"kind", "trigger_enter"}}),
            "object /Marker has no collider to make contact with");
  // The kind sent is "touch", so "trigger_enter" can only be in the message if it lists the
  // accepted kinds.
  EXPECT_NE(ErrorOf({{"op", "contact"}, {"path", "/Racer"}, {"other", "/Finish"}, {"kind", "touch"}}).find("trigger_enter"),
            std::string::npos);
  EXPECT_NE(ErrorOf({{"op", "contact"}, {"path", "/Racer"}, {"other", "/Nowhere"}, {"kind", "trigger_enter"}}).find("/Nowhere"),
            std::string::npos);
  EXPECT_NE(ErrorOf({{"op", "contact"}, {"path", "/Racer"}, {"kind", "trigger_enter"}}).find("other"), std::string::npos);
}

TEST_F(ContactRequests, MoveTeleportsAndTheStepThatFollowsBringsTheContact) {
  Step(2);
  Request({{"op", "move"}, {"path", "/Racer"}, {"position", {50, 0, 0}}});
  EXPECT_EQ(GameObject::Find("Racer")->transform().GetPosition(), Vec3(50, 0, 0));
  // The Transform has moved already, but contacts are found by a physics step and none has run
  // since.
  EXPECT_TRUE(first->lines.empty());
  Step();
  EXPECT_EQ(first->lines, (std::vector<std::string>{"trigger_enter Racer RacerCollider"}));
  Request({{"op", "move"}, {"path", "/Racer"}, {"position", {0, 0, 0}}});
  Step();
  EXPECT_EQ(first->Count("trigger_exit Racer"), 1);
  // Two numbers are not a position.
  EXPECT_NE(ErrorOf({{"op", "move"}, {"path", "/Racer"}, {"position", {1, 2}}}).find("three numbers"), std::string::npos);
}

}  // namespace
