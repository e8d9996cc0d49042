// Input latching: what is fed between frames shows in the next frame, edges last one frame.
#include <gtest/gtest.h>

#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::Input;
using eng::KeyCode;
using eng::Vec2;
using json = nlohmann::json;

// At this step 30 frames make half a second, longer than a key axis needs to ramp from 0 to 1.
constexpr double kDt = 1.0 / 60;

// The order of the members matters: the engine takes its data directory from `tmp`, and since
// members are destroyed in reverse, the engine is gone before the directory object is.
class InputTest : public ::testing::Test {
 protected:
  testsupport::TempDir tmp;
  eng::Engine engine{eng::EngineConfig{.dataDir = tmp.path()}};
  void SetUp() override { engine.NewScene("Test"); }
  void Frame(double dt = kDt) { engine.Frame(dt); }
  // Runs a request through the handler registered under its "op", so the tests take the same
  // lookup as automation does. A missing handler throws a plain runtime_error, which an
  // EXPECT_THROW for automation::Error does not accept, so an unregistered op cannot pass for a
  // refused request.
  static json Op(const json& request) {
    const auto* handler = eng::automation::Find(request.at("op").get<std::string>());
    if (!handler) throw std::runtime_error("no handler");
    return (*handler)(request);
  }
  // Held, down and up in that order; the defaulted comparison lets one EXPECT_EQ check all three
  // together.
  struct KeyState {
    bool held, down, up;
    bool operator==(const KeyState&) const = default;
  };
  static KeyState State(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
};

TEST_F(InputTest, KeyDownAndUpEachLastExactlyOneFrame) {
  Input::FeedKey(KeyCode::W, true);
  EXPECT_EQ(State(KeyCode::W), (KeyState{false, false, false})) << "nothing changes before the next frame";
  Frame();
  EXPECT_EQ(State(KeyCode::W), (KeyState{true, true, false}));
  Frame();
  EXPECT_EQ(State(KeyCode::W), (KeyState{true, false, false}));
  Input::FeedKey(KeyCode::W, true);  // a repeat from the keyboard is not a new press
  Frame();
  EXPECT_EQ(State(KeyCode::W), (KeyState{true, false, false}));
  Input::FeedKey(KeyCode::W, false);
  Frame();
  EXPECT_EQ(State(KeyCode::W), (KeyState{false, false, true}));
  Frame();
  EXPECT_EQ(State(KeyCode::W), (KeyState{false, false, false}));
  EXPECT_FALSE(Input::GetKey(KeyCode::S)) << "other keys are untouched";
}

TEST_F(InputTest, TapIsDownInTheNextFrameAndUpInTheOneAfter) {
  // One tap request carries both edges. The release is put off by a frame, because applying both
  // at once would leave no frame in which the key reads as held.
  Op({{"op", "key"}, {"key", "F5"}, {"event", "tap"}});
  Op({{"op", "key"}, {"key", "escape"}, {"event", "tap"}});
  Frame();
  EXPECT_EQ(State(KeyCode::F5), (KeyState{true, true, false}));
  EXPECT_EQ(State(KeyCode::Escape), (KeyState{true, true, false})) << "a second tap in the same gap keeps up";
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  Frame();
  EXPECT_EQ(State(KeyCode::F5), (KeyState{false, false, true}));
  EXPECT_EQ(State(KeyCode::Escape), (KeyState{false, false, true}));
  Frame();
  EXPECT_EQ(State(KeyCode::F5), (KeyState{false, false, false}));
}

TEST_F(InputTest, KeyRequestsByNameAndTheirErrors) {
  Op({{"op", "key"}, {"key", "W"}, {"event", "down"}});
  Frame();
  EXPECT_TRUE(Input::GetKey("w")) << "names ignore case";
  Op({{"op", "key"}, {"key", "W"}, {"event", "up"}});
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  // Three separate refusals: a key name that does not exist, an event that is not known, and a
  // request without the "key" field.
  EXPECT_THROW(Op({{"op", "key"}, {"key", "Hyper"}, {"event", "tap"}}), eng::automation::Error);
  EXPECT_THROW(Op({{"op", "key"}, {"key", "W"}, {"event", "press"}}), eng::automation::Error);
  EXPECT_THROW(Op({{"op", "key"}, {"event", "tap"}}), eng::automation::Error);
  // The mark is taken after the refused requests, so the count below covers the two reads alone.
  // They go through different getters yet share one report.
  const int64_t since = eng::Log::Next();
  EXPECT_FALSE(Input::GetKey("Hyper"));
  EXPECT_FALSE(Input::GetKeyDown("Hyper"));
  EXPECT_TRUE(eng::Log::Contains("Input: no key named \"Hyper\"", since));
  EXPECT_EQ(eng::Log::Since(since).size(), 1u) << "reported once, not on every call";
}

// Names from the table must survive the trip in both directions. The shorter forms checked after
// the loop, such as "1" and "up", are only looked up from name to key, and an unknown name gives
// KeyCode::None.
TEST(KeyCodeNames, ReadBackAsTheSameKey) {
  const std::pair<const char*, KeyCode> cases[] = {
      {"Escape", KeyCode::Escape}, {"F5", KeyCode::F5},       {"W", KeyCode::W},
      {"UpArrow", KeyCode::UpArrow}, {"Space", KeyCode::Space}, {"Alpha1", KeyCode::Alpha1},
      {"LeftShift", KeyCode::LeftShift}, {"Return", KeyCode::Return}, {"F12", KeyCode::F12},
  };
  for (auto& [name, key] : cases) {
    EXPECT_EQ(eng::KeyCodeFromName(name), key) << name;
    EXPECT_STREQ(eng::KeyCodeName(key), name);
  }
  EXPECT_EQ(eng::KeyCodeFromName("1"), KeyCode::Alpha1);
  EXPECT_EQ(eng::KeyCodeFromName("up"), KeyCode::UpArrow);
  EXPECT_EQ(eng::KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

TEST_F(InputTest, KeyAxesRampTowardTheKeysAndBack) {
  Input::FeedKey(KeyCode::D, true);
  // The raw axis jumps straight to 1, while the smoothed one moves by 3 per second: 0.1 s gives
  // 0.3.
  Frame(0.1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5);
  // Three more steps would bring 0.3 to 1.2, so the clamp at 1 is really reached.
  Frame(0.1);
  Frame(0.1);
  Frame(0.1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1) << "never past 1";
  // The opposite key snaps through zero before moving the other way.
  Input::FeedKey(KeyCode::D, false);
  Input::FeedKey(KeyCode::LeftArrow, true);
  // The axis stood at 1. It restarts from 0 and moves 0.3 the other way, giving -0.3; without the
  // snap it would still read 0.7.
  Frame(0.1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5);
  Input::FeedKey(KeyCode::LeftArrow, false);
  Frame(0.05);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5) << "falls back to 0 at the same rate";
  // From -0.15 a full step of 0.3 would overshoot to 0.15, so this checks that the return stops at
  // 0.
  Frame(0.1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  Input::FeedKey(KeyCode::W, true);
  Input::FeedKey(KeyCode::S, true);
  Frame(0.1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0) << "both ways at once cancel";
}

TEST_F(InputTest, AnAxisSetByAutomationHoldsAndOverridesTheKeys) {
  Input::FeedKey(KeyCode::D, true);
  Op({{"op", "axis"}, {"name", "Horizontal"}, {"value", -0.5}});
  // Half a second with D held would have ramped the axis to 1. Still reading -0.5 shows that the
  // set value is neither ramped nor overwritten by the key.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
  // Motion normally shows on this axis for a single frame, so two frames are run before reading
  // it.
  Op({{"op", "axis"}, {"name", "Mouse X"}, {"value", 2}});
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2) << "pointer axes hold too";
  Input::ReleaseAxis("Horizontal");
  // D has been down since the start of the test. At 3 per second, 0.5 s covers 1.5, which is just
  // enough to get from -0.5 to 1.
  Frame(0.5);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1) << "released, the held key drives it again";
  EXPECT_THROW(Op({{"op", "axis"}, {"name", "Jump"}, {"value", 1}}), eng::automation::Error);
  EXPECT_THROW(Op({{"op", "axis"}, {"name", "Vertical"}, {"value", "up"}}), eng::automation::Error);
  const int64_t since = eng::Log::Next();
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(eng::Log::Since(since).size(), 1u) << "an unknown axis is reported once";
}

TEST_F(InputTest, PointerMotionFeedsMouseAxesForOneFrame) {
  // There is no earlier position to measure from, so this feed only sets the starting point for
  // the next motion.
  Input::FeedPointerMove({100, 100});
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "the first position is not a motion";
  EXPECT_TRUE(Input::mousePresent());
  // Both moves fall in one gap and add up: from (100, 100) to (150, 80) is 50 pixels right and 20
  // up. At 0.1 per pixel that reads 5 and 2, with y negated because screen y grows downward.
  Input::FeedPointerMove({120, 90});
  Input::FeedPointerMove({150, 80});
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.0f) << "up the screen is positive";
  EXPECT_EQ(Input::mousePosition(), Vec2(150, 80));
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0);
  // Scroll feeds in one gap add up as well, at 0.1 each.
  Input::FeedScroll(1);
  Input::FeedScroll(1);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(InputTest, AQuickClickIsDownInOneFrameAndUpInTheNext) {
  // Press and release arrive before any frame has run. As with a key tap, the release waits one
  // frame, otherwise the click would never be seen.
  Input::FeedPointer({10, 10}, true);
  Input::FeedPointer({10, 10}, false);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(7)) << "unknown buttons read as up";
}

TEST_F(InputTest, TheFirstTouchDrivesThePointer) {
  // The 3 is a finger id, not an index: GetTouch(0) below returns this finger because it is the
  // first in the list.
  Input::FeedTouch(3, {200, 300}, eng::TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(200, 300));

  Input::FeedTouch(4, {900, 300}, eng::TouchPhase::Began);
  // The finger goes from (200, 300) to (210, 290), hence the delta of (10, -10), and 10 pixels at
  // 0.1 each give the 1.0 on "Mouse X". The delta keeps the screen's downward y, unlike "Mouse Y".
  Input::FeedTouch(3, {210, 290}, eng::TouchPhase::Moved);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -10));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
  EXPECT_EQ(Input::mousePosition(), Vec2(210, 290)) << "the second finger does not move the pointer";
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);

  Input::FeedTouch(3, {210, 290}, eng::TouchPhase::Ended);
  // The ended finger keeps its place in the list for this frame. Finger 4 was fed nothing since
  // the last frame, so it turns Stationary.
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, eng::TouchPhase::Stationary);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Finger 4 now moves from index 1 to index 0. Indices shift as touches end, so a finger has to
  // be followed by its fingerId.
  Frame();
  ASSERT_EQ(Input::touchCount(), 1) << "an ended touch is reported for one frame";
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
  EXPECT_FALSE(Input::GetMouseButton(0)) << "a finger that was not first does not press the pointer";
}

TEST_F(InputTest, TiltIsZeroOnTheDesktopAndSettable) {
  EXPECT_EQ(Input::acceleration(), eng::Vec3(0));
  Input::SetAcceleration({0.5f, -1, 0});
  Frame();
  EXPECT_EQ(Input::acceleration(), eng::Vec3(0.5f, -1, 0));
}

// This uses plain TEST, not the fixture, so it builds no engine: the feed must be dropped and the
// reads must return idle values.
TEST(InputWithoutEngine, ReadsIdleAndIgnoresFeeds) {
  Input::FeedKey(KeyCode::W, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace

// A value of 0 and a value of null mean different things: 0 is an override that holds the axis
// still, null removes the override.
TEST(InputAutomationTest, AxisNullReleasesTheOverrideBackToTheKeys) {
  eng::Engine engine{eng::EngineConfig{}};
  engine.NewScene("Input");
  const auto* axis = eng::automation::Find("axis");
  const auto* key = eng::automation::Find("key");
  ASSERT_TRUE(axis && key);
  (*axis)({{"op", "axis"}, {"name", "Horizontal"}, {"value", 0.0}});
  (*key)({{"op", "key"}, {"key", "D"}, {"event", "down"}});
  // The held D key would have reached 1 in this half second, so reading 0 shows the override at
  // work.
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(eng::Input::GetAxis("Horizontal"), 0.0f) << "held at 0 while overridden";
  (*axis)({{"op", "axis"}, {"name", "Horizontal"}, {"value", nullptr}});
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
  EXPECT_GT(eng::Input::GetAxis("Horizontal"), 0.5f) << "the held key drives it again";
  // Accepting null must not open the way for other types: a string is still refused.
  EXPECT_THROW((*axis)({{"op", "axis"}, {"name", "Horizontal"}, {"value", "x"}}), eng::automation::Error);
}
