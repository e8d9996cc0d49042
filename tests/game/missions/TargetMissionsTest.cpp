// Checkpoint, object and photo chains in small scenes built in code. The vehicle's body collider
// is tagged "Car Collider"; contacts are delivered as the physics step would deliver them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/CheckPointController.h"
#include "game/play/CheckPointHander.h"
#include "game/play/ObjectController.h"
#include "game/play/ObjectsHander.h"
#include "game/play/photoCameraHandle.h"
#include "game/play/PhotoController.h"
#include "game/play/PhotosHander.h"
#include "game/play/Timer.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

// Stands in for the level controller's object: records the reports the missions send it.
struct Reports : Behaviour {
  // The tests compare these counts with exact numbers, so a report sent twice fails just as a
  // missing one does.
  int completed = 0, photos = 0, timesUp = 0;
  std::string counterAtCompletion;
  Ref<Text> counter;
  void JeepGameCompleted() {
    ++completed;
    // Copies the label at the moment of the report, which shows whether the mission wrote its
    // counter before or after reporting. In the checkpoint test the copy reads "2 / 3" while the
    // label itself ends at "3 / 3".
    if (counter) counterAtCompletion = counter->text;
  }
  void TuKhichMeriPhoto() { ++photos; }
  void TimesUp() { ++timesUp; }
  static void reflect(Registry& r) {
    using Self = Reports;
    r.Component<Self>("MissionTestReports")
        .Base<Behaviour>()
        TRUCK_METHODS(JeepGameCompleted, TuKhichMeriPhoto, TimesUp);
  }
};
TRUCK_REFLECT(Reports);

// The scene each mission test starts from: a controller that records reports, a timer, a hidden
// counter panel, and two colliders that differ in their tag. The raw pointers refer to objects of
// the engine's current scene, so they hold only while that scene and those objects live.
struct MissionTest : ::testing::Test {
  testsupport::TempDir dir;
  // Must stay below dir: members are built in declaration order and this initializer reads
  // dir.path(). Destruction runs the other way, so the engine is gone before the directory object
  // is.
  Engine engine{EngineConfig{.dataDir = dir.path()}};
  GameObject* controller;
  Reports* reports;
  Timer* timer;
  Text* timerLabel;
  Text* counterLabel;
  GameObject* counterPanel;
  Collider* car;
  Collider* other;

  MissionTest() {
    engine.NewScene("Missions");
    controller = &GameObject::Create("GamePlayController");
    reports = &controller->AddComponent<Reports>();
    auto& timerObj = GameObject::Create("Timer");
    timerLabel = &GameObject::Create("TimerText", &timerObj.transform()).AddComponent<Text>();
    timer = &timerObj.AddComponent<Timer>();
    timer->TimerText = timerLabel;
    timer->gController = controller;
    counterPanel = &GameObject::Create("CounterPanel");
    // Hidden at first, so that a test can see a handler turn the panel on.
    counterPanel->SetActive(false);
    counterLabel = &GameObject::Create("Count", &counterPanel->transform()).AddComponent<Text>();
    reports->counter = counterLabel;
    auto& carObj = GameObject::Create("Vehicle");
    carObj.tag = "Car Collider";
    car = &carObj.AddComponent<BoxCollider>();
    auto& rock = GameObject::Create("Rock");
    // The negative case: a collider whose tag is not the vehicle's, used to show that such a
    // contact leaves a target alone.
    rock.tag = "TrafficCar";
    other = &rock.AddComponent<BoxCollider>();
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // Counts real time, not game time, and rounds to the nearest frame: 1.05 s gives 63 frames and
  // 0.25 s gives 15. At a time scale of 0.2 the same frames move game time only a fifth as far.
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

  // A handler object with `n` targets as children; the chain array lists the first `chained`.
  template <class Handler>
  GameObject& MakeHandler(const std::string& name, Handler*& h) {
    // Only the object and its handler component are made here, and the component goes back through
    // h. The caller adds the targets and fills the handler's list.
    auto& o = GameObject::Create(name);
    h = &o.AddComponent<Handler>();
    return o;
  }
  // Makes a target as a child of the handler, because the checkpoint total is taken from the
  // children. The renderer is there so that a test can see the marker vanish on contact.
  GameObject& Target(GameObject& handler, const std::string& name) {
    auto& t = GameObject::Create(name, &handler.transform());
    auto& box = t.AddComponent<BoxCollider>();
    box.isTrigger = true;
    t.AddComponent<MeshRenderer>();
    return t;
  }
};

// A chain of `n` checkpoints with budgets 600, 601, ...; the last is final.
std::vector<CheckPointController*> BuildCheckpoints(MissionTest& t, CheckPointHander*& h, int n, int chained) {
  GameObject& handler = t.MakeHandler("CheckPoints", h);
  h->CheckPointTarget = t.counterPanel;
  h->TargetText = t.counterLabel;
  std::vector<CheckPointController*> cps;
  for (int i = 0; i < n; ++i) {
    GameObject& cp = t.Target(handler, "CP" + std::to_string(i));
    auto& c = cp.AddComponent<CheckPointController>();
    // Each checkpoint gets its own budget, so the timer's value tells which one started it: 600
    // comes from CP0 and 602 from CP2.
    c.NextCPTime = 600.0f + float(i);
    c.CPH = h;
    c.gameplay = t.controller;
    c.ChTimer = t.timer;
    c.isFinal = i == n - 1;
    cps.push_back(&c);
    // Checkpoints from index chained on are left out of the list but are still children and still
    // linked, which lets a test tell the two sources of the total apart.
    if (i < chained) h->CheckPoints.push_back(Ref<GameObject>(&cp));
  }
  // Linking needs a second pass, since a successor must exist before it can be pointed at. The
  // last checkpoint keeps an empty NextCheckPoint.
  for (int i = 0; i + 1 < n; ++i) cps[i]->NextCheckPoint = &cps[i + 1]->gameObject();
  return cps;
}

}  // namespace

TEST_F(MissionTest, CheckpointChainCountsChildrenShowsOneAtATimeAndRestartsTheTimerEachTime) {
  CheckPointHander* h;
  auto cps = BuildCheckpoints(*this, h, 3, 2);  // the array is shorter than the chain: the count uses children
  Frames(1);
  EXPECT_TRUE(counterPanel->activeSelf());
  EXPECT_EQ(counterLabel->text, "0 / 3");
  EXPECT_TRUE(cps[0]->gameObject().activeSelf());
  EXPECT_FALSE(cps[1]->gameObject().activeSelf());
  EXPECT_TRUE(cps[2]->gameObject().activeSelf()) << "only the array's entries are hidden at start";
  // CP2 is not in the handler's array and so was left showing; hiding it by hand lets the rest of
  // the test run with one visible target at a time.
  cps[2]->gameObject().SetActive(false);

  Seconds(70);
  EXPECT_EQ(reports->timesUp, 0) << "no time-out before the first target";
  EXPECT_EQ(timerLabel->text, "-- : --");

  // A Ref turns false once its object is destroyed, which a raw pointer could not show. It has to
  // be taken before the contact that starts the destruction.
  Ref<GameObject> first(&cps[0]->gameObject());
  cps[0]->OnTriggerEnter(*other);
  Frames(1);
  EXPECT_TRUE(cps[0]->gameObject().GetComponent<MeshRenderer>()->enabled()) << "other tags change nothing";
  cps[0]->OnTriggerEnter(*car);
  EXPECT_FALSE(cps[0]->gameObject().GetComponent<MeshRenderer>()->enabled()) << "the marker vanishes at contact";
  // 11 frames are 0.183 s, just short of the 0.2 s delay; the two after them make 0.217 s.
  // Bracketing the delay this way catches a step that comes too early as well as one that comes
  // too late.
  Frames(11);  // 0.18 s
  EXPECT_EQ(counterLabel->text, "0 / 3");
  Frames(2);   // past 0.2 s
  EXPECT_EQ(counterLabel->text, "1 / 3");
  EXPECT_TRUE(cps[1]->gameObject().activeSelf());
  EXPECT_TRUE(timer->isRunning);
  EXPECT_EQ(timer->CurrentTime, 600.0f);
  EXPECT_TRUE(first);
  // Brings the total to 25 frames, or 0.417 s since the contact, just past the 0.4 s at which the
  // object goes.
  Frames(12);
  EXPECT_FALSE(first) << "destroyed 0.4 s after contact";

  cps[1]->OnTriggerEnter(*car);
  // 30 frames cover both the 0.2 s and the 0.4 s delay, so CP1 is gone and CP2 is showing before
  // the next contact.
  Seconds(0.5);
  cps[2]->OnTriggerEnter(*car);
  Seconds(0.25);
  EXPECT_EQ(reports->completed, 1);
  EXPECT_EQ(reports->counterAtCompletion, "2 / 3") << "the counter is written after the report";
  EXPECT_EQ(counterLabel->text, "3 / 3");
  EXPECT_NEAR(timer->CurrentTime, 602.0f, 7.0f) << "the final checkpoint restarts the timer too";
}

TEST_F(MissionTest, FinalObjectCompletesWithoutRestartingTheTimerOrShowingItsSuccessor) {
  ObjectsHander* h;
  GameObject& handler = MakeHandler("Objects", h);
  auto& timerPanel = GameObject::Create("ObjectTimerPanel");
  timerPanel.SetActive(false);
  h->ObjectTimer = &timerPanel;
  h->ObjectTarget = counterPanel;
  h->TargetText = counterLabel;
  std::vector<ObjectController*> objs;
  for (int i = 0; i < 2; ++i) {
    auto& o = Target(handler, "Obj" + std::to_string(i));
    auto& c = o.AddComponent<ObjectController>();
    c.TruckGamePlayHandler = controller;
    c.objHandler = h;
    c.ObjectTimer = timer;
    c.NextCPTime = 900;
    objs.push_back(&c);
    h->Objects.push_back(Ref<GameObject>(&o));
  }
  auto& spare = GameObject::Create("Spare");
  spare.SetActive(false);
  objs[0]->NextObject = &objs[1]->gameObject();
  // The final object is given a successor on purpose. With NextObject empty, the check that no
  // successor appears would pass whatever the code did.
  objs[1]->NextObject = &spare;
  objs[1]->isFinalObj = true;
  Frames(1);
  EXPECT_FALSE(counterPanel->activeSelf()) << "the counter starts 1 s later";
  Seconds(1.05);
  EXPECT_TRUE(timerPanel.activeSelf());
  EXPECT_EQ(counterLabel->text, "0 / 2");

  // Marks the current end of the log, so that the search below ignores lines written during
  // start-up.
  const auto before = Log::Next();
  Ref<GameObject> first(&objs[0]->gameObject());
  objs[0]->OnTriggerEnter(*car);
  EXPECT_TRUE(Log::Contains("NextObject Obj1", before));
  // No frame runs between the contact and these checks: an object sets the timer and the counter
  // within the call itself, whereas a checkpoint waits 0.2 s.
  EXPECT_EQ(timer->CurrentTime, 900.0f);
  EXPECT_EQ(counterLabel->text, "1 / 2");
  // 17 frames are 0.283 s and the next two make 0.317 s, one step on each side of the 0.3 s delay.
  Frames(17);
  EXPECT_TRUE(first);
  Frames(2);
  EXPECT_FALSE(first) << "destroyed 0.3 s after contact";

  // Gives the timer time to count down first, because a restart to 900 could not be told from a
  // timer still standing at 900.
  Seconds(1);
  const float timeBefore = timer->CurrentTime;
  objs[1]->OnTriggerEnter(*car);
  EXPECT_EQ(reports->completed, 1);
  EXPECT_EQ(counterLabel->text, "2 / 2");
  EXPECT_EQ(timer->CurrentTime, timeBefore) << "the final object does not restart the timer";
  EXPECT_FALSE(spare.activeSelf()) << "nor show its successor";
}

TEST_F(MissionTest, PhotoPointSlowsTimeCapturesOnceOnASharedCameraAndReturns) {
  PhotosHander* h;
  GameObject& handler = MakeHandler("Photos", h);
  h->PhotoTarget = counterPanel;
  h->TargetText = counterLabel;
  auto& mainCam = GameObject::Create("MainCamera");
  auto& photoCam = GameObject::Create("PhotoCamera");
  auto& flash = GameObject::Create("Flash");
  flash.SetActive(false);
  auto& pch = photoCam.AddComponent<photoCameraHandle>();
  pch.flash = &flash;
  pch.gameplay = controller;
  std::vector<PhotoController*> pts;
  for (int i = 0; i < 2; ++i) {
    auto& p = Target(handler, "Photo" + std::to_string(i));
    p.transform().SetPosition({float(i) * 50, 0, 20});
    auto& c = p.AddComponent<PhotoController>();
    // Both points use the same photo camera and handle, which is what the second half of the test
    // depends on.
    c.PCH = &pch;
    c.camera = &photoCam;
    c.MainCamera = &mainCam;
    c.PH = h;
    c.gameplay = controller;
    pts.push_back(&c);
    h->Photos.push_back(Ref<GameObject>(&p));
  }
  pts[0]->NextPhoto = &pts[1]->gameObject();
  pts[1]->isFinal = true;
  Frames(1);
  EXPECT_FALSE(photoCam.activeSelf()) << "hidden on the point's first frame";
  EXPECT_EQ(counterLabel->text, "0 / 2");

  const auto before = Log::Next();
  pts[0]->OnTriggerEnter(*car);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  EXPECT_TRUE(photoCam.activeSelf());
  EXPECT_FALSE(mainCam.activeSelf());
  EXPECT_EQ(pch.playertrans.get(), &car->transform());
  Seconds(0.9);  // 0.18 s of game time: not yet
  EXPECT_EQ(reports->photos, 0);
  // 1.2 s of real time since the contact is 0.24 s of game time at scale 0.2, past the capture at
  // 0.2 s.
  Seconds(0.3);
  EXPECT_EQ(reports->photos, 1) << "captured 0.2 s of game time (1 s of real time) after the camera showed";
  EXPECT_TRUE(flash.activeSelf());
  EXPECT_TRUE(Log::Contains("captured", before));
  Seconds(3.0);  // 4.2 s real = 0.84 s of game time after contact
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(photoCam.activeSelf());
  EXPECT_TRUE(mainCam.activeSelf());
  EXPECT_EQ(counterLabel->text, "1 / 2");
  EXPECT_TRUE(pts[1]->gameObject().activeSelf());

  pts[1]->OnTriggerEnter(*car);
  Seconds(1.2);
  EXPECT_EQ(reports->photos, 1) << "a shared photo camera captures only the first time it is shown";
  // The wait again runs past the return to the main camera: 1.2 + 4 = 5.2 s of real time, at least
  // 1.04 s of game time. The first point was back after 0.84 s.
  Seconds(4);
  EXPECT_EQ(reports->completed, 1);
  EXPECT_EQ(counterLabel->text, "2 / 2");
}
