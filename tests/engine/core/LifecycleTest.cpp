/*
 * Pins the order in which behaviour callbacks, system hooks, scheduled calls and routines run, and
 * what happens when objects are created, hidden, looked up, copied and destroyed. Tests build
 * objects with Make, attach a labelled Recorder with Rec, advance the engine with Frame and
 * compare the text events that Take hands back. Events from recorders, the system and the
 * scheduler end up in one list in the order they happen. Take also empties that list, so a Take
 * whose result is ignored drops the setup events before the part under test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include <set>
#include "tests/engine/core/Recorder.h"

using namespace eng;
using coretest::EngineTest;
using coretest::Recorder;
using Strings = std::vector<std::string>;

namespace {

// An engine system that notes its hooks, to pin where they fall in the frame.
struct HookRecorder : System {
  explicit HookRecorder(Engine&) {}
  void OnFrameStart() override { coretest::Events().push_back("sys.FrameStart"); }
  void OnFixedStep(float) override { coretest::Events().push_back("sys.FixedStep"); }
  void OnLateFrame() override { coretest::Events().push_back("sys.LateFrame"); }
  void OnRender() override { coretest::Events().push_back("sys.Render"); }
  void OnFrameEnd() override { coretest::Events().push_back("sys.FrameEnd"); }
};
TRUCK_SYSTEM(HookRecorder, 0);

// Schedules a call and a routine so the frame order shows where they run.
struct Scheduler : Behaviour {
  // Both are set up in the same Start but show up in different frames: the zero-delay call in this
  // one, the routine in the next.
  void Start() override {
    Invoke("Due", 0.0f);
    StartCoroutine(Waiter());
  }
  void Due() { coretest::Events().push_back("s.Due"); }
  Routine Waiter() {
    // Suspends the routine here, so its event cannot appear in the frame that started it.
    co_await NextFrame{};
    coretest::Events().push_back("s.Routine");
  }
  static void reflect(Registry& r) { using Self = Scheduler; r.Component<Self>("CoreTestScheduler").Base<Behaviour>() TRUCK_METHODS(Due); }
};
TRUCK_REFLECT(Scheduler);

// Takes the list by value, so a test can pass the result of Take directly and get the filtered
// copy back. The order of the remaining events is kept, which the comparisons rely on.
Strings Without(Strings v, const std::string& prefix) {
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test: "sys.Render" goes, "a.Start" stays. An empty prefix would remove everything.
  std::erase_if(v, [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  return v;
}

}  // namespace

TEST_F(EngineTest, CreationRunsAwakeThenEnableAndStartWaitsForTheFirstFrame) {
  auto& o = Make("A");
  Rec(o, "a");
  EXPECT_EQ(Take(), (Strings{"a.Awake", "a.OnEnable"}));
  Frame(0.02);
  EXPECT_EQ(Without(Take(), "sys."), (Strings{"a.Start", "a.Update", "a.LateUpdate"}))
      << "no physics-step callback before the first frame of a behaviour";
}

TEST_F(EngineTest, FrameOrderIsPinned) {
  auto& o = Make("A");
  o.AddComponent<Scheduler>();
  Rec(o, "a");
  Frame(0.02);  // first frame: starts, schedules
  Take();
  Frame(0.02);
  // A frame of 0.02 s covers exactly one physics step, so each hook shows once. The list is
  // compared unfiltered because the place of the system hooks among the behaviour callbacks is the
  // point here.
  EXPECT_EQ(Take(), (Strings{"sys.FrameStart", "a.FixedUpdate", "sys.FixedStep", "a.Update", "s.Routine", "a.LateUpdate",
                             "sys.LateFrame", "sys.Render", "sys.FrameEnd"}));
}

TEST_F(EngineTest, ScheduledCallRunsBeforeRoutinesInItsFrame) {
  auto& o = Make("A");
  o.AddComponent<Scheduler>();
  Frame(0.02);
  // Start scheduled "Due" at delay 0: due calls come after the per-frame callbacks of the same frame.
  EXPECT_EQ(Without(Take(), "sys."), (Strings{"s.Due"}));
}

TEST_F(EngineTest, BehaviourActivatedDuringAFrameStartsInTheNextOne) {
  auto& hidden = Make("H");
  hidden.SetActive(false);
  Rec(hidden, "h");
  EXPECT_TRUE(Take().empty()) << "no callbacks on a hidden object";
  Frame();
  EXPECT_TRUE(Without(Take(), "sys.").empty());
  hidden.SetActive(true);
  // Awake and OnEnable run inside SetActive itself, before any frame. Only Start waits for the
  // next frame.
  EXPECT_EQ(Take(), (Strings{"h.Awake", "h.OnEnable"}));
  Frame();
  EXPECT_EQ(Without(Take(), "sys."), (Strings{"h.Start", "h.Update", "h.LateUpdate"}));
}

TEST_F(EngineTest, HidingAParentHidesTheSubtreeAndShowingAgainEnablesWithoutAnotherStart) {
  auto& parent = Make("P");
  auto& child = Make("C", &parent.transform());
  auto& hiddenChild = Make("HC", &parent.transform());
  // Switched off by its own flag, so hiding and showing the parent later must not produce any "hc"
  // event.
  hiddenChild.SetActive(false);
  Rec(child, "c");
  Rec(hiddenChild, "hc");
  Frame(0.01);
  Take();
  parent.SetActive(false);
  EXPECT_EQ(Take(), (Strings{"c.OnDisable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  // Hiding the parent leaves the child's own flag alone. That flag is what decides whether the
  // child comes back when the parent is shown.
  EXPECT_TRUE(child.activeSelf());
  Frame(0.05);
  EXPECT_TRUE(Without(Take(), "sys.").empty()) << "no per-frame, physics or first-frame callbacks while hidden";
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Strings{"c.OnEnable"})) << "the child that was hidden on its own stays hidden";
  // With physics steps of 0.02 s, the frames so far reach 0.06 s and this one ends at 0.07 s. It
  // falls between two steps, so no FixedUpdate is expected.
  Frame(0.01);
  EXPECT_EQ(Without(Take(), "sys."), (Strings{"c.Update", "c.LateUpdate"}));
}

TEST_F(EngineTest, DisabledComponentGetsAwakeButNoEnableOrUpdates) {
  auto& o = Make("A");
  // Hidden before the component is added, because on an active object creation would run OnEnable
  // before SetEnabled(false) could take effect.
  o.SetActive(false);
  auto& r = Rec(o, "a");
  r.SetEnabled(false);
  o.SetActive(true);
  EXPECT_EQ(Take(), (Strings{"a.Awake"}));
  Frame();
  EXPECT_TRUE(Without(Take(), "sys.").empty());
  r.SetEnabled(true);
  // Enabling later runs OnEnable at once and does not repeat Awake.
  EXPECT_EQ(Take(), (Strings{"a.OnEnable"}));
}

TEST_F(EngineTest, HandlesTestFalseAfterDestroyAndDereferenceIsACheckedError) {
  auto& o = Make("A");
  auto& r = Rec(o, "a");
  Ref<GameObject> ref(o);
  Ref<Recorder> rr(r);
  // Copied while the object is alive, since o and r must not be used once the frame has ended.
  const uint64_t id = o.id();
  Destroy(&o);
  EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rr);
  EXPECT_THROW(*ref, DeadReference);
  // A new object never reuses the id.
  auto& n = Make("B");
  EXPECT_NE(n.id(), id);
  // The old id still resolves to nothing although a new object now exists, so a stale handle
  // cannot reach the newcomer.
  EXPECT_EQ(Object::Resolve(Handle::FromId(id)), nullptr);
}

TEST_F(EngineTest, DestroyTakesChildrenAndRunsCallbacks) {
  auto& p = Make("P");
  auto& c = Make("C", &p.transform());
  Rec(p, "p");
  Rec(c, "c");
  Frame();
  Take();
  // The plain reference c dangles once the parent's destruction is carried out, so the check goes
  // through a Ref.
  Ref<GameObject> child(c);
  Destroy(&p);
  Frame();
  auto ev = Without(Take(), "sys.");
  EXPECT_FALSE(child);
  // Only the presence of both callbacks is checked; the order between parent and child is left
  // open.
  EXPECT_NE(std::find(ev.begin(), ev.end(), "c.OnDestroy"), ev.end());
  EXPECT_NE(std::find(ev.begin(), ev.end(), "p.OnDestroy"), ev.end());
  EXPECT_EQ(engine.ActiveScene().rootCount(), 0);
}

TEST_F(EngineTest, OnlyWhatBecameActiveGetsADestroyCallbackAndOnlyWhatWasEnabledADisable) {
  auto& never = Make("Never");  // created hidden: no Awake, so no OnDestroy either
  never.SetActive(false);
  Rec(never, "never");
  Rec(Make("Child", &never.transform()), "child");
  auto& disabled = Make("Disabled");  // awoken but never enabled: OnDestroy without OnDisable
  disabled.SetActive(false);
  Rec(disabled, "disabled").SetEnabled(false);
  disabled.SetActive(true);
  auto& hidden = Make("Hidden");  // its OnDisable came when it was hidden, not again
  Rec(hidden, "hidden");
  // Its OnDisable is logged here and dropped by the Take below, so a second one during destruction
  // would show up as an extra event.
  hidden.SetActive(false);
  auto& live = Make("Live");
  Rec(live, "live");
  auto& other = Make("Other");  // a component removed at once from a never-shown object
  other.SetActive(false);
  auto& removed = Rec(other, "removed");
  Frame();
  Take();

  DestroyImmediate(&removed);
  // Destroying "Never" takes its child along, and neither logs anything because neither was ever
  // awake. The expected list therefore begins with "Disabled".
  for (GameObject* o : {&never, &disabled, &hidden, &live}) DestroyImmediate(o);
  EXPECT_EQ(Without(Take(), "sys."), (Strings{"disabled.OnDestroy", "hidden.OnDestroy", "live.OnDisable", "live.OnDestroy"}));
}

TEST_F(EngineTest, DelayedDestroyWaitsGameTime) {
  auto& o = Make("A");
  Ref<GameObject> ref(o);
  Destroy(&o, 0.4f);
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 35; ++i) Frame(1.0 / 60);  // 0.29 s of game time
  // Real time has already reached about 0.58 s, past the 0.4 s delay. The object being alive shows
  // that the delay counts scaled time.
  EXPECT_TRUE(ref);
  for (int i = 0; i < 15; ++i) Frame(1.0 / 60);  // 0.42 s
  EXPECT_FALSE(ref);
  Time::SetTimeScale(1);
}

TEST_F(EngineTest, ImmediateDestroyIsAtOnce) {
  auto& o = Make("A");
  Ref<GameObject> ref(o);
  DestroyImmediate(&o);
  EXPECT_FALSE(ref);
}

TEST_F(EngineTest, DestroyingAComponentLeavesTheObject) {
  auto& o = Make("A");
  auto& r = Rec(o, "a");
  Ref<Recorder> rr(r);
  Destroy(&r);
  Frame();
  EXPECT_FALSE(rr);
  // The lookup has to forget the component as well, not just the handle to it.
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o.components().size(), 1u);  // the Transform stays
}

TEST_F(EngineTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  auto& outside = Make("Outside");
  auto& tmpl = Make("T");
  auto& part = Make("Part", &tmpl.transform());
  auto& r = Rec(tmpl, "t");
  auto& pr = Rec(part, "part");
  r.other = &part;
  r.peer = &pr;
  // One reference outside the template and one inside, so the same list covers both rules: the
  // first must stay, the second must point into the copy.
  r.list = {Ref<GameObject>(&outside), Ref<GameObject>(&part)};
  r.count = 7;
  tmpl.transform().SetLocalPosition({1, 2, 3});
  Take();
  GameObject& copy = Instantiate(tmpl);
  EXPECT_EQ(copy.name, "T(Clone)");
  auto* cr = copy.GetComponent<Recorder>();
  ASSERT_NE(cr, nullptr);
  EXPECT_EQ(cr->count, 7);
  // The template has a single child, so child 0 of the copy is the copied part. The remapped
  // references are compared with it, not with the original.
  GameObject* copiedPart = &copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(cr->other.get(), copiedPart);
  EXPECT_EQ(cr->peer.get(), copiedPart->GetComponent<Recorder>());
  EXPECT_EQ(cr->list[0].get(), &outside);
  EXPECT_EQ(cr->list[1].get(), copiedPart);
  EXPECT_EQ(copy.transform().localPosition(), Vec3(1, 2, 3));
  auto ev = Take();
  EXPECT_EQ(ev, (Strings{"t.Awake", "t.OnEnable", "part.Awake", "part.OnEnable"})) << "callbacks after the whole copy exists";
}

// The tag lookup keeps its last answer: it must let go of it as soon as that object is gone,
// hidden or retagged, and find one that took the tag after a miss.
TEST_F(EngineTest, FindWithTagFollowsDestroyHideAndRetag) {
  auto& a = Make("A");
  auto& b = Make("B");
  // Asks before anyone has the tag, so that a remembered miss would make the next lookup fail.
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
  b.tag = "Player";
  EXPECT_EQ(GameObject::FindWithTag("Player"), &b) << "a miss is not kept";
  // The last answer was b. Moving the tag to a makes that answer wrong without any object being
  // destroyed or hidden.
  a.tag = "Player";
  b.tag = "Parked";
  EXPECT_EQ(GameObject::FindWithTag("Player"), &a) << "retagged";
  a.SetActive(false);
  b.tag = "Player";
  EXPECT_EQ(GameObject::FindWithTag("Player"), &b) << "hidden";
  // Both objects are now active with the tag and b was the last answer, so destroying b must make
  // the lookup move on to a.
  a.SetActive(true);
  Destroy(&b);
  Frame();
  EXPECT_EQ(GameObject::FindWithTag("Player"), &a) << "destroyed";
  a.tag = "Untagged";
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(EngineTest, FindByNameSkipsHiddenObjectsAndFindsByTagAndType) {
  auto& a = Make("Alpha");
  auto& b = Make("Beta", &a.transform());
  b.tag = "Player";
  Rec(b, "b");
  auto& hidden = Make("Hidden");
  hidden.SetActive(false);
  EXPECT_EQ(GameObject::Find("Beta"), &b);
  EXPECT_EQ(GameObject::Find("/Alpha/Beta"), &b);
  EXPECT_EQ(GameObject::Find("Alpha/Beta"), &b);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), &b);
  EXPECT_EQ(FindObjectOfType<Recorder>(), b.GetComponent<Recorder>());
  // Beta's own flag stays on; hiding its parent is enough to take it out of the searches. Passing
  // true to FindObjectOfType still finds it.
  a.SetActive(false);
  EXPECT_EQ(GameObject::Find("Beta"), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), b.GetComponent<Recorder>());
}

TEST_F(EngineTest, TimeCapsLongFramesAndFollowsTheScale) {
  Frame(2.0);
  // A frame of 2 s advances game time by a third of a second at most, while the unscaled delta
  // reports the full 2 s.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
  Time::SetTimeScale(0.5f);
  Frame(0.1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  // A negative scale is clamped to 0, so game time stops and never runs backwards. The exact
  // comparison of times below depends on that.
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const double t = Time::time();
  Frame(0.1);
  EXPECT_EQ(Time::time(), t);
  Time::SetTimeScale(1);
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
  auto& o = Make("A");
  auto& r = Rec(o, "a");
  (void)r;
  // Uses up the first frame without advancing time. A behaviour gets no physics callback before
  // its first frame, so without this the count below could come out short.
  Frame(0);
  Take();
  for (int i = 0; i < 60; ++i) Frame(1.0 / 60);
  auto ev = Take();
  // 60 frames of 1/60 s make 1 s of game time, and steps of 0.02 s fit into it 50 times.
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "a.FixedUpdate"), 50);
  Time::SetTimeScale(0);
  for (int i = 0; i < 60; ++i) Frame(1.0 / 60);
  ev = Take();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "a.FixedUpdate"), 0);
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "a.Update"), 60) << "frames still run while game time is frozen";
  Time::SetTimeScale(1);
}

TEST_F(EngineTest, RandomRangesAndSeeding) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    const int v = Random::Range(0, 10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    first.push_back(v);
    // The whole-number range excludes its upper end, while the float range may return it. These
    // draws are mixed in so that both kinds share one seeded sequence.
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 10u) << "every value of [0, 10) comes up";
  Random::InitState(42);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Random::Range(0, 10), first[i]);
    // The result is not needed, but the draw must be made: skipping it would shift the sequence
    // and the whole numbers would stop matching the first run.
    Random::Range(-1.0f, 1.0f);
  }
  // An empty range gives back its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

namespace {
// Destroys its own object at once from its creation callback, as single-instance components do.
struct SelfDestroyer : Behaviour {
  // The component is destroyed while its own callback is running, so nothing after this call may
  // touch its members.
  void Awake() override { DestroyImmediate(&gameObject()); }
  static void reflect(Registry& r) { r.Component<SelfDestroyer>("CoreTestSelfDestroyer").Base<Behaviour>(); }
};
TRUCK_REFLECT(SelfDestroyer);
}  // namespace

TEST_F(EngineTest, AComponentMayDestroyItsOwnObjectAtOnceDuringCreation) {
  auto& tmpl = Make("T");
  // Keeps SelfDestroyer from waking while the object is put together. The copy made below starts
  // hidden too, which is why it survives.
  tmpl.SetActive(false);
  tmpl.AddComponent<SelfDestroyer>();
  Rec(tmpl, "after");
  auto& child = Make("Child", &tmpl.transform());
  Rec(child, "child");
  Take();
  GameObject& copy = Instantiate(tmpl);
  Ref<GameObject> ref(copy), original(tmpl);
  // Wakes SelfDestroyer, which destroys the template inside this call. From here on tmpl and child
  // are dangling, and only the Refs may be used.
  tmpl.SetActive(true);
  EXPECT_FALSE(original);
  auto ev = Take();
  EXPECT_TRUE(std::find(ev.begin(), ev.end(), "after.Awake") == ev.end()) << "later components of a destroyed object get nothing";
  Frame();
  ASSERT_EQ(engine.ActiveScene().rootCount(), 1) << "only the hidden copy is left";
  EXPECT_EQ(engine.ActiveScene().roots()[0], ref.get());
}

namespace {
struct Tagged {  // a second base, so its part of a component sits away from the component's start
  virtual ~Tagged() = default;
  int mark = 0;
};
struct Plain : Behaviour {};
struct Marked : Behaviour, Tagged {};
// Gets both bases through Marked, so it must answer to lookups for Marked and Tagged as well as
// its own type.
struct Special : Marked {};
}  // namespace

// Lookups by C++ type answer for each component's own type, base classes and a second base
// included, on every object, however often the same types are asked about.
TEST_F(EngineTest, ComponentLookupsByTypeFindBasesAndSecondBasesOnEveryObject) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 3; ++i) {
    auto& o = Make("O" + std::to_string(i));
    o.AddComponent<Plain>();
    // Object 0 gets a Marked with 10, object 1 none, object 2 a Marked with 12 and then a Special
    // with 99. The different make-ups would expose an answer carried over from one object to
    // another.
    if (i != 1) o.AddComponent<Marked>().mark = 10 + i;
    if (i == 2) o.AddComponent<Special>().mark = 99;
    objects.push_back(&o);
  }
  // The second round repeats the same questions, so answers remembered from the first are checked
  // too.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(objects[0]->GetComponent<Tagged>()->mark, 10);
    EXPECT_EQ(objects[1]->GetComponent<Tagged>(), nullptr);
    // Both the Marked and the Special match here; the one added first wins, hence 12 and not 99.
    EXPECT_EQ(objects[2]->GetComponent<Tagged>()->mark, 12);
    EXPECT_EQ(objects[0]->GetComponent<Special>(), nullptr);
    ASSERT_NE(objects[2]->GetComponent<Special>(), nullptr);
    EXPECT_EQ(objects[2]->GetComponent<Special>()->mark, 99);
    std::vector<int> marks;
    for (Tagged* t : objects[2]->GetComponents<Tagged>()) marks.push_back(t->mark);
    EXPECT_EQ(marks, (std::vector<int>{12, 99}));
    EXPECT_EQ(objects[2]->GetComponents<Marked>().size(), 2u);
    // Only Plain counts: the Transform every object carries is not a Behaviour.
    EXPECT_EQ(objects[1]->GetComponents<Behaviour>().size(), 1u);
    EXPECT_EQ(objects[1]->GetComponent<Transform>(), &objects[1]->transform());
  }
}
