#pragma once
// A fresh engine with ground, a car built by VehicleController::BuildCar, and a miniature of the
// game's side of the controls: an input source whose race button gives gas in forward gear and
// brake in reverse, a gear button, and two ramping steering arrows, as the game wires them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/IVehicleInputSource.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/support/TestSupport.h"

namespace vehicle_scene {

using namespace eng;

/// The game's config in small: the held race button is gas in forward gear, brake in reverse.
class TestConfig : public Behaviour, public IVehicleInputSource {
 public:
  bool racePressed = false;
  bool forward = true;
  float VehicleRaceInput() const override { return racePressed && forward ? 1.0f : 0.0f; }
  float VehicleBrakeInput() const override { return racePressed && !forward ? 1.0f : 0.0f; }
};

class RaceButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Ref<TestConfig> config;
  void OnPointerDown(PointerEventData&) override { config->racePressed = true; }
  void OnPointerUp(PointerEventData&) override { config->racePressed = false; }
};

class GearButton : public Behaviour, public IPointerClickHandler {
 public:
  Ref<TestConfig> config;
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override {
    config->forward = !config->forward;
    ++clicks;
  }
};

/// A press-and-hold control whose value ramps 3 per second toward 1 while pressed and back to 0.
class TestArrow : public Behaviour, public IPedalInput, public IPointerDownHandler, public IPointerUpHandler {
 public:
  float input = 0.0f;
  bool pressing = false;
  float PedalValue() const override { return input; }
  void OnPointerDown(PointerEventData&) override { pressing = true; }
  void OnPointerUp(PointerEventData&) override { pressing = false; }
  void Update() override {
    input = std::clamp(input + (pressing ? 3.0f : -3.0f) * Time::deltaTime(), 0.0f, 1.0f);
  }
};

class VehicleScene : public ::testing::Test {
 protected:
  testsupport::TempDir tmp;
  Engine engine{EngineConfig{.dataDir = tmp.path()}};
  VehicleController* car = nullptr;
  TestConfig* config = nullptr;
  GameObject* race = nullptr;
  GameObject* gear = nullptr;
  GameObject* left = nullptr;
  GameObject* right = nullptr;

  void SetUp() override { engine.NewScene("Test"); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  void Seconds(float s) { Frames(int(std::lround(s * 60.0f))); }

  /// Ground from a height function over a square of 2 × half metres, sampled every `cell` metres.
  GameObject& Ground(float half, const std::function<float(float, float)>& height, float cell = 2.0f) {
    GameObject& g = GameObject::Create("Ground");
    g.tag = "terrain";
    auto& t = g.AddComponent<TerrainCollider>();
    const int n = int(2 * half / cell) + 1;
    std::vector<float> h;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) h.push_back(height(-half + cell * float(c), -half + cell * float(r)));
    t.size = {2 * half, 1, 2 * half};
    t.SetHeights(n, n, std::move(h));
    return g;
  }
  GameObject& FlatGround(float half = 200.0f) {
    return Ground(half, [](float, float) { return 0.0f; }, half > 500.0f ? 10.0f : 2.0f);
  }

  /// The tuned car dropped from 1 m above `at`, with the test config beside its controller.
  VehicleController& Car(const Vec3& at = Vec3(0.0f), float heading = 0.0f) {
    car = &VehicleController::BuildCar("Car", at + Vec3(0, 1.0f, 0), QuatFromEuler({0, heading, 0}));
    car->gameObject().tag = "Player";
    config = &car->gameObject().AddComponent<TestConfig>();
    return *car;
  }

  /// The on-screen race and gear buttons and the steering arrows, wired to the config and the car.
  void Controls() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto element = [&](const char* name, Vec2 at) -> GameObject& {
      GameObject& o = GameObject::Create(name, &canvas.transform());
      auto& rt = o.AddComponent<RectTransform>();
      rt.SetAnchoredPosition(at);
      rt.SetSizeDelta({120, 120});
      o.AddComponent<Image>();
      return o;
    };
    race = &element("Race", {500, -250});
    race->AddComponent<RaceButton>().config = config;
    gear = &element("Gear", {350, -250});
    gear->AddComponent<GearButton>().config = config;
    left = &element("Left", {-500, -250});
    left->AddComponent<TestArrow>();
    right = &element("Right", {-350, -250});
    right->AddComponent<TestArrow>();
    car->leftArrow = left;
    car->rightArrow = right;
  }

  static void Press(GameObject& o, bool down) {
    EventSystem::current()->Deliver(o, down ? EventTriggerType::PointerDown : EventTriggerType::PointerUp);
  }
  Rigidbody& Body() { return *car->rigidbody(); }
  /// Horizontal distance from the car to a point.
  float DistanceTo(const Vec3& p) const {
    Vec3 d = p - car->transform().GetPosition();
    d.y = 0;
    return glm::length(d);
  }
};

}  // namespace vehicle_scene
