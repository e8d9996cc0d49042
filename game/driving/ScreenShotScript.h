#pragma once
// The developer capture tool on a camera: F saves a screenshot ("Image 1.png", "Image 2.png", ...
// numbered across runs), I and O start and stop a frame sequence on game time, P pauses, and with
// AllowMovement the camera flies free (w/a/s/d, look by pointer, zoom by scroll).
#include <string>

#include "engine/core/GameObject.h"
#include "game/driving/MouseLook2.h"

class ScreenShotScript : public eng::Behaviour {
 public:
  std::string ImagePrefix = "Image ";
 private:
  int imageName = 0;
 public:
  int resolutionX = 4;
  float CurrentTime = 0;
  bool TakingScreenShots = false;
  float VideoRecordingFPS = 12;
 private:
  bool StartRecording = false;
  bool inScreenShot = false;
  bool paused = false;
 public:
  bool AllowMovement = false;
  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 15;
  float sensitivityY = 15;
 private:
  float minimumY = -60;
  float maximumY = 60;
  float rotationY = 0;
 public:
  float MoveSpeed = 20;
  float ZoomAmount = 0;
  float MaxZoom = 1e8f;
  float ZoomSpeed = 10;
  bool LockCurser = false;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void TakeScreenShot();

  static void reflect(eng::Registry& r);

 private:
  void FreeFly();
  void CaptureOnRelease();
  int64_t capturedForFrame_ = -1;
};
