/*
 * Exercises three ways for the engine to run component code: messages sent by method name, calls
 * scheduled by method name, and coroutines that wait. Receivers append to one shared event list,
 * which the tests read back with Take to check who ran and in which order; a Take whose result is
 * ignored discards what set-up produced. Time moves only when a test runs a frame of a chosen
 * length, so due times can be counted in frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/Recorder.h"

using namespace eng;
using coretest::EngineTest;
using coretest::Recorder;
using Strings = std::vector<std::string>;

namespace {

// A second receiver type with one method of the same name, to check delivery across types.
struct Other : Behaviour {
  int pings = 0;
  // Writes to the same list as the recorders, which makes the order between the two types visible.
  void Ping() { ++pings; coretest::Events().push_back("other.Ping"); }
  static void reflect(Registry& r) { using Self = Other; r.Component<Self>("CoreTestOther").Base<Behaviour>() TRUCK_METHODS(Ping); }
};
TRUCK_REFLECT(Other);

// Counts the frames and seconds it waited, for routine tests.
struct Waiter : Behaviour {
  bool flag = false;
  std::vector<std::string> seen;
  // Runs up to each co_await and leaves a mark in seen after each wait, so the last entry tells
  // which wait has ended. The condition reads flag through this, so the component must outlive the
  // routine.
  Routine Run() {
    seen.push_back("begin");
    co_await NextFrame{};
    seen.push_back("frame " + std::to_string(Time::frameCount()));
    co_await WaitSeconds{0.5f};
    seen.push_back("seconds");
    co_await WaitUntil{[this] { return flag; }};
    seen.push_back("until");
  }
  static void reflect(Registry& r) { r.Component<Waiter>("CoreTestWaiter").Base<Behaviour>(); }
};
TRUCK_REFLECT(Waiter);

int CountOf(const Strings& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

}  // namespace

TEST_F(EngineTest, MessageReachesEveryComponentWithTheMethodInOrder) {
  auto& o = Make("A");
  Rec(o, "one");
  o.AddComponent<Other>();
  Rec(o, "two");
  Take();
  // The result is the number of receivers: two recorders and the other type, called in the order
  // they were added.
  EXPECT_EQ(o.SendMessage("Ping"), 3);
  EXPECT_EQ(Take(), (Strings{"one.Ping", "other.Ping", "two.Ping"}));
}

TEST_F(EngineTest, MessageArgumentsAndMissingReceivers) {
  auto& o = Make("A");
  auto& r = Rec(o, "a");
  auto& target = Make("Target");
  o.SendMessage("TakeFloat", Value(2.5f));
  EXPECT_EQ(r.lastFloat, 2.5f);
  o.SendMessage("TakeFloat", Value(3));  // an int widens to the float parameter
  EXPECT_EQ(r.lastFloat, 3.0f);
  o.SendMessage("TakeText", Value(std::string("hello")));
  EXPECT_EQ(r.lastText, "hello");
  o.SendMessage("TakeObject", Value(Ref<GameObject>(&target)));
  EXPECT_EQ(r.other.get(), &target);
  o.SendMessage("TakeObject", Value(Ref<Component>(&target.transform())));  // a transform stands for its object
  EXPECT_EQ(r.other.get(), &target);

  const auto before = Log::Next();
  EXPECT_EQ(o.SendMessage("NoSuchMethod"), 0);
  EXPECT_TRUE(Log::Since(before).empty()) << "no receiver is not an error";
  // The third argument demands a receiver: the result is still 0, but the lack of one is now
  // logged.
  EXPECT_EQ(o.SendMessage("NoSuchMethod", {}, true), 0);
  EXPECT_TRUE(Log::Contains("SendMessage NoSuchMethod has no receiver!", before));
  // Text does not convert to the float parameter, so the call ends in an error line in the log.
  o.SendMessage("TakeFloat", Value(std::string("x")));
  auto lines = Log::Since(before);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().level, LogLevel::Error);
}

TEST_F(EngineTest, ScheduledOnceRepeatingCancelAndPending) {
  auto& o = Make("A");
  auto& r = Rec(o, "a");
  r.Invoke("Ping", 0.5f);
  EXPECT_TRUE(r.IsInvoking("Ping"));
  // 29 frames are 0.483 s, short of the 0.5 s delay. Thirty add up to 0.5 only within rounding, so
  // the 31st makes the call due for certain.
  for (int i = 0; i < 29; ++i) Frame(1.0 / 60);
  EXPECT_EQ(r.count, 0);
  Frame(1.0 / 60);
  Frame(1.0 / 60);
  EXPECT_EQ(r.count, 1);
  EXPECT_FALSE(r.IsInvoking("Ping"));

  r.count = 0;
  r.InvokeRepeating("Ping", 0.1f, 0.1f);
  // 61 frames are 1.017 s, which covers the due times 0.1 to 1.0, ten calls; the next would be at
  // 1.1 s.
  for (int i = 0; i < 61; ++i) Frame(1.0 / 60);  // a little over 1 s
  EXPECT_EQ(r.count, 10);
  EXPECT_TRUE(r.IsInvoking("Ping"));
  r.CancelInvoke("Ping");
  EXPECT_FALSE(r.IsInvoking("Ping"));
  for (int i = 0; i < 30; ++i) Frame(1.0 / 60);
  EXPECT_EQ(r.count, 10);

  r.Invoke("Ping", 0.1f);
  r.Invoke("TakeText", 0.1f);  // needs an argument: logged when it comes due, never crashes
  // Without a name it drops every pending call of the component, so the 0.5 s that follow add
  // nothing to the count.
  r.CancelInvoke();
  EXPECT_FALSE(r.IsInvoking());
  for (int i = 0; i < 30; ++i) Frame(1.0 / 60);
  EXPECT_EQ(r.count, 10);
}

TEST_F(EngineTest, ScheduledCallsNeverRunAtTimeScaleZeroButRunWhileHidden) {
  auto& o = Make("A");
  auto& r = Rec(o, "a");
  // A delay of zero does not call at once: the call waits for a frame in which game time moves.
  r.Invoke("Ping", 0.0f);
  Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) Frame(1.0 / 60);
  EXPECT_EQ(r.count, 0);
  Time::SetTimeScale(1);
  o.SetActive(false);
  r.Invoke("Ping", 0.2f);
  // 20 frames are 0.333 s, enough for the 0.2 s call as well as the one left over from the freeze.
  for (int i = 0; i < 20; ++i) Frame(1.0 / 60);
  EXPECT_EQ(r.count, 2) << "both the frozen call and the hidden object's call ran";
}

TEST_F(EngineTest, ScheduledCallsEndWithTheirComponent) {
  auto& o = Make("A");
  auto& r = Rec(o, "a");
  r.InvokeRepeating("Ping", 0.1f, 0.1f);
  Destroy(&r);
  // Lets the destruction take effect well before the first call is due at 0.1 s. From here on r
  // must not be touched, so the test counts events instead of reading r.count.
  Frame(0.02);
  Take();
  for (int i = 0; i < 30; ++i) Frame(1.0 / 60);
  EXPECT_EQ(CountOf(Take(), "a.Ping"), 0);
}

TEST_F(EngineTest, LongFrameRunsEveryDueCallInDueOrder) {
  auto& o = Make("A");
  auto& a = Rec(o, "a");
  auto& b = Rec(o, "b");
  a.InvokeRepeating("Ping", 0.05f, 0.1f);  // due 0.05, 0.15, 0.25
  b.Invoke("Ping", 0.1f);                  // due 0.10
  b.Invoke("TakeObject", 0.2f);            // due 0.20 (null object argument)
  Take();
  // One frame spans all five due times. The repeating call must be put back in line after each
  // run, or its calls at 0.15 and 0.25 would not fall between those of b.
  Frame(0.3);
  auto ev = Take();
  // Leaves only the scheduled calls, since the same frame also records system, update and start
  // events.
  std::erase_if(ev, [](const std::string& s) { return s.rfind("sys.", 0) == 0 || s.find("Update") != std::string::npos || s == "a.Start" || s == "b.Start"; });
  EXPECT_EQ(ev, (Strings{"a.Ping", "b.Ping", "a.Ping", "b.TakeObject", "a.Ping"}));
}

TEST_F(EngineTest, RoutinesWaitFramesSecondsAndConditions) {
  auto& o = Make("A");
  auto& w = o.AddComponent<Waiter>();
  w.StartCoroutine(w.Run());
  EXPECT_EQ(w.seen, (Strings{"begin"})) << "runs at once up to its first wait";
  const auto f = Time::frameCount();
  Frame(1.0 / 60);
  ASSERT_EQ(w.seen.size(), 2u);
  EXPECT_EQ(w.seen[1], "frame " + std::to_string(f + 1));
  // The half-second wait began in the previous frame; 29 frames leave it at 0.483 s, and the two
  // after the check carry it past 0.5.
  for (int i = 0; i < 29; ++i) Frame(1.0 / 60);
  EXPECT_EQ(w.seen.size(), 2u);
  Frame(1.0 / 60);
  Frame(1.0 / 60);
  EXPECT_EQ(w.seen.back(), "seconds");
  Frame(1.0 / 60);
  EXPECT_EQ(w.seen.back(), "seconds");
  w.flag = true;
  Frame(1.0 / 60);
  EXPECT_EQ(w.seen.back(), "until");
  // A routine that has run to its end is no longer counted.
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(EngineTest, RoutinesEndWhenTheirObjectIsHiddenOrDestroyed) {
  auto& o = Make("A");
  auto& w = o.AddComponent<Waiter>();
  w.StartCoroutine(w.Run());
  o.SetActive(false);
  // Hiding ends the routine at once, without a frame in between.
  EXPECT_EQ(engine.routineCount(), 0u);
  o.SetActive(true);
  Frame(1.0 / 60);
  EXPECT_EQ(w.seen, (Strings{"begin"})) << "showing the object again does not resume it";

  auto& p = Make("B");
  auto& w2 = p.AddComponent<Waiter>();
  w2.StartCoroutine(w2.Run());
  // The component is gone immediately, so the frame that follows must not resume its routine, and
  // w2 is no longer valid.
  DestroyImmediate(&p);
  Frame(1.0 / 60);
  EXPECT_EQ(engine.routineCount(), 0u);
}
