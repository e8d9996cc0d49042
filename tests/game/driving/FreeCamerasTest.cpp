// The orbit camera, drag-to-look, the glide to a viewpoint, the hover highlight and the capture
// tool, fed through the engine's input the way the window runner feeds it.
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Screen.h"
#include "engine/vehicle/camera/DragMouseOrbit.h"
#include "game/driving/CameraMovement.h"
#include "game/driving/CameraOrbit.h"
#include "game/driving/Check.h"
#include "game/driving/MouseLook2.h"
#include "game/driving/ScreenShotScript.h"
#include "tests/game/driving/DrivingTest.h"

namespace drivingtest {
namespace {

using eng::Input;
using eng::KeyCode;

class FreeCameras : public DrivingTest {
 protected:
  void TearDown() override {
    // The axes and the time scale are set through static calls rather than on the engine object,
    // so the fixture hands them back after a test; a value still fed would otherwise be there for
    // the next one.
    for (auto axis : {Input::kMouseX, Input::kMouseY, Input::kMouseScrollWheel, Input::kHorizontal})
      Input::ReleaseAxis(axis);
    eng::Time::SetTimeScale(1);
  }
  // Euler angles may come back as 350 where a test means -10. DeltaAngle from 0 folds them into
  // the range around zero, so upward pitch compares as a negative number.
  static float Pitch(const eng::Transform& t) { return eng::DeltaAngle(0, t.GetEulerAngles().x); }
  static float Yaw(const eng::Transform& t) { return eng::DeltaAngle(0, t.GetEulerAngles().y); }
  // The target is assigned before the first frame runs, so the orbit starts with it. The truck is
  // handed back through the reference parameter, and the camera is already in its starting place
  // on return.
  CameraOrbit& Orbit(GameObject*& target) {
    target = &GameObject::Create("Truck");
    auto& cam = GameObject::Create("OrbitCamera");
    auto& orbit = cam.AddComponent<CameraOrbit>();
    orbit.target = &target->transform();
    Frame();
    return orbit;
  }
  // A press and release over two frames that each hold a physics step (while the game runs).
  void Tap(KeyCode key) {
    // The key stays down for a whole frame before the release is fed. Feeding both ahead of one
    // frame would leave no frame in which the key is held.
    Input::FeedKey(key, true);
    Frame(0.025);
    Input::FeedKey(key, false);
    Frame(0.025);
  }
};

TEST_F(FreeCameras, OrbitPitchAndZoomStayWithinTheirLimits) {
  GameObject* truck;
  CameraOrbit& orbit = Orbit(truck);
  const eng::Transform& cam = orbit.transform();
  // Distances are measured from a point 1.7 above the truck's origin, which the camera circles;
  // the truck itself stays at the world origin.
  EXPECT_NEAR(glm::distance(cam.GetPosition(), Vec3(0, 1.7f, 0)), 10, 1e-3) << "starts at distance, above the pivot";

  Input::FeedMouseButton(0, true);
  // A fed axis keeps its value until it is fed again, so -50 acts in all ten frames.
  Input::FeedAxis(Input::kMouseY, -50);  // a long drag down tilts it up past the limit
  Frames(10);
  EXPECT_NEAR(Pitch(cam), 80, 1e-3);
  // This time the pitch has to cross 160 degrees, from one limit to the other.
  Input::FeedAxis(Input::kMouseY, 50);
  Frames(20);
  EXPECT_NEAR(Pitch(cam), -80, 1e-3);
  // With the vertical axis back at zero the pitch rests at its limit, and a single frame of
  // horizontal drag gives a yaw that can be checked exactly.
  Input::FeedAxis(Input::kMouseY, 0);
  Input::FeedAxis(Input::kMouseX, 1);
  Frame();
  EXPECT_NEAR(Yaw(cam), 4, 1e-3) << "1 × 200 × 0.02 degrees";
  Input::FeedMouseButton(0, false);
  Input::ReleaseAxis(Input::kMouseX);

  Input::FeedAxis(Input::kMouseScrollWheel, 5);
  // The distance closes in over several frames, so the held scroll gets seconds to reach the near
  // limit of 0.6, and longer below for the far limit of 20.
  GameSeconds(3);
  EXPECT_NEAR(glm::distance(cam.GetPosition(), Vec3(0, 1.7f, 0)), 0.6f, 1e-2);
  Input::FeedAxis(Input::kMouseScrollWheel, -5);
  GameSeconds(5);
  EXPECT_NEAR(glm::distance(cam.GetPosition(), Vec3(0, 1.7f, 0)), 20, 1e-2);
}

TEST_F(FreeCameras, TheSameScrollMovesAFarCameraMoreThanANearOne) {
  GameObject* truck;
  CameraOrbit& orbit = Orbit(truck);
  // Reads the distance the zoom is heading for, through the registry. The camera's own position
  // lags behind it and would blur the result of a single scroll.
  auto desired = [&] { return FieldOf(orbit, "desiredDistance").get<float>(); };
  // The scroll value lasts for exactly one frame, and the result is positive when the camera is
  // asked to come closer.
  auto zoomOnce = [&] {
    const float before = desired();
    Input::FeedAxis(Input::kMouseScrollWheel, 0.1f);
    Frame();
    Input::FeedAxis(Input::kMouseScrollWheel, 0);
    return before - desired();
  };
  const float atTen = zoomOnce();
  orbit.distance = 2;
  // Start runs again so that the new distance of 2 replaces the zoom state built up from 10.
  orbit.Start();
  const float atTwo = zoomOnce();
  // The two zooms begin at 10 and 2, so their steps should stand at 10 / 2 = 5.
  EXPECT_NEAR(atTen / atTwo, 5, 0.05) << "proportional to the distance";
}

TEST_F(FreeCameras, SteeringSwingsTheOrbitBehindTheTarget) {
  GameObject* truck;
  CameraOrbit& orbit = Orbit(truck);
  // Turning the target alone must not move the orbit; the same 90 degree turn is followed below
  // once the horizontal axis is held at 1.
  truck->transform().SetEulerAngles({0, 90, 0});
  GameSeconds(2);
  EXPECT_NEAR(Yaw(orbit.transform()), 0, 1e-3) << "left alone without steering";
  Input::FeedAxis(Input::kHorizontal, 1);
  GameSeconds(3);
  EXPECT_NEAR(Yaw(orbit.transform()), 90, 1);
  EXPECT_NEAR(orbit.transform().GetPosition().x, -10, 0.2) << "behind a target facing +x";
}

TEST_F(FreeCameras, DraggingOnTheHudMovesNeitherTheOrbitNorTheLook) {
  GameObject* truck;
  CameraOrbit& orbit = Orbit(truck);
  auto& looker = GameObject::Create("Looker").AddComponent<MouseLook2>();
  GameObject& pad = UiElement("Pad", {0, 0}, {4000, 4000});  // covers the whole screen
  (void)pad;
  // The looker and the pad get one frame before the reference position is read.
  Frame();
  const Vec3 orbitAt = orbit.transform().GetPosition();
  truck->transform().SetPosition({5, 0, 5});  // would move the orbit with any update at all
  // The pointer is moved before the button goes down, so the press begins over the pad.
  Input::FeedPointerMove({float(eng::Screen::width()) / 2, float(eng::Screen::height()) / 2});
  Input::FeedMouseButton(0, true);
  Input::FeedAxis(Input::kMouseX, 3);
  Frames(5);
  EXPECT_EQ(orbit.transform().GetPosition(), orbitAt) << "the whole update is skipped";
  // The mouse-look test measures 10 degrees for an axis value of 2, so an unblocked drag of 3
  // would turn the looker 15 degrees a frame.
  EXPECT_NEAR(Yaw(looker.transform()), 0, 1e-4);
  Input::FeedMouseButton(0, false);
}

TEST_F(FreeCameras, MouseLookTurnsOnlyWhileHeldAndKeepsPitchInItsLimits) {
  auto& body = GameObject::Create("Head");
  auto& rb = body.AddComponent<eng::Rigidbody>();
  rb.isKinematic = true;
  auto& look = body.AddComponent<MouseLook2>();
  Frame();
  // The test never sets this flag itself; adding the look component and running a frame does.
  EXPECT_TRUE(rb.freezeRotation);
  Input::FeedAxis(Input::kMouseX, 2);
  Input::FeedAxis(Input::kMouseY, 2);
  Frames(3);
  EXPECT_NEAR(Yaw(body.transform()), 0, 1e-4) << "not held: no turn";
  Input::FeedMouseButton(0, true);
  // One frame with the axis at 2 turns 10 degrees, which is 5 degrees per unit.
  Frame();
  EXPECT_NEAR(Yaw(body.transform()), 10, 1e-3);
  EXPECT_NEAR(Pitch(body.transform()), -10, 1e-3) << "dragging up looks up";
  // Twenty more frames at -10 degrees each would run far past -60, so the result shows the limit
  // holding.
  Frames(20);
  EXPECT_NEAR(Pitch(body.transform()), -60, 1e-3);
  look.axes = RotationAxes::MouseX;
  // The button is still down and both axes are still fed. Clearing the rotation makes one frame's
  // yaw read 10 again, while a pitch of 0 shows that the vertical axis is ignored.
  body.transform().SetLocalEulerAngles({0, 0, 0});
  Frame();
  EXPECT_NEAR(Pitch(body.transform()), 0, 1e-3) << "yaw only";
  EXPECT_NEAR(Yaw(body.transform()), 10, 1e-3);
  Input::FeedMouseButton(0, false);
}

TEST_F(FreeCameras, CameraMovementGlidesToItsViewpointAndTakesOverFromTheDragOrbit) {
  auto& view = GameObject::Create("View");
  view.transform().SetPositionAndRotation({10, 0, 0}, eng::QuatFromEuler({0, 90, 0}));
  auto& cam = GameObject::Create("Cam");
  auto& drag = cam.AddComponent<eng::DragMouseOrbit>();
  cam.AddComponent<CameraMovement>().target = &view.transform();
  // One long frame separates the two rates: the position covers its whole way, while the rotation
  // gets 100 × 0.1 = 10 degrees.
  Frame(0.1);
  EXPECT_FALSE(drag.enabled());
  EXPECT_NEAR(cam.transform().GetPosition().x, 10, 1e-3) << "a fraction of 0.1 × 10 lands at once";
  EXPECT_NEAR(Yaw(cam.transform()), 10, 1e-2) << "at most 100 degrees a second";
  // Another second allows 100 degrees where 80 are left, so the yaw must stop at the viewpoint's
  // 90 without overshooting.
  GameSeconds(1);
  EXPECT_NEAR(Yaw(cam.transform()), 90, 1e-2);
}

TEST_F(FreeCameras, CheckShowsItsObjectWhileThePointerIsOverIt) {
  auto& mark = GameObject::Create("Highlight");
  mark.SetActive(false);
  auto& check = GameObject::Create("Garage").AddComponent<Check>();
  check.obk = &mark;
  // The handlers are called directly, so no pointer position or raycast takes part.
  check.OnMouseEnter();
  EXPECT_TRUE(mark.activeSelf());
  check.OnMouseExit();
  EXPECT_FALSE(mark.activeSelf());
}

TEST_F(FreeCameras, CapturesAreNumberedAcrossRunsAndPauseAndSequencesDriveTheTimeScale) {
  // The request list is static and the checks below depend on its contents and size, so it is
  // reset first.
  eng::ScreenCapture::Reset();
  auto& cam = GameObject::Create("DevCamera");
  auto& tool = cam.AddComponent<ScreenShotScript>();
  Frame();
  // Log searches start from this mark, so earlier lines cannot satisfy them.
  const int64_t mark = eng::Log::Next();
  Tap(KeyCode::F);
  ASSERT_FALSE(eng::ScreenCapture::requests().empty());
  EXPECT_EQ(eng::ScreenCapture::requests().back().path.filename(), "Image 1.png");
  EXPECT_EQ(eng::ScreenCapture::requests().back().sizeMultiplier, 4);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ImageName"), 1);
  for (const char* line : {"Taking Screen Shot", "Capturing Screen Shot", "Done Screen Shot Capture", "Out of Screen Shot"})
    EXPECT_TRUE(eng::Log::Contains(line, mark)) << line;

  // A later run of the tool continues the numbering from the store.
  cam.SetActive(false);
  auto& again = GameObject::Create("DevCamera2").AddComponent<ScreenShotScript>();
  Frame();
  again.TakeScreenShot();
  EXPECT_EQ(eng::ScreenCapture::requests().back().path.filename(), "Image 2.png");
  // The first tool comes back and the second goes away because the key presses below must reach
  // one tool; with both active, each P would be answered twice.
  cam.SetActive(true);
  again.gameObject().SetActive(false);

  Tap(KeyCode::P);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  EXPECT_TRUE(eng::Log::Contains("Pause", mark));
  // Frames still run and keys are still read at time scale 0, which is what lets the second press
  // resume the game.
  Tap(KeyCode::P);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_TRUE(eng::Log::Contains("Resume", mark));

  const size_t before = eng::ScreenCapture::requests().size();
  Tap(KeyCode::I);
  // Waits for the first sequence frame to stop the time scale, and gives up after 12 frames so
  // that a failure cannot hang the test.
  for (int i = 0; i < 12 && eng::Time::timeScale() != 0; ++i) Frame();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0) << "each sequence frame holds the game";
  EXPECT_TRUE(tool.TakingScreenShots);
  EXPECT_EQ(eng::ScreenCapture::requests().size(), before) << "the frame is scheduled, not taken at once";
  // P toggles the tool's own pause: the first press after a sequence frame pauses (already at 0),
  // the second resumes, and the scheduled capture runs.
  Tap(KeyCode::P);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
  EXPECT_EQ(eng::ScreenCapture::requests().size(), before);
  Tap(KeyCode::P);
  Frame();
  EXPECT_EQ(eng::ScreenCapture::requests().size(), before + 1);
  Tap(KeyCode::O);
  Frames(3);
  EXPECT_FALSE(tool.TakingScreenShots);
}

TEST_F(FreeCameras, FreeFlyMovesInTheCamerasOwnAxesAndZoomsAlongItsForward) {
  auto& cam = GameObject::Create("DevCamera");
  cam.transform().SetEulerAngles({0, 90, 0});
  auto& tool = cam.AddComponent<ScreenShotScript>();
  tool.AllowMovement = true;
  // Both mouse axes are pinned at zero so that mouse motion cannot disturb the heading of 90
  // degrees, which decides where W leads.
  Input::FeedAxis(Input::kMouseX, 0);
  Input::FeedAxis(Input::kMouseY, 0);
  Frame();
  Input::FeedKey(KeyCode::W, true);
  GameSeconds(1);
  Input::FeedKey(KeyCode::W, false);
  Frame();
  // One second at 20 units a second. A frame covers a third of a unit, so 0.8 leaves room for
  // about two frames more or less.
  EXPECT_NEAR(cam.transform().GetPosition().x, 20, 0.8) << "forward is +x for this camera";
  EXPECT_NEAR(cam.transform().GetPosition().z, 0, 1e-3);
  const float x = cam.transform().GetPosition().x;
  const int64_t mark = eng::Log::Next();
  Input::FeedAxis(Input::kMouseScrollWheel, 0.5f);
  Frame();
  Input::FeedAxis(Input::kMouseScrollWheel, 0);
  // The scroll moves the camera by its full 5 units in one frame; the step is not scaled by frame
  // time.
  EXPECT_NEAR(cam.transform().GetPosition().x - x, 5, 1e-3) << "0.5 × ZoomSpeed 10";
  EXPECT_TRUE(eng::Log::Contains("Zoom Value 0.5", mark));
}

}  // namespace
}  // namespace drivingtest
