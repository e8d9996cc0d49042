// SDL events as the window runner receives them, through SdlInputMapper into what game code reads.
#include <gtest/gtest.h>

#include "engine/app/SdlInputMapper.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::Input;
using eng::KeyCode;
using eng::Vec2;

// Builds SDL events by hand, passes them to SdlInputMapper and checks what game code then reads
// from Input. Each helper zeroes an event and fills in just the fields its kind needs. An event
// shows in Input only after the next engine frame, so the tests alternate Feed and Frame; states
// such as a key going down or a wheel turn last a single frame. The fixture's window has two
// pixels per point, so a mapper that mixed up the units would give wrong positions.
SDL_Event Key(SDL_Keycode sym, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Positions and relative motion are in window points, with y growing downward. `which` names the
// mouse; SDL_TOUCH_MOUSEID there marks an event SDL made from a touch.
SDL_Event Motion(int x, int y, int dx = 0, int dy = 0, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// Takes SDL's button numbers, where left is 1 and right is 3; Input numbers them 0 and 1.
SDL_Event Button(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Wheel(float notches, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = notches;
  // The whole-number field drops any fraction, so half a notch would be 0 here and 0.5 in
  // preciseY.
  e.wheel.y = int(notches);
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, unlike the mouse's
// points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Sticks span −32768 to 32767 and rest near 0; triggers run from 0 to 32767.
SDL_Event PadAxis(Uint8 axis, int16_t value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

SDL_Event PadButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}

class InputMapperTest : public ::testing::Test {
 protected:
  InputMapperTest() : engine(eng::EngineConfig{.dataDir = tmp.path()}) {
    engine.NewScene("Test");
    // A high-DPI window: 640 × 360 points, 1280 × 720 pixels.
    mapper.SetWindowSize(Vec2(640, 360), Vec2(1280, 720));
  }
  // Changes nothing Input reports until Frame runs, so several events fed in a row land in the
  // same frame.
  void Feed(const SDL_Event& e) { mapper.Handle(e); }
  void Frame() { engine.Frame(1.0 / 60); }

  testsupport::TempDir tmp;
  eng::Engine engine;
  eng::SdlInputMapper mapper;
};

struct KeyCase {
  SDL_Keycode sym;
  KeyCode key;
};

// Runs the press and release check once per KeyCase, each time with a new engine and mapper, so no
// key stays held from one case to the next.
class KeyMapTest : public InputMapperTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMapTest, KeyGoesDownAndUpInTheFramesAfterItsEvents) {
  const KeyCase c = GetParam();
  Feed(Key(c.sym, true));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(c.key)) << eng::KeyCodeName(c.key);
  EXPECT_TRUE(Input::GetKey(c.key));
  Feed(Key(c.sym, false));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(c.key));
  EXPECT_FALSE(Input::GetKey(c.key));
}

// Escape appears twice: the Android back key, SDLK_AC_BACK, has to act as Escape too.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMapTest,
                         ::testing::Values(KeyCase{SDLK_w, KeyCode::W}, KeyCase{SDLK_a, KeyCode::A},
                                           KeyCase{SDLK_z, KeyCode::Z}, KeyCase{SDLK_UP, KeyCode::UpArrow},
                                           KeyCase{SDLK_RIGHT, KeyCode::RightArrow},
                                           KeyCase{SDLK_SPACE, KeyCode::Space},
                                           KeyCase{SDLK_ESCAPE, KeyCode::Escape},
                                           KeyCase{SDLK_AC_BACK, KeyCode::Escape}, KeyCase{SDLK_F5, KeyCode::F5},
                                           KeyCase{SDLK_F12, KeyCode::F12}, KeyCase{SDLK_1, KeyCode::Alpha1},
                                           KeyCase{SDLK_KP_0, KeyCode::Keypad0},
                                           KeyCase{SDLK_KP_9, KeyCode::Keypad9},
                                           KeyCase{SDLK_RETURN, KeyCode::Return},
                                           KeyCase{SDLK_LSHIFT, KeyCode::LeftShift},
                                           KeyCase{SDLK_BACKQUOTE, KeyCode::BackQuote}));

TEST_F(InputMapperTest, WasdAndArrowsDriveTheSteeringAxes) {
  Feed(Key(SDLK_w, true));
  Feed(Key(SDLK_LEFT, true));
  Frame();
  EXPECT_EQ(Input::GetAxisRaw(Input::kVertical), 1.0f);
  EXPECT_EQ(Input::GetAxisRaw(Input::kHorizontal), -1.0f);
  // The release and the opposite press arrive in one frame, and the raw axis goes straight from 1
  // to −1 with no value between.
  Feed(Key(SDLK_w, false));
  Feed(Key(SDLK_s, true));
  Frame();
  EXPECT_EQ(Input::GetAxisRaw(Input::kVertical), -1.0f);
}

TEST_F(InputMapperTest, RepeatsAndKeysTheGameDoesNotKnowChangeNothing) {
  Feed(Key(SDLK_SPACE, true));
  Frame();
  // SDL sends further key-down events while a key is held and marks them as repeats; counted as
  // presses, they would fire GetKeyDown again.
  Feed(Key(SDLK_SPACE, true, /*repeat=*/true));
  Feed(Key(SDLK_PRINTSCREEN, true));
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::anyKeyDown()) << "a repeat is not a new press, and Print Screen is no game key";
}

TEST_F(InputMapperTest, MousePositionIsInScreenPixelsOfTheDrawable) {
  Feed(Motion(100, 50));
  Frame();
  // Points double to pixels, and y is counted from the top edge; counted from the bottom it would
  // be 720 − 100 = 620.
  EXPECT_EQ(Input::mousePosition(), Vec2(200, 100));
  // No motion event comes first, so the new position can only come from the button event itself.
  Feed(Button(SDL_BUTTON_LEFT, true, 320, 180));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(640, 360)) << "the press lands where the button went down";
  Feed(Button(SDL_BUTTON_RIGHT, true, 320, 180));
  Feed(Button(SDL_BUTTON_LEFT, false, 320, 180));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(InputMapperTest, MouseMotionFeedsMouseXAndY) {
  // Sets a starting position, so the next frame's axis values come from the second motion alone.
  Feed(Motion(100, 100));
  Frame();
  Feed(Motion(110, 95, 10, -5));
  Frame();
  // 10 points right and 5 up are 20 and 10 pixels; 0.1 per pixel, Mouse Y positive upward.
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kMouseX), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kMouseY), 1.0f);
  // A frame without motion brings the axis back to 0; the last movement is not held.
  Frame();
  EXPECT_EQ(Input::GetAxis(Input::kMouseX), 0.0f);
}

TEST_F(InputMapperTest, LockedCursorMovesThePointerByRelativeMotion) {
  mapper.SetRelativeMouse(true);
  Feed(Motion(320, 180));
  Frame();
  // A locked cursor stays put; only its relative motion says how far the mouse went.
  Feed(Motion(320, 180, 15, 0));
  Frame();
  // 15 points are 30 pixels, and 30 × 0.1 = 3. The position did not change, so a value taken from
  // the difference of positions would be 0.
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kMouseX), 3.0f);
}

TEST_F(InputMapperTest, WheelNotchesFeedTheScrollAxisForOneFrame) {
  Feed(Wheel(2));
  Frame();
  // Each notch is worth 0.1, so two give 0.2.
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kMouseScrollWheel), 0.2f);
  Frame();
  EXPECT_EQ(Input::GetAxis(Input::kMouseScrollWheel), 0.0f);
  Feed(Wheel(1, /*flipped=*/true));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kMouseScrollWheel), -0.1f) << "natural scrolling is turned back";
}

TEST_F(InputMapperTest, TouchesAreFingersInOrderAndTheFirstDrivesThePointer) {
  // 0.25 × 1280 = 320 and 0.5 × 720 = 360. SDL's finger id can be any number, so the mapper hands
  // out small ones from 0.
  Feed(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(320, 360));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(320, 360));

  // This finger lands at x = 960, yet the pointer follows the first one to 0.5 × 1280 = 640.
  Feed(Finger(SDL_FINGERDOWN, 77, 0.75f, 0.5f));
  Feed(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::mousePosition(), Vec2(640, 360)) << "the first finger moves the pointer";

  Feed(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A lifted finger stays in the list for one frame to report Ended and is gone in the frame
  // after.
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Feed(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  Frame();
  // Index and finger number part ways here: the new touch comes after the one still down, at index
  // 1, but takes the freed number 0.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "a lifted finger's number is free again";
}

TEST_F(InputMapperTest, MouseEventsMadeUpFromTouchesAreDropped) {
  // The finger events already drive the pointer, so accepting these copies as well would count one
  // touch twice and report a mouse that is not there.
  Feed(Motion(300, 300, 0, 0, SDL_TOUCH_MOUSEID));
  Feed(Button(SDL_BUTTON_LEFT, true, 300, 300, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_FALSE(Input::mousePresent());
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputMapperTest, GamepadStickAndTriggersOverrideTheAxesUntilTheyRest) {
  Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
  Feed(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kHorizontal), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kVertical), 1.0f);
  // The vertical axis is the right trigger minus the left, so 1 − 1 gives 0; once the right one is
  // let go, 0 − 1 gives −1.
  Feed(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kVertical), 0.0f) << "both triggers: accelerate and brake cancel";
  Feed(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kVertical), -1.0f);

  // Back in the dead zone the keys drive the axes again.
  Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000));
  // The stick was left at 3000 and not at 0, which still counts as rest: even 6000 maps to 0 in
  // the AxisValue table below.
  Feed(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0));
  Feed(Key(SDLK_d, true));
  Feed(Key(SDLK_w, true));
  Frame();
  EXPECT_EQ(Input::GetAxisRaw(Input::kHorizontal), 1.0f);
  EXPECT_EQ(Input::GetAxisRaw(Input::kVertical), 1.0f);
}

TEST_F(InputMapperTest, GamepadButtonsPressKeysSharedWithTheKeyboard) {
  Feed(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  Feed(PadButton(SDL_CONTROLLER_BUTTON_X, true));
  Feed(PadButton(SDL_CONTROLLER_BUTTON_START, true));
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::UpArrow)) << "A accelerates";
  EXPECT_TRUE(Input::GetKey(KeyCode::Space)) << "X is the handbrake";
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "Start pauses";

  // Held on both, the key goes up only when the last lets go.
  Feed(Key(SDLK_UP, true));
  Feed(PadButton(SDL_CONTROLLER_BUTTON_A, false));
  Frame();
  // Two sources hold this key, so the pad's release must not end it while the keyboard's press
  // stands.
  EXPECT_TRUE(Input::GetKey(KeyCode::UpArrow));
  Feed(Key(SDLK_UP, false));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::UpArrow));
}

TEST_F(InputMapperTest, ReleaseAllLetsGoOfEverythingHeld) {
  Feed(Key(SDLK_w, true));
  Feed(Button(SDL_BUTTON_RIGHT, true, 10, 10));
  Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
  Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Frame();
  ASSERT_TRUE(Input::GetKey(KeyCode::W));
  // Releases go through the normal path, so the next frame reports them as ups, and game code that
  // waits for a release still sees one.
  mapper.ReleaseAll();
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "the finger held the primary button";
  ASSERT_EQ(Input::touchCount(), 1);
  // Canceled, not Ended, tells game code that the touch was cut off and not lifted by the player.
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Canceled);
  EXPECT_EQ(Input::GetAxisRaw(Input::kHorizontal), 0.0f);
  Frame();
  EXPECT_FALSE(Input::anyKey());
}

TEST(SdlInputMapperAxis, DeadZoneIsTakenOutAndTheRestRescaled) {
  const struct {
    int16_t raw;
    float value;
  } cases[] = {{0, 0.0f}, {6000, 0.0f}, {-6000, 0.0f}, {32767, 1.0f}, {-32768, -1.0f}, {19660, 0.5f}, {-19660, -0.5f}};
  // The 19660 case shows the rescaling. With a dead zone of about 6553, (19660 − 6553) / (32767 −
  // 6553) = 0.5, while plain division by 32767 would give 0.6. Output therefore grows from 0 at
  // the edge of the dead zone, without a jump.
  for (const auto& c : cases)
    EXPECT_NEAR(eng::SdlInputMapper::AxisValue(c.raw), c.value, 1e-3f) << "raw " << c.raw;
}

}  // namespace
