#pragma once
// The engine's car controller: reads the driver's controls every frame, runs an automatic gearbox
// and drives the WheelColliders under its Rigidbody with the tuned drive model every physics step.
//
// Input modes (inputMode):
// - Buttons (the touch controls): while canControl, gas = the input source's race value, brake =
//   its brake value, motor input = gas − brake (only −brake while the gearbox changes gear);
//   steering = right pedal − left pedal, unless steeringWheelMode (the on-screen wheel's value) or
//   tiltMode (the device's sideways tilt); handbrake while its pedal's value > 0.1; boost =
//   clamp(2 × boost pedal, 1, 1.5) when a boost pedal is set. The Horizontal and Vertical axes and
//   Space add to the buttons, so a keyboard drives this mode too.
// - Keyboard: gas and brake from the Vertical axis (W/S, arrows), steering from Horizontal, Space
//   is the handbrake, Left Shift boosts.
// - Script: whatever Drive() was last given (the car-AI driver).
// A negative motor input brakes while the car rolls forward and drives backward near standstill.
// Without control the car keeps its handbrake on and reads no input.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/bullet/VehicleTuning.h"

namespace eng {

class GameObject;
class Rigidbody;
class WheelCollider;
class IVehicleInputSource;

enum class VehicleInputMode { Buttons, Keyboard, Script };

class VehicleController final : public Behaviour {
 public:
  VehicleInputMode inputMode = VehicleInputMode::Buttons;
  bool canControl = true;
  /// Buttons mode: steer with the on-screen steering wheel instead of the arrow pedals.
  bool steeringWheelMode = false;
  /// Buttons mode: steer by tilting the device (Input::acceleration().x × tiltSensitivity).
  bool tiltMode = false;
  float tiltSensitivity = 2.0f;

  // The game's pedal controls, by object (a component implementing IPedalInput, or with a float
  // field "input"). Empty ones read 0.
  Ref<GameObject> leftArrow;
  Ref<GameObject> rightArrow;
  Ref<GameObject> handbrakeButton;
  Ref<GameObject> boostButton;
  /// The on-screen steering wheel: a SteeringWheelControl, or any UI element whose z rotation is read.
  Ref<GameObject> steeringWheel;
  float steeringWheelMaxAngle = 180.0f;  // degrees of wheel for full lock

  // Automatic gearbox: forward gears share the top speed evenly; each change takes gearShiftDelay.
  int gearCount = 5;
  float gearShiftDelay = 0.25f;

  /// The drive model (torques, top speeds, brakes, steering range); defaults are the tuned car.
  phys::VehicleTuning tuning = phys::DefaultCarTuning();

  // Readings of the last frame.
  /// The speed reading: three times the body's speed in m/s.
  float speed() const;
  /// Signed speed along the car's forward axis, m/s.
  float forwardSpeed() const;
  float steerInput() const { return steerInput_; }
  float gasInput() const { return gasInput_; }
  float brakeInput() const { return brakeInput_; }
  float motorInput() const { return motorInput_; }
  bool handbrakeInput() const { return handbrakeInput_; }
  float boostInput() const { return boostInput_; }
  /// 1..gearCount going forward, −1 in reverse.
  int currentGear() const { return gear_; }
  bool changingGear() const { return shiftTimer_ > 0.0f; }
  /// True while the gearbox is set to reverse (ToggleGear): gas then drives backward.
  bool reverseGear() const { return reverse_; }

  /// Switches the gearbox between drive and reverse. Not a message handler: the game's gear button
  /// reaches the input source (which turns the race button into a brake), not the gearbox.
  void ToggleGear();
  /// Script mode: the controls for the next frames (steer −1..1, gas and brake 0..1).
  void Drive(float steer, float gas, float brake, bool handbrake = false);
  /// The reset action: below a speed reading of 5 and when not kinematic, stands the car upright
  /// (identity rotation) 2 units higher; otherwise nothing happens.
  void ResetVehicle();

  /// A drivable car object: a Rigidbody, a box collider on a child "Body", four WheelColliders
  /// (WheelFL, WheelFR, WheelRL, WheelRR) and a VehicleController, all from the tuning.
  static VehicleController& BuildCar(const std::string& name, const Vec3& position,
                                     const Quat& rotation = glm::identity<Quat>(),
                                     const phys::VehicleTuning& tuning = phys::DefaultCarTuning(),
                                     Transform* parent = nullptr);

  Rigidbody* rigidbody() const;
  const std::vector<Ref<WheelCollider>>& wheels() const { return wheels_; }
  /// The input source found at start (nullptr when the object has none implementing IVehicleInputSource).
  IVehicleInputSource* inputSource() const;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  static void reflect(Registry& r);

 private:
  void FindParts();
  void ReadButtons();
  void ReadKeyboard();
  float SteeringWheelValue() const;
  void UpdateGearbox(float dt, float v);
  void ApplyDrive(float v);

  Ref<Rigidbody> body_;
  std::vector<Ref<WheelCollider>> wheels_;
  // Whether each wheel sits ahead of the body's centre, kept while nothing between the wheel and
  // the body moves (the versions below the body) and the wheel stays under it.
  struct Placement {
    uint64_t wheel = 0;  // object ids: a freed transform's address may come back
    uint64_t body = 0;
    uint64_t versions = 0;
    bool front = false;
  };
  std::vector<Placement> placements_;
  bool IsFront(size_t index, const WheelCollider& wheel, const Transform& body);
  Ref<Component> source_;        // the input source: by interface or by field names
  bool sourceByInterface_ = false;
  float steerInput_ = 0.0f;
  float gasInput_ = 0.0f;
  float brakeInput_ = 0.0f;
  float motorInput_ = 0.0f;
  bool handbrakeInput_ = false;
  float boostInput_ = 1.0f;
  float scriptSteer_ = 0.0f, scriptGas_ = 0.0f, scriptBrake_ = 0.0f;
  bool scriptHandbrake_ = false;
  int gear_ = 1;
  int targetGear_ = 1;
  float shiftTimer_ = 0.0f;
  bool reverse_ = false;
};

}  // namespace eng
