// Wheel colliders under a rigid body make a ray-cast vehicle; their readings follow the world's wheels.
#include <cmath>

#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Registry.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace {

using namespace physics_scene;

class Wheels : public PhysicsScene {
 protected:
  // The tuned default car as components: a 1200 kg box body and four wheels, front first.
  void SetUp() override {
    PhysicsScene::SetUp();
    FlatTerrain();
    car = &GameObject::Create("Car");
    car->transform().SetPosition({0, 1.2f, 0});
    auto& rb = car->AddComponent<Rigidbody>();
    rb.mass = 1200;
    rb.centerOfMass = {0, -0.45f, 0};
    car->AddComponent<BoxCollider>().size = {2, 1.5f, 4};
    const Vec3 at[] = {{-0.85f, -0.3f, 1.3f}, {0.85f, -0.3f, 1.3f}, {-0.85f, -0.3f, -1.3f}, {0.85f, -0.3f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = GameObject::Create("Wheel" + std::to_string(i), &car->transform());
      w.transform().SetLocalPosition(at[i]);
      wheel[i] = &w.AddComponent<WheelCollider>();
    }
  }
  GameObject* car = nullptr;
  WheelCollider* wheel[4] = {};
};

TEST_F(Wheels, AtRestEveryWheelStandsOnTheGroundWithItsSpringCompressedByItsShareOfTheWeight) {
  Step(150);
  ASSERT_TRUE(physics().VehicleOf(*car->GetComponent<Rigidbody>()));
  const float compression = 1200.0f * 9.81f / (4 * 30000.0f);
  for (WheelCollider* w : wheel) {
    EXPECT_TRUE(w->attached());
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->suspensionTravel(), 0.35f - compression, 0.005f);
    EXPECT_NEAR(w->rpm(), 0.0f, 1.0f);
    EXPECT_EQ(w->groundCollider(), GameObject::Find("Terrain")->GetComponent<Collider>());
    Vec3 p;
    Quat q;
    w->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 0.4f, 0.01f);  // the wheel's radius above the ground
    EXPECT_NEAR(glm::length(p - (w->transform().GetPosition() - Vec3(0, w->suspensionTravel(), 0))), 0.0f, 1e-3f);
  }
  // The same readings through the registry, as automation's `get` reads them.
  const TypeInfo* type = Registry::Get().Find("WheelCollider");
  EXPECT_EQ(type->Field("isGrounded")->get(wheel[0]), true);
  EXPECT_NEAR(type->Field("suspensionTravel")->get(wheel[0]).get<float>(), wheel[0]->suspensionTravel(), 1e-6f);
}

TEST_F(Wheels, RearTorqueDrivesTheCarAndTheWheelsTurnAtGroundSpeedOverTheirRadius) {
  Step(50);
  wheel[2]->motorTorque = wheel[3]->motorTorque = 800;
  Step(150);
  const Vec3 v = car->GetComponent<Rigidbody>()->velocity();
  const float forward = glm::dot(v, car->transform().Forward());
  EXPECT_GT(forward, 5.0f);
  const float expected = forward / (2.0f * 3.14159265f * 0.4f) * 60.0f;
  for (WheelCollider* w : wheel) EXPECT_NEAR(w->rpm(), expected, 0.03f * expected);

  // Braking every wheel stops it; the brake holds it still.
  for (WheelCollider* w : wheel) {
    w->motorTorque = 0;
    w->brakeTorque = 1500;
  }
  Step(250);
  EXPECT_LT(glm::length(car->GetComponent<Rigidbody>()->velocity()), 0.05f);
  for (WheelCollider* w : wheel) EXPECT_NEAR(w->rpm(), 0.0f, 1.0f);
}

TEST_F(Wheels, SteeredFrontWheelsTurnTheCarRightAndShowTheirSteerInTheirPose) {
  Step(50);
  wheel[0]->steerAngle = wheel[1]->steerAngle = 20;
  wheel[2]->motorTorque = wheel[3]->motorTorque = 500;
  Step(100);
  // A positive yaw turns +Z toward +X: the car heads right of where it started.
  const Vec3 f = car->transform().Forward();
  EXPECT_GT(f.x, 0.3f);
  Vec3 p;
  Quat q;
  wheel[0]->GetWorldPose(p, q);
  // The wheel's spin axis is its own x: steered 20° right of the body's right axis.
  const Vec3 axle = q * Vec3(1, 0, 0);
  const float angle = glm::degrees(std::atan2(glm::dot(glm::cross(car->transform().Right(), axle), car->transform().Up()),
                                              glm::dot(car->transform().Right(), axle)));
  EXPECT_NEAR(angle, 20.0f, 1.0f);
}

TEST_F(Wheels, AKinematicOrLiftedCarHasNoGroundAndFullyExtendedSuspension) {
  Step(100);
  auto& rb = *car->GetComponent<Rigidbody>();
  rb.isKinematic = true;
  car->transform().SetPosition({0, 5, 0});
  Step(5);
  for (WheelCollider* w : wheel) {
    EXPECT_FALSE(w->isGrounded());
    EXPECT_EQ(w->groundCollider(), nullptr);
  }
  rb.isKinematic = false;
  Step(3);  // still in the air: 5 m up, falling
  for (WheelCollider* w : wheel) {
    EXPECT_FALSE(w->isGrounded());
    EXPECT_NEAR(w->suspensionTravel(), w->suspensionDistance, 1e-4f);
  }
  Step(150);
  for (WheelCollider* w : wheel) EXPECT_TRUE(w->isGrounded());
}

TEST_F(Wheels, ChangingAWheelRebuildsTheVehicle) {
  Step(100);
  const float before = car->transform().GetPosition().y;
  for (WheelCollider* w : wheel) {
    w->suspensionDistance = 0.6f;
    w->FieldsChanged();  // a write from C++ to a live wheel is reported
  }
  Step(150);
  // Longer springs at the same stiffness hold the body higher by the extra length.
  EXPECT_NEAR(car->transform().GetPosition().y - before, 0.25f, 0.01f);
  wheel[3]->gameObject().SetActive(false);
  Step();
  EXPECT_FALSE(wheel[3]->attached());
  EXPECT_TRUE(wheel[0]->attached());
}

}  // namespace
