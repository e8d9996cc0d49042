/*
 * Turns key presses into numbered screenshots and drives the optional free flight of the camera.
 * FixedUpdate sets the cursor lock and the recording flags; Update handles pause and flight and,
 * while recording, adds up game time until a frame is due. Single shots and recorded frames both
 * go through TakeScreenShot, so they share one counter, kept in PlayerPrefs.
 */
#include "game/driving/ScreenShotScript.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Cursor.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ScreenCapture.h"
#include "game/state/LogFormat.h"

using eng::Input;
using eng::KeyCode;

namespace {
constexpr const char* kImageNameKey = "ImageName";
}

void ScreenShotScript::Start() { imageName = eng::PlayerPrefs::GetInt(kImageNameKey); }

// Comparing frame numbers also covers a frame with several physics steps, each of which would see
// the same key release.
void ScreenShotScript::CaptureOnRelease() {
  // Both the physics step and the frame watch F; one release is one picture.
  if (!Input::GetKeyUp(KeyCode::F) || capturedForFrame_ == eng::Time::frameCount()) return;
  capturedForFrame_ = eng::Time::frameCount();
  TakeScreenShot();
}

void ScreenShotScript::FixedUpdate() {
  eng::Cursor::lockState = LockCurser ? eng::CursorLockMode::Locked : eng::CursorLockMode::None;
  CaptureOnRelease();
  if (Input::GetKeyUp(KeyCode::I)) StartRecording = true;
  if (Input::GetKeyUp(KeyCode::O)) {
    StartRecording = false;
    // Withdraws a capture that Update may already have queued, so that stopping adds no further
    // picture.
    CancelInvoke("TakeScreenShot");
  }
  TakingScreenShots = StartRecording;
  if (!TakingScreenShots) eng::Time::SetTimeScale(1);
}

void ScreenShotScript::Update() {
  if (AllowMovement) FreeFly();
  CaptureOnRelease();
  if (Input::GetKeyUp(KeyCode::P)) {
    paused = !paused;
    eng::Time::SetTimeScale(paused ? 0 : 1);
    eng::Log::Info(paused ? "Pause" : "Resume");
  }
  if (TakingScreenShots) {
    CurrentTime += eng::Time::deltaTime();
    eng::Log::Info("Current time" + logfmt::Float(CurrentTime));
    // VideoRecordingFPS is a float, so this is a true division: at 12 the limit is about 0.083 s.
    // With frames of 0.02 s the fifth one, at 0.1 s, passes it.
    if (CurrentTime > 1 / VideoRecordingFPS) {
      CurrentTime = 0;
      eng::Time::SetTimeScale(0);
      Invoke("TakeScreenShot", 0);
    }
  }
  if (inScreenShot) {
    eng::Log::Info("Out of Screen Shot");
    inScreenShot = false;
  }
}

void ScreenShotScript::TakeScreenShot() {
  inScreenShot = true;
  eng::Log::Info("Taking Screen Shot");
  // Counted up and stored before the capture, so a stored 7 gives "Image 8.png", and the number
  // counts as used whatever becomes of the capture.
  imageName += 1;
  eng::PlayerPrefs::SetInt(kImageNameKey, imageName);
  eng::Log::Info("Capturing Screen Shot");
  eng::ScreenCapture::CaptureScreenshot(ImagePrefix + std::to_string(imageName) + ".png", resolutionX);
  eng::Log::Info("Done Screen Shot Capture");
}

void ScreenShotScript::FreeFly() {
  const float step = MoveSpeed * eng::Time::deltaTime();
  eng::Transform& t = transform();
  // Each held key adds its own step along the camera's own axes, so opposite keys cancel and w
  // with d covers about 1.41 times the distance of one key.
  if (Input::GetKey("w")) t.Translate(eng::Vec3(0, 0, step));
  if (Input::GetKey("s")) t.Translate(eng::Vec3(0, 0, -step));
  if (Input::GetKey("a")) t.Translate(eng::Vec3(-step, 0, 0));
  if (Input::GetKey("d")) t.Translate(eng::Vec3(step, 0, 0));
  look::Apply(t, axes, Input::GetAxis(Input::kMouseX), Input::GetAxis(Input::kMouseY), sensitivityX, sensitivityY,
              minimumY, maximumY, rotationY);
  const float s = Input::GetAxis(Input::kMouseScrollWheel);
  eng::Log::Info("Zoom Value " + logfmt::Float(s));
  if (s != 0) {
    ZoomAmount = eng::Clamp(ZoomAmount + s, -MaxZoom, MaxZoom);
    // The room left is measured after the new total is stored, and the clamp keeps it from going
    // negative. Far from the limit a scroll of 0.1 at ZoomSpeed 10 moves 1 unit.
    const float amount = std::min(std::abs(s), MaxZoom - std::abs(ZoomAmount)) * ZoomSpeed;
    t.Translate(eng::Vec3(0, 0, s > 0 ? amount : -amount));
  }
}

void ScreenShotScript::reflect(eng::Registry& r) {
  using Self = ScreenShotScript;
  r.Component<Self>("ScreenShotScript").Base<eng::Behaviour>()
      TRUCK_FIELDS(ImagePrefix, imageName, resolutionX, CurrentTime, TakingScreenShots, VideoRecordingFPS,
                   StartRecording, inScreenShot, paused, AllowMovement, axes, sensitivityX, sensitivityY, minimumY,
                   maximumY, rotationY, MoveSpeed, ZoomAmount, MaxZoom, ZoomSpeed, LockCurser)
      TRUCK_METHODS(TakeScreenShot);
}
TRUCK_REFLECT(ScreenShotScript);
