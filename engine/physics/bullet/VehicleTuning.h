#pragma once
// The numbers of a four-wheeled car on the ray-cast vehicle, and the drive model that turns
// pedal and steering inputs into wheel torques and steer angles.
#include <vector>

#include "engine/physics/bullet/PhysicsTypes.h"

namespace eng::phys {

class PhysicsWorld;

enum class DriveWheels : uint8_t { Front, Rear, All };

struct VehicleTuning {
  // Chassis: a box around the body origin, with the centre of mass below its middle.
  float mass = 1200.0f;
  Vec3 chassisHalfExtents{1.0f, 0.75f, 2.0f};
  Vec3 centerOfMass{0.0f, -0.45f, 0.0f};
  float linearDamping = 0.0f;
  float angularDamping = 0.1f;
  float chassisFriction = 0.5f;

  // Wheels, in the chassis frame.
  float wheelRadius = 0.4f;
  float halfTrack = 0.85f;         // X of the right wheels (left ones at -halfTrack)
  float frontAxle = 1.3f;          // Z of the front wheels
  float rearAxle = -1.3f;          // Z of the rear wheels
  float connectionHeight = -0.3f;  // Y of the suspension tops
  float suspensionRestLength = 0.35f;
  float maxSuspensionTravel = 0.25f;
  float springStiffness = 30000.0f;  // N/m per wheel
  float damping = 2500.0f;           // N·s/m per wheel
  float frictionSlip = 1.5f;
  float rollInfluence = 0.25f;

  // Drive model.
  DriveWheels drive = DriveWheels::Rear;
  float maxMotorTorque = 1700.0f;         // N·m, shared by the driven wheels
  float topSpeed = 30.0f;                 // m/s forward; the torque fades to zero there
  float reverseTopSpeed = 10.0f;          // m/s backward
  float maxBrakeTorque = 1000.0f;         // N·m per wheel at full brake
  float handbrakeTorque = 1500.0f;        // N·m per rear wheel
  float rollingResistanceTorque = 30.0f;  // N·m per wheel while coasting
  float maxSteerAngle = 32.0f;            // degrees at standstill
  float highSpeedSteerAngle = 8.0f;       // degrees at steerFalloffSpeed and above
  float steerFalloffSpeed = 30.0f;        // m/s
};

/// The tuned default car: about 1200 kg, a 4 m x 2 m x 1.5 m chassis, rear-wheel drive.
VehicleTuning DefaultCarTuning();

/// The chassis body of a car with this tuning.
BodyDef CarChassisDef(const VehicleTuning& tuning, const Vec3& position, const Quat& rotation);
/// Wheels in the order front left, front right, rear left, rear right.
std::vector<WheelDef> CarWheelDefs(const VehicleTuning& tuning);

struct Car {
  BodyId chassis;
  VehicleId vehicle;
};

/// Creates the chassis body and the vehicle on it.
Car CreateCar(PhysicsWorld& world, const VehicleTuning& tuning, const Vec3& position,
              const Quat& rotation = glm::identity<Quat>());

struct DriveInput {
  float throttle = 0.0f;  // -1 (reverse) .. 1 (forward)
  float brake = 0.0f;     // 0 .. 1
  float steering = 0.0f;  // -1 (left) .. 1 (right)
  bool handbrake = false;
};

/// Total motor torque for a throttle at a forward speed: full at rest, none at the top speed.
float MotorTorque(const VehicleTuning& tuning, float throttle, float forwardSpeed);
/// Steer angle in degrees for full steering at a speed; it narrows as the car goes faster.
float SteerRange(const VehicleTuning& tuning, float speed);
/// Sets every wheel's motor torque, brake torque and steer angle from the driver's input.
void ApplyDrive(PhysicsWorld& world, VehicleId vehicle, const VehicleTuning& tuning, const DriveInput& input);

}  // namespace eng::phys
