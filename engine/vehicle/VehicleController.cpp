/*
 * Turns driver input into motor torque, brake torque and steering angle on the car's
 * WheelColliders. Update reads the controls of the current input mode into shared input fields,
 * and FixedUpdate uses them at the physics rate: the gearbox advances first, then the drive step
 * sets the wheels. FindParts supplies the body, wheels and input source, and runs again while they
 * are missing. BuildCar assembles a complete car from a tuning.
 */
#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/IVehicleInputSource.h"
#include "engine/vehicle/SteeringWheelControl.h"

namespace eng {

namespace {

// Below this speed in the gear's direction a negative motor input drives backward instead of braking.
constexpr float kReverseBelow = 0.5f;

// The value of a pedal object: its IPedalInput, else a component's registered float field "input".
float PedalOf(const Ref<GameObject>& ref) {
  GameObject* o = ref.get();
  if (!o) return 0.0f;
  for (const auto& c : o->components())
    if (auto* p = dynamic_cast<const IPedalInput*>(c.get())) {
      // The pedal is game code: one that throws reads as released.
      float v = 0.0f;
      Guarded(*c, "PedalValue", [&] { v = p->PedalValue(); });
      return v;
    }
  // Only reached when no component implements the interface. The first numeric "input" field wins,
  // and its value is not clamped here.
  for (const auto& c : o->components()) {
    if (!c->type()) continue;
    if (const FieldInfo* f = c->type()->Field("input"); f && !f->isStatic) {
      const json v = f->get(c.get());
      if (v.is_number()) return v.get<float>();
    }
  }
  return 0.0f;
}

// Reads a registered field by name as a number, with true as 1. A missing type, a missing field or
// a value of another kind reads as 0.
float NumberField(const Component& c, std::string_view name) {
  if (!c.type()) return 0.0f;
  const FieldInfo* f = c.type()->Field(name);
  if (!f) return 0.0f;
  const json v = f->get(&c);
  return v.is_number() ? v.get<float>() : v.is_boolean() ? float(v.get<bool>()) : 0.0f;
}

bool IsDriven(const phys::VehicleTuning& t, bool front) {
  // With rear drive the inner comparison is false, which matches front == false, so the rear
  // wheels are driven.
  return t.drive == phys::DriveWheels::All || (t.drive == phys::DriveWheels::Front) == front;
}

}  // namespace

float VehicleController::speed() const {
  const Rigidbody* rb = rigidbody();
  // A length has no sign: rolling backward at 10 m/s also reads 30. Code that needs the direction
  // uses forwardSpeed().
  return rb ? 3.0f * glm::length(rb->velocity()) : 0.0f;
}

float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = rigidbody();
  return rb ? glm::dot(rb->velocity(), transform().Forward()) : 0.0f;
}

Rigidbody* VehicleController::rigidbody() const {
  // body_ is empty until FindParts has run, so the lookup below lets the readings work before
  // Start.
  if (Rigidbody* rb = body_.get()) return rb;
  return gameObject().GetComponent<Rigidbody>();
}

IVehicleInputSource* VehicleController::inputSource() const {
  // A source found by type name is read through its fields, so it gives null here.
  return sourceByInterface_ ? dynamic_cast<IVehicleInputSource*>(source_.get()) : nullptr;
}

void VehicleController::ToggleGear() { reverse_ = !reverse_; }

void VehicleController::Drive(float steer, float gas, float brake, bool handbrake) {
  // The values stay until the next call and are picked up by Update in Script mode. Gas and brake
  // are later subtracted, so gas 0.4 with brake 1 gives a motor input of -0.6.
  scriptSteer_ = std::clamp(steer, -1.0f, 1.0f);
  scriptGas_ = std::clamp(gas, 0.0f, 1.0f);
  scriptBrake_ = std::clamp(brake, 0.0f, 1.0f);
  scriptHandbrake_ = handbrake;
}

void VehicleController::ResetVehicle() {
  // The reading is three times m/s, so the limit is about 1.67 m/s.
  if (speed() >= 5.0f) return;
  if (const Rigidbody* rb = rigidbody(); rb && rb->isKinematic) return;
  Transform& t = transform();
  t.SetPositionAndRotation(t.GetPosition() + Vec3(0.0f, 2.0f, 0.0f), glm::identity<Quat>());
}

void VehicleController::FindParts() {
  body_ = gameObject().GetComponent<Rigidbody>();
  // FindParts can run many times; without the clear each run would add the same wheels again.
  wheels_.clear();
  for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>(true)) wheels_.emplace_back(w);
  // Both fields are reset so that a source found earlier does not linger when this search finds
  // none.
  source_ = nullptr;
  sourceByInterface_ = false;
  for (const auto& c : gameObject().components()) {
    if (dynamic_cast<IVehicleInputSource*>(c.get())) {
      source_ = c.get();
      sourceByInterface_ = true;
      // A component with the interface wins over the lookup by type name below.
      return;
    }
  }
  // The type is looked up at run time, so this code needs no header for it; when it is not
  // registered, source_ stays empty.
  if (const TypeInfo* config = Registry::Get().Find("VehicleCameraConfig"))
    source_ = gameObject().GetComponent(*config);
}

void VehicleController::Start() {
  FindParts();
  if (!body_) Log::Warning("VehicleController on " + gameObject().Path() + " has no Rigidbody to drive");
}

void VehicleController::ReadButtons() {
  Component* src = source_.get();
  // Gas and brake are assigned here and merged with the keyboard at the end, so this block has to
  // come first.
  if (IVehicleInputSource* s = inputSource()) {
    float gas = 0.0f, brake = 0.0f;  // the source is game code: one that throws reads as no input
    Guarded(*src, "VehicleRaceInput", [&] { gas = s->VehicleRaceInput(); });
    Guarded(*src, "VehicleBrakeInput", [&] { brake = s->VehicleBrakeInput(); });
    gasInput_ = std::clamp(gas, 0.0f, 1.0f);
    brakeInput_ = std::clamp(brake, 0.0f, 1.0f);
  } else if (src) {
    gasInput_ = std::clamp(NumberField(*src, "raceInputValue"), 0.0f, 1.0f);
    brakeInput_ = std::clamp(NumberField(*src, "BrakeInputValue"), 0.0f, 1.0f);
  } else {
    gasInput_ = brakeInput_ = 0.0f;
  }
  // The wheel takes priority over tilt, and tilt over the arrows. Both arrows held down cancel
  // out.
  if (steeringWheelMode) steerInput_ = SteeringWheelValue();
  else if (tiltMode) steerInput_ = std::clamp(Input::acceleration().x * tiltSensitivity, -1.0f, 1.0f);
  else steerInput_ = PedalOf(rightArrow) - PedalOf(leftArrow);
  handbrakeInput_ = PedalOf(handbrakeButton) > 0.1f;
  // The lower half of the pedal's travel does nothing: 0.5 gives 1, 0.6 gives 1.2, and 0.75 or
  // more gives 1.5.
  boostInput_ = boostButton ? std::clamp(2.0f * PedalOf(boostButton), 1.0f, 1.5f) : 1.0f;

  // The keyboard adds to the buttons, so the same mode drives from a desktop.
  const float h = Input::GetAxis(Input::kHorizontal);
  const float v = Input::GetAxis(Input::kVertical);
  steerInput_ = std::clamp(steerInput_ + h, -1.0f, 1.0f);
  // The larger value wins rather than the sum. Gas is already at least 0, so a negative axis
  // cannot lower it; it raises the brake instead.
  gasInput_ = std::max(gasInput_, v);
  brakeInput_ = std::max(brakeInput_, -v);
  handbrakeInput_ = handbrakeInput_ || Input::GetKey(KeyCode::Space);
}

void VehicleController::ReadKeyboard() {
  const float v = Input::GetAxis(Input::kVertical);
  // One axis is split into two pedals: -0.4 gives gas 0 and brake 0.4.
  gasInput_ = std::max(v, 0.0f);
  brakeInput_ = std::max(-v, 0.0f);
  steerInput_ = std::clamp(Input::GetAxis(Input::kHorizontal), -1.0f, 1.0f);
  handbrakeInput_ = Input::GetKey(KeyCode::Space);
  boostInput_ = Input::GetKey(KeyCode::LeftShift) ? 1.5f : 1.0f;
}

float VehicleController::SteeringWheelValue() const {
  GameObject* o = steeringWheel.get();
  if (!o) return 0.0f;
  // This component scales by its own maximumAngle, so steeringWheelMaxAngle applies only to other
  // elements.
  if (const auto* w = o->GetComponent<SteeringWheelControl>()) return w->value();
  // Any element turned about its z axis: counter-clockwise (positive z) steers left.
  const float z = DeltaAngle(0.0f, o->transform().GetLocalEulerAngles().z);
  // With a maximum of 180, an element at z = -45 gives 0.25, a quarter of full lock to the right.
  // A maximum of 0 or less reads as centred.
  return steeringWheelMaxAngle > 0 ? std::clamp(-z / steeringWheelMaxAngle, -1.0f, 1.0f) : 0.0f;
}

void VehicleController::Update() {
  // A source added after Start is still found, at the cost of one search every 30 frames while
  // there is none.
  if (!source_ && inputMode == VehicleInputMode::Buttons && Time::frameCount() % 30 == 0) FindParts();
  if (!canControl) {
    // Old readings are cleared, so the car does not go on with the last gas value once control is
    // taken away.
    steerInput_ = gasInput_ = brakeInput_ = motorInput_ = 0.0f;
    handbrakeInput_ = true;
    boostInput_ = 1.0f;
    return;
  }
  switch (inputMode) {
    case VehicleInputMode::Buttons: ReadButtons(); break;
    case VehicleInputMode::Keyboard: ReadKeyboard(); break;
    case VehicleInputMode::Script:
      steerInput_ = scriptSteer_;
      gasInput_ = scriptGas_;
      brakeInput_ = scriptBrake_;
      handbrakeInput_ = scriptHandbrake_;
      boostInput_ = 1.0f;
      break;
  }
  // Only the motor input loses the gas during a change; gasInput_ keeps the pedal's reading.
  motorInput_ = changingGear() ? -brakeInput_ : gasInput_ - brakeInput_;
}

void VehicleController::UpdateGearbox(float dt, float v) {
  // While a change is pending no other shift is considered, and gear_ keeps the old number until
  // the timer runs out.
  if (shiftTimer_ > 0.0f) {
    shiftTimer_ -= dt;
    if (shiftTimer_ <= 0.0f) {
      shiftTimer_ = 0.0f;
      gear_ = targetGear_;
    }
    return;
  }
  // At least one gear, so the band width below never divides by zero.
  const int n = std::max(gearCount, 1);
  // Speed in the direction the gearbox is set to, so the same tests serve drive and reverse.
  const float along = reverse_ ? -v : v;
  if (gear_ < 1) {
    // Out of reverse once the car rolls the gear's way again (no delay from standstill).
    if (along > -kReverseBelow && motorInput_ >= 0.0f) gear_ = 1;
    return;
  }
  // Braking while still rolling the gear's way does not select reverse; the car must already be
  // moving the other way faster than kReverseBelow.
  if (along < -kReverseBelow && motorInput_ < 0.0f) {
    gear_ = -1;
    return;
  }
  // With a topSpeed of 50 and 5 gears a band is 10 m/s: gear 2 shifts up above 18.4, and gear 3
  // shifts down only below 15. The gear number does not scale the torque; a change affects the
  // drive only by cutting the gas while it lasts. Boost does not move these bands.
  const float band = tuning.topSpeed / float(n);
  auto shift = [&](int to) {
    targetGear_ = to;
    shiftTimer_ = gearShiftDelay;
    // Without a delay the countdown above would never run, so the gear changes at once.
    if (shiftTimer_ <= 0.0f) gear_ = to;
  };
  // Up near the top of the gear's band, down well below its bottom, so it never hunts.
  if (gear_ < n && along > band * float(gear_) * 0.92f) shift(gear_ + 1);
  else if (gear_ > 1 && along < band * float(gear_ - 1) * 0.75f) shift(gear_ - 1);
}

void VehicleController::ApplyDrive(float v) {
  // During a change the engine is out of gear: only the brake acts.
  motorInput_ = changingGear() ? -brakeInput_ : gasInput_ - brakeInput_;
  // Control may have been taken away since the last Update, with gas and brake still holding old
  // readings.
  if (!canControl) motorInput_ = 0.0f;
  const float dir = reverse_ ? -1.0f : 1.0f;
  const float along = v * dir;
  float throttle = 0.0f, brake = 0.0f;
  if (motorInput_ > 0.0f) {
    throttle = motorInput_ * dir;
  } else if (motorInput_ < 0.0f) {
    // At 5 m/s forward a motor input of -1 becomes full brake; at 0.3 m/s it becomes a throttle of
    // -1 and the car backs up. With the gearbox in reverse both directions swap.
    if (along > kReverseBelow) brake = -motorInput_;
    else throttle = motorInput_ * dir;
  }

  // A copy, so that boost never changes the stored tuning. Boost acts twice: on the top speed
  // given to MotorTorque and on the torque it returns. The steering range uses the unboosted
  // tuning.
  phys::VehicleTuning t = tuning;
  t.topSpeed *= boostInput_;
  const float total = phys::MotorTorque(t, throttle, v) * boostInput_;
  const float steer = std::clamp(steerInput_, -1.0f, 1.0f) * phys::SteerRange(tuning, v);

  const Rigidbody* rb = rigidbody();
  const Transform& body = rb ? rb->transform() : transform();
  // The driven wheels must be counted before the torque can be shared, hence two passes. A missing
  // wheel still gets an entry, which keeps front in step with wheels_.
  std::vector<bool> front;
  int driven = 0;
  for (const Ref<WheelCollider>& r : wheels_) {
    const WheelCollider* w = r.get();
    const bool f = w && IsFront(front.size(), *w, body);
    front.push_back(f);
    driven += w && IsDriven(tuning, f);
  }
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i].get();
    if (!w) continue;
    // The total is split evenly, so two driven wheels get half each. Missing wheels are not
    // counted, and a count of zero gives no torque instead of a division by zero.
    float motor = IsDriven(tuning, front[i]) && driven ? total / float(driven) : 0.0f;
    float wheelBrake = brake * tuning.maxBrakeTorque;
    // The handbrake holds only the rear wheels, and the stronger of the two brakes applies rather
    // than their sum.
    if (handbrakeInput_ && !front[i]) wheelBrake = std::max(wheelBrake, tuning.handbrakeTorque);
    // A wheel cannot brake and drive at once in the ray-cast model: braking cuts its drive.
    if (wheelBrake > 0.0f) motor = 0.0f;
    // A coasting wheel gets a light brake, so the car slows down when no pedal is used.
    if (motor == 0.0f && wheelBrake == 0.0f) wheelBrake = tuning.rollingResistanceTorque;
    w->motorTorque = motor;
    w->brakeTorque = wheelBrake;
    w->steerAngle = front[i] ? steer : 0.0f;
  }
}

bool VehicleController::IsFront(size_t index, const WheelCollider& wheel, const Transform& body) {
  // The cache only grows. An entry left by another wheel at this index is caught by the id check
  // below.
  if (placements_.size() < wheels_.size()) placements_.resize(wheels_.size());
  Placement& p = placements_[index];
  const Transform& t = wheel.transform();
  const bool under = t.IsChildOf(body);
  const uint64_t versions = under ? t.VersionBelow(body) : 0;
  // A wheel outside the body's hierarchy is worked out again on every call, since no version
  // covers its movement relative to the body. Ahead means a positive z in the body's own space;
  // exactly 0 counts as rear.
  if (!under || p.wheel != t.id() || p.body != body.id() || p.versions != versions)
    p = {under ? t.id() : 0, body.id(), versions, body.InverseTransformPoint(t.GetPosition()).z > 0.0f};
  return p.front;
}

void VehicleController::FixedUpdate() {
  // Searches again on each step until both a body and at least one wheel are found.
  if (wheels_.empty() || !body_) FindParts();
  const float v = forwardSpeed();
  // The gearbox goes first, so a change that starts in this step already cuts the gas in
  // ApplyDrive. Both use the same speed.
  UpdateGearbox(Time::deltaTime(), v);
  ApplyDrive(v);
}

VehicleController& VehicleController::BuildCar(const std::string& name, const Vec3& position, const Quat& rotation,
                                               const phys::VehicleTuning& tuning, Transform* parent) {
  GameObject& car = GameObject::Create(name, parent);
  car.transform().SetPositionAndRotation(position, rotation);
  // The body and wheels take their values from the tuning once, here. Changing the controller's
  // tuning later affects what the drive step reads, such as torques and brakes, but not mass,
  // springs or wheel radius.
  auto& rb = car.AddComponent<Rigidbody>();
  rb.mass = tuning.mass;
  rb.centerOfMass = tuning.centerOfMass;
  rb.angularDrag = tuning.angularDamping;
  GameObject& body = GameObject::Create("Body", &car.transform());
  // The collider takes a full size, so a half extent of 0.9 becomes 1.8.
  body.AddComponent<BoxCollider>().size = tuning.chassisHalfExtents * 2.0f;
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    // Must match the order of names: index 2 is rear and left, WheelRL.
    const bool isFront = i < 2, left = i % 2 == 0;
    GameObject& w = GameObject::Create(names[i], &car.transform());
    // Left is negative x. IsFront later judges by position and not by name, so frontAxle has to be
    // positive and rearAxle must not be.
    w.transform().SetLocalPosition({left ? -tuning.halfTrack : tuning.halfTrack, tuning.connectionHeight,
                                    isFront ? tuning.frontAxle : tuning.rearAxle});
    auto& wc = w.AddComponent<WheelCollider>();
    wc.radius = tuning.wheelRadius;
    wc.suspensionDistance = tuning.suspensionRestLength;
    wc.spring = tuning.springStiffness;
    wc.damper = tuning.damping;
    wc.frictionSlip = tuning.frictionSlip;
    wc.rollInfluence = tuning.rollInfluence;
  }
  // Added after the body and wheels, so they exist by the time FindParts looks for them.
  auto& vc = car.AddComponent<VehicleController>();
  vc.tuning = tuning;
  return vc;
}

void VehicleController::reflect(Registry& r) {
  r.Enum<VehicleInputMode>("VehicleInputMode", {{"Buttons", VehicleInputMode::Buttons},
                                                {"Keyboard", VehicleInputMode::Keyboard},
                                                {"Script", VehicleInputMode::Script}});
  r.Enum<phys::DriveWheels>("DriveWheels", {{"Front", phys::DriveWheels::Front},
                                            {"Rear", phys::DriveWheels::Rear},
                                            {"All", phys::DriveWheels::All}});
  using V = VehicleController;
  // Builds a getter and setter for one float inside tuning. The member pointer is captured by
  // value because the registry keeps the functions after this call returns.
  auto tuned = [](float phys::VehicleTuning::*m) {
    return std::pair{std::function<float(const V&)>([m](const V& v) { return v.tuning.*m; }),
                     std::function<void(V&, const float&)>([m](V& v, const float& x) { v.tuning.*m = x; })};
  };
  using Self = VehicleController;
  auto b = r.Component<Self>("VehicleController");
  b.Base<Behaviour>()
      TRUCK_FIELDS(inputMode, canControl, steeringWheelMode, tiltMode, tiltSensitivity, leftArrow, rightArrow,
                   handbrakeButton, boostButton, steeringWheel, steeringWheelMaxAngle, gearCount, gearShiftDelay);
  const std::pair<const char*, float phys::VehicleTuning::*> drive[] = {
      {"maxMotorTorque", &phys::VehicleTuning::maxMotorTorque},
      {"topSpeed", &phys::VehicleTuning::topSpeed},
      {"reverseTopSpeed", &phys::VehicleTuning::reverseTopSpeed},
      {"maxBrakeTorque", &phys::VehicleTuning::maxBrakeTorque},
      {"handbrakeTorque", &phys::VehicleTuning::handbrakeTorque},
      {"rollingResistanceTorque", &phys::VehicleTuning::rollingResistanceTorque},
      {"maxSteerAngle", &phys::VehicleTuning::maxSteerAngle},
      {"highSpeedSteerAngle", &phys::VehicleTuning::highSpeedSteerAngle},
      {"steerFalloffSpeed", &phys::VehicleTuning::steerFalloffSpeed}};
  // Registers each tuning value as a property of the component itself, so it is reached by its
  // plain name without going through tuning.
  for (auto [name, member] : drive) {
    auto [get, set] = tuned(member);
    b.Property<float>(name, get, set);
  }
  // The drive layout has a setter and can be changed by name. The readings after it have only a
  // getter, since Update and the physics step overwrite their fields.
  b.Property<phys::DriveWheels>("driveWheels", [](const V& v) { return v.tuning.drive; },
                                [](V& v, const phys::DriveWheels& d) { v.tuning.drive = d; })
      .Property<float>("speed", [](const V& v) { return v.speed(); })
      .Property<float>("steerInput", [](const V& v) { return v.steerInput(); })
      .Property<float>("gasInput", [](const V& v) { return v.gasInput(); })
      .Property<float>("brakeInput", [](const V& v) { return v.brakeInput(); })
      .Property<float>("motorInput", [](const V& v) { return v.motorInput(); })
      .Property<bool>("handbrakeInput", [](const V& v) { return v.handbrakeInput(); })
      .Property<float>("boostInput", [](const V& v) { return v.boostInput(); })
      .Property<int>("currentGear", [](const V& v) { return v.currentGear(); })
      .Property<bool>("changingGear", [](const V& v) { return v.changingGear(); })
      .Property<bool>("reverseGear", [](const V& v) { return v.reverseGear(); })
      TRUCK_METHODS(ResetVehicle);
}

TRUCK_REFLECT(VehicleController);

}  // namespace eng
