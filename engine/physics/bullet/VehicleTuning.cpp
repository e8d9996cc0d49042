/*
 * Turns one set of tuning values into a car and drives it through PhysicsWorld. Creation builds
 * the chassis body first, because the vehicle and its four wheels are attached to that body's id.
 * ApplyDrive then converts driver input into motor, brake and steer values for each wheel, using
 * the current forward speed to limit torque and steering. No state is kept here; the world holds
 * it all.
 */
#include "engine/physics/bullet/VehicleTuning.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/PhysicsWorld.h"

namespace eng::phys {

VehicleTuning DefaultCarTuning() { return VehicleTuning{}; }

BodyDef CarChassisDef(const VehicleTuning& t, const Vec3& position, const Quat& rotation) {
  BodyDef def;
  def.type = BodyType::Dynamic;
  def.position = position;
  def.rotation = rotation;
  def.shape = ShapeDef::Box(t.chassisHalfExtents);
  def.mass = t.mass;
  def.centerOfMass = t.centerOfMass;
  def.linearDamping = t.linearDamping;
  def.angularDamping = t.angularDamping;
  def.friction = t.chassisFriction;
  return def;
}

std::vector<WheelDef> CarWheelDefs(const VehicleTuning& t) {
  std::vector<WheelDef> wheels;
  for (int i = 0; i < 4; ++i) {
    // Wheel order is front left, front right, rear left, rear right, with left at negative x.
    bool front = i < 2;
    bool left = i % 2 == 0;
    WheelDef w;
    w.connection =
        Vec3(left ? -t.halfTrack : t.halfTrack, t.connectionHeight, front ? t.frontAxle : t.rearAxle);
    w.suspensionRestLength = t.suspensionRestLength;
    w.maxSuspensionTravel = t.maxSuspensionTravel;
    w.radius = t.wheelRadius;
    w.springStiffness = t.springStiffness;
    w.damping = t.damping;
    w.frictionSlip = t.frictionSlip;
    w.rollInfluence = t.rollInfluence;
    w.isFront = front;
    wheels.push_back(w);
  }
  return wheels;
}

Car CreateCar(PhysicsWorld& world, const VehicleTuning& tuning, const Vec3& position, const Quat& rotation) {
  Car car;
  car.chassis = world.CreateBody(CarChassisDef(tuning, position, rotation));
  // Both ids stay null here. If only the vehicle fails, the chassis id is still returned, so check
  // the two separately.
  if (!car.chassis) return car;
  car.vehicle = world.CreateVehicle({car.chassis, CarWheelDefs(tuning)});
  return car;
}

float MotorTorque(const VehicleTuning& t, float throttle, float forwardSpeed) {
  throttle = std::clamp(throttle, -1.0f, 1.0f);
  if (throttle == 0.0f) return 0.0f;
  float top = throttle > 0 ? t.topSpeed : t.reverseTopSpeed;
  // Speed in the direction the throttle pushes; pushing against the motion is never tapered.
  float along = throttle > 0 ? forwardSpeed : -forwardSpeed;
  // Torque fades with the square of speed: at 10 of a top speed of 20 it keeps 1 - 0.25 = 0.75,
  // and from 20 up it is zero. A top speed of zero or less disables the fade.
  float fade = along <= 0 || !(top > 0) ? 1.0f : std::clamp(1.0f - (along / top) * (along / top), 0.0f, 1.0f);
  return throttle * t.maxMotorTorque * fade;
}

float SteerRange(const VehicleTuning& t, float speed) {
  // Halfway to the falloff speed gives the midpoint of both angles; a falloff of zero or less
  // always gives the high-speed angle.
  float f = t.steerFalloffSpeed > 0 ? std::clamp(std::fabs(speed) / t.steerFalloffSpeed, 0.0f, 1.0f) : 1.0f;
  return t.maxSteerAngle + (t.highSpeedSteerAngle - t.maxSteerAngle) * f;
}

void ApplyDrive(PhysicsWorld& world, VehicleId vehicle, const VehicleTuning& t, const DriveInput& input) {
  int n = world.WheelCount(vehicle);
  // A stale id also counts zero wheels, so the GetWheelDef pointers below are not dereferenced for
  // it.
  if (n == 0) return;
  float speed = world.GetForwardSpeed(vehicle);
  int driven = 0;
  for (int i = 0; i < n; ++i) {
    bool front = world.GetWheelDef(vehicle, i)->isFront;
    driven += t.drive == DriveWheels::All || (t.drive == DriveWheels::Front) == front;
  }
  // The total is shared: 400 over two driven wheels is 200 each.
  float torquePerWheel = driven ? MotorTorque(t, input.throttle, speed) / float(driven) : 0.0f;
  float brake = std::clamp(input.brake, 0.0f, 1.0f) * t.maxBrakeTorque;
  float steer = std::clamp(input.steering, -1.0f, 1.0f) * SteerRange(t, speed);

  for (int i = 0; i < n; ++i) {
    bool front = world.GetWheelDef(vehicle, i)->isFront;
    bool isDriven = t.drive == DriveWheels::All || (t.drive == DriveWheels::Front) == front;
    float motor = isDriven ? torquePerWheel : 0.0f;
    float wheelBrake = brake;
    // The stronger brake wins; the two are not added.
    if (input.handbrake && !front) wheelBrake = std::max(wheelBrake, t.handbrakeTorque);
    // A driven wheel cannot brake in Bullet's model, so braking cuts its drive.
    if (wheelBrake > 0) motor = 0.0f;
    // Coasting and undriven wheels get a small drag instead.
    if (motor == 0.0f && wheelBrake == 0.0f) wheelBrake = t.rollingResistanceTorque;
    world.SetWheelMotorTorque(vehicle, i, motor);
    world.SetWheelBrakeTorque(vehicle, i, wheelBrake);
    world.SetWheelSteerAngle(vehicle, i, front ? steer : 0.0f);
  }
}

}  // namespace eng::phys
