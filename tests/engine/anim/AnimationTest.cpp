// Legacy clips on game time, their events and curves, and the animator's parameter-driven states.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include "tests/support/RegistryFields.h"

namespace {

using namespace eng;

// Receives animation events and notes the game time of each.
struct EventSink : Behaviour {
  std::vector<std::pair<std::string, double>> calls;
  void Show() { calls.emplace_back("Show", Time::time()); }
  void Done() { calls.emplace_back("Done", Time::time()); }
  static void reflect(Registry& r) {
    using Self = EventSink;
    r.Component<Self>("AnimTestEventSink").Base<Behaviour>() TRUCK_METHODS(Show, Done);
  }
};
TRUCK_REFLECT(EventSink);

using testsupport::NoRefs;

// Fills a component's fields from JSON, as a scene file would.
void Load(Component& c, const json& fields) {
  NoRefs refs;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    std::string error;
    // ASSERT_TRUE returns from Load alone, so after a failure the calling test goes on with just
    // the fields set so far.
    ASSERT_TRUE(c.type()->Field(it.key())->set(&c, it.value(), refs, error)) << it.key() << ": " << error;
  }
}
// Reads through the registry, so a check covers the JSON form that other tools see and not just
// the C++ accessor. The field must be registered, since the lookup result is dereferenced
// directly.
json Get(const Component& c, const std::string& field) { return c.type()->Field(field)->get(&c); }

constexpr double kDt = 0.02;  // exact in binary sums well enough for 1-second clips

struct AnimTest : ::testing::Test {
  Engine engine{EngineConfig{}};
  AnimTest() { engine.NewScene("Test"); }
  // Steps the engine by 0.02 s per frame, so Frames(25) is half a second of game time at time
  // scale 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // An inactive object with an Animation loaded from `fields`, shown afterwards by the caller.
  Animation& Animated(const json& fields, GameObject** out = nullptr) {
    GameObject& o = GameObject::Create("Dialog");
    // Inactive before the component is added, so that playAutomatically takes effect when the
    // caller activates the object, with the clips already loaded.
    o.SetActive(false);
    Animation& a = o.AddComponent<Animation>();
    Load(a, fields);
    if (out) *out = &o;
    return a;
  }
};

// In DialogAnimShow the x and y scale run from 0 to 1 in one second, so they equal the clip's
// time: 0.7 s in, the scale is 0.7. Its second event sits exactly on the clip's end.
// DialogAnimHide has a length but no curves or events.
const json kDialogClips = {
    {"clip", "DialogAnimShow"},
    {"clips",
     {{{"name", "DialogAnimShow"},
       {"length", 1.0},
       {"events", {{{"time", 0.5}, {"method", "Show"}}, {{"time", 1.0}, {"method", "Done"}}}},
       {"curves", {{{"field", "localScale"}, {"keys", {{{"time", 0}, {"value", {0, 0, 1}}}, {{"time", 1}, {"value", {1, 1, 1}}}}}}}}},
      {{"name", "DialogAnimHide"}, {"length", 0.5}}}}};

TEST_F(AnimTest, TheDefaultClipPlaysForItsLengthOfGameTime) {
  GameObject* o = nullptr;
  Animation& a = Animated(kDialogClips, &o);
  o->SetActive(true);  // playAutomatically
  EXPECT_TRUE(a.isPlaying());
  EXPECT_TRUE(a.IsPlaying("DialogAnimShow"));
  EXPECT_EQ(Get(a, "clip"), "DialogAnimShow");
  EXPECT_EQ(Get(a, "clips")[1]["name"], "DialogAnimHide");
  EXPECT_EQ(Get(a, "clips")[1]["length"], 0.5);
  EXPECT_EQ(a.defaultClip()->Duration(), 1.0f);
  Frames(25);
  EXPECT_NEAR(o->transform().localScale().x, 0.5f, 1e-4f);

  Time::SetTimeScale(0);  // frozen, not stopped
  // At time scale 1 these frames would be 4 s, far past the end of the clip.
  Frames(200);
  EXPECT_TRUE(a.isPlaying());
  EXPECT_NEAR(a.time(), 0.5f, 1e-4f);
  Time::SetTimeScale(1);
  // 0.5 s plus 24 × 0.02 s is 0.98 s, one frame short of the end. The next frame reaches 1.0 s and
  // stops the clip.
  Frames(24);
  EXPECT_TRUE(a.isPlaying());
  Frames(1);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_EQ(Get(a, "isPlaying"), false);
  EXPECT_EQ(o->transform().localScale(), Vec3(1, 1, 1));  // ends on the last key
}

TEST_F(AnimTest, EventsCallTheirMethodWhenTheirTimePasses) {
  GameObject* o = nullptr;
  Animation& a = Animated(kDialogClips, &o);
  auto& sink = o->AddComponent<EventSink>();
  o->SetActive(true);
  // Event times are compared relative to the activation, because game time need not be zero here.
  const double start = Time::time();
  // 1.2 s covers both events and the end of the clip, so a count of two also shows that the event
  // on the last instant fires and that nothing fires twice.
  Frames(60);
  ASSERT_EQ(sink.calls.size(), 2u);
  EXPECT_EQ(sink.calls[0].first, "Show");
  EXPECT_NEAR(sink.calls[0].second - start, 0.5, 1e-6);
  EXPECT_EQ(sink.calls[1].first, "Done");
  EXPECT_NEAR(sink.calls[1].second - start, 1.0, 1e-6);

  // A looping clip fires its events on every pass, even when one long frame covers several.
  a.clips[0].wrapMode = WrapMode::Loop;
  sink.calls.clear();
  a.Play("DialogAnimShow");
  // Clip time after these frames is 0.3, 0.6, 0.9, 1.2 and 1.5 s. Show fires in the second frame,
  // Done in the fourth, and Show again in the fifth, when the second pass reaches its 0.5 s mark.
  engine.Frame(0.3);
  engine.Frame(0.3);
  engine.Frame(0.3);
  engine.Frame(0.3);
  engine.Frame(0.3);  // 1.5 s: Show, Done, Show
  ASSERT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(sink.calls[2].first, "Show");
  EXPECT_TRUE(a.isPlaying());
}

TEST_F(AnimTest, AnEventWithoutAReceiverIsAnErrorLine) {
  GameObject* o = nullptr;
  Animated(kDialogClips, &o);
  o->SetActive(true);
  // Taken before the frames run, so lines logged during set-up cannot satisfy the search.
  const int64_t mark = Log::Next();
  // 0.6 s passes the Show event at 0.5 s but not Done at 1.0 s. The object has no EventSink, so
  // nothing can receive the call.
  Frames(30);
  bool found = false;
  for (const LogLine& l : Log::Since(mark)) found |= l.level == LogLevel::Error && l.text.find("Show") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(AnimTest, PlayByNameStopAndHiding) {
  GameObject* o = nullptr;
  Animation& a = Animated(kDialogClips, &o);
  // Must be cleared before activation, which would otherwise start the default clip.
  a.playAutomatically = false;
  o->SetActive(true);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(a.Play("DialogAnimShow"));
  Frames(10);
  EXPECT_TRUE(a.Play("DialogAnimShow"));  // already playing: it goes on
  EXPECT_NEAR(a.time(), 0.2f, 1e-5f);
  // A different clip replaces the one playing and starts from zero, unlike the repeated Play
  // above, which kept its 0.2 s.
  EXPECT_TRUE(a.Play("DialogAnimHide"));
  EXPECT_EQ(a.playingClip(), "DialogAnimHide");
  EXPECT_FLOAT_EQ(a.time(), 0.0f);
  // 26 × 0.02 s is 0.52 s, just past the 0.5 s length of DialogAnimHide.
  Frames(26);
  EXPECT_FALSE(a.isPlaying());

  const int64_t mark = Log::Next();
  EXPECT_FALSE(a.Play("Nope"));
  EXPECT_TRUE(Log::Contains("Animation on /Dialog has no clip named Nope", mark));

  a.Play("DialogAnimShow");
  // Deactivating the object stops its clip.
  o->SetActive(false);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_FALSE(a.Play("DialogAnimShow"));  // hidden objects do not play
}

TEST_F(AnimTest, AnInstantiatedCopyPlaysOnItsOwnObjectFromItsStart) {
  GameObject* o = nullptr;
  Animation& a = Animated(kDialogClips, &o);
  o->SetActive(true);
  Frames(25);
  // Copied while the original is 0.5 s into its clip. Ten frames later the original stands at 0.7
  // s and the copy at 0.2 s, so the copy did not take over the playing position, and its curve
  // moves its own transform.
  GameObject& copy = Instantiate(*o);
  Frames(10);
  EXPECT_NEAR(o->transform().localScale().x, 0.7f, 1e-4f);
  EXPECT_NEAR(copy.transform().localScale().x, 0.2f, 1e-4f);
  EXPECT_NEAR(a.time(), 0.7f, 1e-4f);
  EXPECT_NEAR(copy.GetComponent<Animation>()->time(), 0.2f, 1e-4f);
}

TEST_F(AnimTest, CurvesThatNameNothingAreReportedOnce) {
  GameObject* o = nullptr;
  // Three curves that fail for different reasons: a child object that does not exist, a component
  // the object lacks, and a field the Transform does not have.
  Animation& a = Animated({{"clips",
                            {{{"name", "Bad"},
                              {"length", 1},
                              {"curves",
                               {{{"path", "Missing"}, {"field", "localScale"}, {"keys", {{{"time", 0}, {"value", 1}}}}},
                                {{"component", "Camera"}, {"field", "fieldOfView"}, {"keys", {{{"time", 0}, {"value", 1}}}}},
                                {{"field", "nope"}, {"keys", {{{"time", 0}, {"value", 1}}}}}}}}}}},
                          &o);
  // Marked before activation, so reports made while the clip starts are counted as well.
  const int64_t mark = Log::Next();
  o->SetActive(true);
  Frames(10);
  // Unusable curves do not stop the clip, which runs on for its own length.
  EXPECT_TRUE(a.isPlaying());
  // Ten frames still give three lines, one per bad curve and not one per frame.
  EXPECT_EQ(Log::Since(mark).size(), 3u);
  EXPECT_TRUE(Log::Contains("Animation on /Dialog, clip Bad, curve Transform.localScale: no object Missing under /Dialog", mark));
  EXPECT_TRUE(Log::Contains("Animation on /Dialog, clip Bad, curve Transform.nope: no settable field nope", mark));
}

// Both states have a single key, so they hold a constant height: -10 for Hide and 10 for Show.
// Going to Show blends for 0.5 s, while going back takes no time.
const json kMapAnimator = {
    {"parameters", {{"showMap", false}}},
    {"defaultState", "Hide"},
    {"states",
     {{{"name", "Hide"}, {"motion", {{"curves", {{{"field", "localPosition"}, {"keys", {{{"time", 0}, {"value", {0, -10, 0}}}}}}}}}}},
      {{"name", "Show"}, {"motion", {{"curves", {{{"field", "localPosition"}, {"keys", {{{"time", 0}, {"value", {0, 10, 0}}}}}}}}}}}}},
    {"transitions",
     {{{"from", "Hide"}, {"to", "Show"}, {"parameter", "showMap"}, {"value", true}, {"duration", 0.5}},
      {{"from", "Show"}, {"to", "Hide"}, {"parameter", "showMap"}, {"value", false}, {"duration", 0.0}}}}};

TEST_F(AnimTest, AnimatorSwitchesStateAfterTheTransitionTime) {
  GameObject& o = GameObject::Create("MapMenu");
  o.SetActive(false);
  Animator& an = o.AddComponent<Animator>();
  Load(an, kMapAnimator);
  o.SetActive(true);
  EXPECT_EQ(an.currentState(), "Hide");
  // The default state's pose is already applied on activation, before a frame has run.
  EXPECT_EQ(o.transform().localPosition(), Vec3(0, -10, 0));
  EXPECT_EQ(Get(an, "parameters"), (json{{"showMap", false}}));

  Frames(5);
  EXPECT_EQ(an.currentState(), "Hide");
  an.SetBool("showMap", true);
  EXPECT_TRUE(an.GetBool("showMap"));
  EXPECT_EQ(Get(an, "parameters"), (json{{"showMap", true}}));
  // This frame starts the transition but adds nothing to the blend, which the numbers below depend
  // on.
  Frames(1);
  EXPECT_TRUE(an.IsInTransition());
  EXPECT_EQ(an.nextState(), "Show");
  Frames(12);
  // The state being left stays current until the blend is complete; nextState names the target
  // meanwhile.
  EXPECT_EQ(an.currentState(), "Hide");
  // Twelve frames are 0.24 s of the 0.5 s blend, a weight of 0.48, so y is -10 + 20 × 0.48 = -0.4.
  EXPECT_NEAR(o.transform().localPosition().y, -10 + 20 * 0.48f, 1e-3f);  // blending in
  // 12 + 13 frames make exactly 0.5 s, which completes the transition.
  Frames(13);
  EXPECT_EQ(an.currentState(), "Show");
  EXPECT_FALSE(an.IsInTransition());
  EXPECT_EQ(o.transform().localPosition(), Vec3(0, 10, 0));

  // Set through the registry, as automation does; a zero-length transition switches in one frame.
  NoRefs refs;
  std::string error;
  ASSERT_TRUE(an.type()->Field("parameters")->set(&an, json{{"showMap", false}}, refs, error)) << error;
  Frames(1);
  EXPECT_EQ(an.currentState(), "Hide");
  EXPECT_EQ(Get(an, "currentState"), "Hide");

  Time::SetTimeScale(0);
  an.SetBool("showMap", true);
  // At time scale 1 this would be 2 s, ample for the 0.5 s transition.
  Frames(100);
  EXPECT_EQ(an.currentState(), "Hide");  // game time: no progress at time scale 0
}

TEST_F(AnimTest, UndeclaredParametersAreWarningsAndChangeNothing) {
  GameObject& o = GameObject::Create("Passenger");
  o.SetActive(false);
  Animator& an = o.AddComponent<Animator>();
  // Declares isPassengerSit; the calls below first use isPassengerSat, one letter off, to stand
  // for a misspelt name.
  Load(an, {{"parameters", {{"isPassengerSit", false}}}, {"states", {{{"name", "Idle"}}}}});
  o.SetActive(true);
  const int64_t mark = Log::Next();
  an.SetBool("isPassengerSat", true);
  // Reading an undeclared parameter gives false, even right after the attempt to set it to true.
  EXPECT_FALSE(an.GetBool("isPassengerSat"));
  EXPECT_TRUE(Log::Contains("Animator on /Passenger has no parameter isPassengerSat", mark));
  EXPECT_EQ(Get(an, "parameters"), (json{{"isPassengerSit", false}}));
  an.SetBool("isPassengerSit", true);
  EXPECT_EQ(Get(an, "parameters"), (json{{"isPassengerSit", true}}));
  EXPECT_EQ(an.currentState(), "Idle");  // no default named: the first state
}

}  // namespace
