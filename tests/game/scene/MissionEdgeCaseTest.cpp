// The mission rules as the real scene's targets play them, each contact delivered with the
// automation `contact` request: the car's body collider takes a target, anything else does not;
// the counters count their handler's children; the clock only starts at the first target; the
// last checkpoint restarts it, the last object does not; and the counters read N / N when the
// complete panel comes up.
#include <string>
#include <vector>

#include "engine/core/Automation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/CheckPointController.h"
#include "game/play/ObjectController.h"
#include "game/play/ObjectsHander.h"
#include "game/play/PhotoController.h"
#include "game/play/PhotosHander.h"
#include "game/play/Timer.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;

namespace {

const std::string kBody = "/Vehicles/PlainTruck/Body";  // vehicle 0's "Car Collider"
const std::string kTimer = "/Canvas/HUD/TimerHUD";
const std::string kComplete = "/Canvas/GameCompletePanel";
const char* const kCounters[] = {"/Canvas/HUD/CheckpointCounter", "/Canvas/HUD/ObjectCounter", "/Canvas/HUD/PhotoCounter"};

/// A trigger entry of `other`'s collider into `target`, as the physics step delivers it; the number of receivers.
int Contact(const std::string& target, const std::string& other) {
  const auto* op = eng::automation::Find("contact");
  if (!op) throw std::runtime_error("no contact request");
  return (*op)({{"op", "contact"}, {"path", target}, {"other", other}, {"kind", "trigger_enter"}}).at("receivers").get<int>();
}

struct Step {
  std::string path;
  char kind;  // 'C', 'O' or 'P'
};

class Missions : public GamePlayScene {
 protected:
  static Timer& Clock() { return *At(kTimer).GetComponent<Timer>(); }

  /// The task's targets in hand-over order: the one shown at start, then each one's successor.
  static bool IsTarget(const eng::GameObject& o) {
    return o.GetComponent<CheckPointController>() || o.GetComponent<ObjectController>() || o.GetComponent<PhotoController>();
  }
  static std::vector<Step> Chain(int task) {
    std::vector<Step> chain;
    eng::GameObject* t = nullptr;
    for (eng::Transform* h : At("/Tasks/Task" + std::to_string(task)).transform().children())
      for (eng::Transform* c : h->children())
        if (c->gameObject().activeInHierarchy() && IsTarget(c->gameObject())) t = &c->gameObject();
    while (t) {
      eng::GameObject* next = nullptr;
      if (auto* c = t->GetComponent<CheckPointController>()) {
        chain.push_back({t->Path(), 'C'});
        next = c->NextCheckPoint.get();
      } else if (auto* o = t->GetComponent<ObjectController>()) {
        chain.push_back({t->Path(), 'O'});
        next = o->NextObject.get();
      } else if (auto* p = t->GetComponent<PhotoController>()) {
        chain.push_back({t->Path(), 'P'});
        next = p->NextPhoto.get();
      }
      t = next;
    }
    return chain;
  }
  /// Frames until `done` holds, at most `maxFrames`.
  template <class F>
  bool FramesUntil(F done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  /// What a HUD counter reads ("taken / total").
  static std::string Count(const std::string& counter) { return Label(counter + "/CountText"); }
};

// ---- the car's collider, and only it ----

struct NotTheCar {
  int task;
  const char* target;
};

void PrintTo(const NotTheCar& c, std::ostream* os) { *os << "task " << c.task << c.target; }

class OtherColliders : public Missions, public ::testing::WithParamInterface<NotTheCar> {};

TEST_P(OtherColliders, ChangeNothingWhileTheCarsBodyTakesTheTarget) {
  const NotTheCar& c = GetParam();
  Start({{"SelectedTask", c.task}, {"SelectedVehicle", 0}});
  GameSeconds(1.5);  // the object counter appears after a second
  const std::string target = std::string("/Tasks/Task") + std::to_string(c.task) + c.target;
  const std::string counter = At(target).GetComponent<CheckPointController>()  ? kCounters[0]
                              : At(target).GetComponent<ObjectController>() ? kCounters[1]
                                                                              : kCounters[2];
  const std::string before = Count(counter);
  ASSERT_EQ(before.substr(0, 4), "0 / ");
  const int64_t mark = eng::Log::Next();

  // Near misses of the one tag that counts: the vehicle's root tag, the ground's, none, other spellings.
  for (const char* tag : {"Player", "terrain", "Untagged", "car collider", "Car Collider ", "CarCollider"}) {
    eng::GameObject& probe = eng::GameObject::Create("Probe");
    probe.tag = tag;
    probe.transform().SetPosition({0, -50, 0});
    probe.AddComponent<eng::BoxCollider>();
    EXPECT_GE(Contact(target, "/Probe"), 1) << tag;
    GameSeconds(1);
    EXPECT_TRUE(Shown(target)) << tag;
    if (auto* marker = At(target).GetComponent<eng::MeshRenderer>()) {
      EXPECT_TRUE(marker->enabled()) << tag;
    }
    EXPECT_EQ(Count(counter), before) << tag;
    EXPECT_FALSE(Clock().isRunning) << tag;
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << tag;
    EXPECT_TRUE(Shown("/CameraRig")) << tag;
    eng::DestroyImmediate(&probe);
  }
  EXPECT_EQ(LogSince(mark), std::vector<std::string>{});

  Contact(target, kBody);
  // A photo point counts once its slow motion is over: 0.8 s of game time at a fifth of the speed.
  EXPECT_TRUE(FramesUntil([&] { return Count(counter).substr(0, 4) == "1 / "; }, 400)) << "the car's own body collider takes it";
}

INSTANTIATE_TEST_SUITE_P(Kinds, OtherColliders,
                         ::testing::Values(NotTheCar{0, "/Checkpoints/Checkpoint1"}, NotTheCar{1, "/Objects/Object1"},
                                           NotTheCar{2, "/Photos/PhotoPoint1"}));

// ---- counting ----

TEST_F(Missions, CountersCountTheHandlersChildrenNotTheirChains) {
  // Task 17 hands over from checkpoints to objects to photos: only the first handler's chain
  // lists its targets, yet each counter starts at 0 of its own children.
  Start({{"SelectedTask", 17}});
  GameSeconds(1.5);
  EXPECT_TRUE(At("/Tasks/Task17/Objects").GetComponent<ObjectsHander>()->Objects.empty());
  EXPECT_TRUE(At("/Tasks/Task17/Photos").GetComponent<PhotosHander>()->Photos.empty());
  EXPECT_EQ(Count(kCounters[0]), "0 / 3");
  EXPECT_EQ(Count(kCounters[1]), "0 / 3");
  EXPECT_EQ(Count(kCounters[2]), "0 / 2");

  // A child added to a handler before its first frame is counted too.
  Load({{"SelectedTask", 0}});
  eng::GameObject::Create("Extra", &At("/Tasks/Task0/Checkpoints").transform());
  Frame(3);
  EXPECT_EQ(Count(kCounters[0]), "0 / 6");
}

// ---- the clock ----

class IdleStart : public Missions, public ::testing::WithParamInterface<int> {};

TEST_P(IdleStart, NoTimeOutBeforeTheFirstTarget) {
  Start({{"SelectedTask", GetParam()}});
  GameSeconds(120);
  EXPECT_FALSE(Shown("/Canvas/TimesUpPanel"));
  EXPECT_FALSE(Clock().isRunning);
  EXPECT_EQ(Label(kTimer + "/TimerText"), "-- : --");
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

  const std::vector<Step> chain = Chain(GetParam());
  ASSERT_FALSE(chain.empty());
  Contact(chain[0].path, kBody);
  GameSeconds(0.5);
  EXPECT_TRUE(Clock().isRunning) << "the first target starts it";
  EXPECT_NE(Label(kTimer + "/TimerText"), "-- : --");
}

INSTANTIATE_TEST_SUITE_P(TimedTasks, IdleStart, ::testing::Values(0, 1, 13));

// ---- a whole chain, target by target ----

class WholeChain : public Missions, public ::testing::WithParamInterface<int> {};

TEST_P(WholeChain, TheLastTargetCompletesTheTaskWithTheRulesOfItsKind) {
  const int task = GetParam();
  Start({{"SelectedTask", task}, {"SelectedVehicle", 0}});
  GameSeconds(1.5);
  std::string body = kBody;
  if (task == 5) {
    // The farm task starts on foot, the chosen truck parked: the work vehicle got into counts instead.
    const std::string trolley = "/Tasks/Task5/Farm/Vehicles/TractorTrolley";
    At("/Tasks/Task5/Farm/Dude").transform().SetPosition(At(trolley).transform().GetPosition() + eng::Vec3(3, 0, 0));
    GameSeconds(1.1);
    ASSERT_TRUE(Tap("/Tasks/Task5/FarmCanvas/GetInButton"));
    body = trolley + "/Body";
  }
  const std::vector<Step> chain = Chain(task);
  ASSERT_GE(chain.size(), 3u);
  const int64_t mark = eng::Log::Next();
  int handOvers = 0;  // objects that show the next target and log it: all but a last one

  for (size_t i = 0; i < chain.size(); ++i) {
    const Step& s = chain[i];
    const bool last = i + 1 == chain.size();
    ASSERT_TRUE(Shown(s.path)) << s.path << " is not shown when its turn comes";
    const float leftBefore = Clock().CurrentTime;
    ASSERT_GE(Contact(s.path, body), 1);
    if (!last) {
      handOvers += s.kind == 'O';
      // A photo's slow motion lasts 0.8 s of game time, five times as long on the clock.
      ASSERT_TRUE(FramesUntil([&] { return Find(s.path) == nullptr; }, 400)) << s.path << " stays";
      ASSERT_TRUE(Shown(chain[i + 1].path)) << s.path << " does not hand over";
      EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
      continue;
    }
    // The last target.
    const float budget = s.kind == 'C' ? At(s.path).GetComponent<CheckPointController>()->NextCPTime : 0;
    ASSERT_TRUE(FramesUntil([&] { return Shown(kComplete); }, 600)) << "no complete panel";
    for (const char* counter : kCounters) {
      if (!Shown(counter)) continue;
      const std::string text = Count(counter);
      EXPECT_EQ(text.substr(0, text.find(" / ")), text.substr(text.find(" / ") + 3)) << counter << " reads " << text;
    }
    if (s.kind == 'C') {
      // Restarted 0.2 s after the contact, 1.5 s before the panel.
      EXPECT_NEAR(Clock().CurrentTime, budget - 1.3f * 60, 20.0f) << "the last checkpoint restarts the clock";
    } else if (s.kind == 'O') {
      EXPECT_LT(Clock().CurrentTime, leftBefore - 1.4f * 60) << "the last object leaves the clock running down";
    }
  }
  EXPECT_FALSE(Shown("/Canvas/TimesUpPanel"));
  EXPECT_EQ(Pref("Star" + std::to_string(task)), 3);
  int logged = 0;
  for (const std::string& line : LogSince(mark)) logged += line.rfind("NextObject ", 0) == 0;
  EXPECT_EQ(logged, handOvers);
}

INSTANTIATE_TEST_SUITE_P(Tasks, WholeChain, ::testing::Values(0, 1, 2, 5, 7, 13, 17),
                         [](const ::testing::TestParamInfo<int>& i) { return "Task" + std::to_string(i.param); });

}  // namespace
