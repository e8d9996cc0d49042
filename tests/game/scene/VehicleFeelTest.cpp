// How the vehicles of the game corner: on a flat pad, held at a steady speed on a steady steering
// input, each leans out of the turn and loads its outer wheels, within the figures of
// docs/vehicle-tuning.md, and lets go before it pulls more than about one g sideways.
#include <cmath>
#include <cstdio>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/game/play/GamePlayScene.h"

using namespace gameplaytest;
using eng::Vec3;

namespace {

const char* kNames[] = {"PlainTruck", "CrateTruck", "FlatbedTruck", "TipperTruck"};

struct Corner {
  float rollDeg = 0;      // lean out of the turn
  float lateralG = 0;     // v × yaw rate over g
  float outerShare = 0;   // the outer wheels' share of the suspension compression
};

class VehicleFeelTest : public GamePlayScene, public ::testing::WithParamInterface<int> {
 protected:
  eng::GameObject* truck = nullptr;
  void SetUp() override {
    GamePlayScene::SetUp();
    Start({{"SelectedTask", 0}, {"SelectedVehicle", GetParam()}, {"FreeMode", 1}});
    // A flat pad high over the middle of the hill world, clear of everything.
    eng::GameObject& pad = eng::GameObject::Create("Pad");
    pad.transform().SetPosition(Vec3(0, 299.5f, 0));
    pad.AddComponent<eng::BoxCollider>().size = Vec3(300, 1, 300);
    truck = &At(std::string("/Vehicles/") + kNames[GetParam()]);
    truck->transform().SetPositionAndRotation(Vec3(0, 300.2f, -60), eng::QuatFromEuler(Vec3(0, 0, 0)));
    truck->GetComponent<eng::Rigidbody>()->SetVelocity(Vec3(0));
    GameSeconds(1);
  }
  /// Holds `speed` m/s on steering `steer` for 8 s, then averages the last 2 s.
  Corner Turn(float speed, float steer) {
    auto& car = *truck->GetComponent<eng::VehicleController>();
    car.inputMode = eng::VehicleInputMode::Script;
    Corner c;
    int n = 0;
    for (int i = 0; i < 10 * 60; ++i) {
      const float v = car.forwardSpeed();
      const float gas = std::clamp((speed - v) * 0.6f, 0.0f, 1.0f), brake = std::clamp((v - speed) * 0.6f, 0.0f, 1.0f);
      car.Drive(steer, gas, brake);
      Frame();
      if (i < 8 * 60) continue;
      const eng::Transform& t = truck->transform();
      const Vec3 w = truck->GetComponent<eng::Rigidbody>()->angularVelocity();
      // Turning right (positive steer) the body leans left: its right side rises.
      c.rollDeg += glm::degrees(std::asin(t.Right().y)) * (steer > 0 ? 1 : -1);
      c.lateralG += std::abs(v * w.y) / 9.81f;
      float outer = 0, all = 0;
      for (const auto& wheel : car.wheels()) {
        const float squeeze = wheel->suspensionDistance - wheel->suspensionTravel();
        const bool left = wheel->transform().localPosition().x < 0;
        all += squeeze;
        if (left == (steer > 0)) outer += squeeze;
      }
      c.outerShare += all > 0 ? outer / all : 0;
      ++n;
    }
    c.rollDeg /= n;
    c.lateralG /= n;
    c.outerShare /= n;
    return c;
  }
};

TEST_P(VehicleFeelTest, LeansAndLoadsItsOuterWheelsInASteadyTurn) {
  const Corner c = Turn(12, 0.5f);
  std::printf("[figure] %s at 12 m/s, steer 0.5: %.2f g, roll %.1f deg, outer wheels %.0f %% of the load\n", kNames[GetParam()],
              c.lateralG, c.rollDeg, 100 * c.outerShare);
  EXPECT_GT(c.lateralG, 0.3f);
  EXPECT_GT(c.rollDeg, 2.0f);
  EXPECT_LT(c.rollDeg, 7.0f);
  EXPECT_GT(c.outerShare, 0.6f);
  EXPECT_LT(c.outerShare, 0.95f) << "the inner wheels keep some load";
}

TEST_P(VehicleFeelTest, LetsGoBeforeAnImplausibleGrip) {
  const Corner c = Turn(17, 1.0f);
  std::printf("[figure] %s at 17 m/s, full lock: %.2f g, roll %.1f deg\n", kNames[GetParam()], c.lateralG, c.rollDeg);
  EXPECT_LT(c.lateralG, 1.0f);
  EXPECT_GT(c.rollDeg, 2.0f);
  EXPECT_GT(truck->transform().Up().y, 0.8f) << "it stays on its wheels";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleFeelTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::string(kNames[info.param]); });

}  // namespace
