#pragma once
// A fresh engine per test with the pieces the driving controls meet in play: a canvas with touch
// buttons pressed through the automation requests, a flat ground, a drivable vehicle built as the
// gameplay scene builds one, and a probe for the messages an input object receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"
#include "tests/support/TestSupport.h"

namespace drivingtest {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using json = nlohmann::json;

/// Records what an arrow pair sends to its input object, and the values mirrored to an arrow.
class InputProbe : public eng::Behaviour {
 public:
  std::vector<float> horizontal;
  std::vector<float> synced;
  int disabled = 0;
  void SetHorizontalInput(float v) { horizontal.push_back(v); }
  void SyncValue(float v) { synced.push_back(v); }
  void DisableAll() { ++disabled; }
  static void reflect(eng::Registry& r);
};

/// A vehicle as the gameplay scene holds one: body, box collider, four wheels, the engine's
/// vehicle controller reading its pedals by object.
struct Vehicle {
  GameObject* root = nullptr;
  eng::Rigidbody* body = nullptr;
  eng::VehicleController* controller = nullptr;
  std::vector<GameObject*> wheels;  // front left, front right, rear left, rear right
};

class DrivingTest : public ::testing::Test {
 protected:
  testsupport::TempDir tmp;
  eng::Engine engine{eng::EngineConfig{.dataDir = tmp.path(), .seed = 7, .seeded = true}};

  void SetUp() override { engine.NewScene("Test"); }

  void Frame(double seconds = 1.0 / 60) { engine.Frame(seconds); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Frames of 1/60 s until `seconds` of game time have passed.
  void GameSeconds(double seconds) {
    const double end = eng::Time::time() + seconds - 1e-9;
    for (int i = 0; i < int(seconds * 60) + 3 && eng::Time::time() < end; ++i) Frame();
  }

  static json Op(const json& request) {
    const auto* handler = eng::automation::Find(request.at("op").get<std::string>());
    if (!handler) throw std::runtime_error("no automation handler for " + request.at("op").get<std::string>());
    return (*handler)(request);
  }
  /// A finger going down on (or lifting from) a UI element.
  static bool Pointer(GameObject& element, const char* event) {
    return Op({{"op", "pointer"}, {"id", element.id()}, {"event", event}}).at("handled").get<bool>();
  }
  /// A full tap on a UI element.
  static bool Click(GameObject& element) { return Op({{"op", "click"}, {"id", element.id()}}).at("handled").get<bool>(); }

  GameObject& Canvas() {
    if (!canvas_) {
      canvas_ = &GameObject::Create("Canvas");
      canvas_->AddComponent<eng::Canvas>();
    }
    return *canvas_;
  }
  /// A raycast image on the canvas, `at` canvas units from its centre.
  GameObject& UiElement(const std::string& name, Vec2 at, Vec2 size = {120, 120}) {
    GameObject& o = GameObject::Create(name, &Canvas().transform());
    auto& rt = o.AddComponent<eng::RectTransform>();
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    o.AddComponent<eng::Image>();
    return o;
  }
  /// Binds a pointer event of an element to a registered method, as the scene editor does.
  static void BindTrigger(GameObject& element, eng::EventTriggerType event, GameObject& target,
                          const std::string& component, const std::string& method) {
    auto* trigger = element.GetComponent<eng::EventTrigger>();
    if (!trigger) trigger = &element.AddComponent<eng::EventTrigger>();
    eng::EventTriggerEntry entry;
    entry.eventID = event;
    entry.callback.bindings.push_back({&target, component, method, {}});
    trigger->triggers.push_back(entry);
  }
  static void BindClick(GameObject& button, GameObject& target, const std::string& component,
                        const std::string& method) {
    button.GetComponent<eng::Button>()->onClick.bindings.push_back({&target, component, method, {}});
  }

  static GameObject& Ground() {
    GameObject& g = GameObject::Create("Ground");
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<eng::BoxCollider>().size = Vec3(400, 1, 400);
    return g;
  }
  /// A four-wheeled vehicle standing on its wheels at `at`, tagged "Player"; without the controller
  /// the wheels take torque only from the caller.
  static Vehicle MakeVehicle(const std::string& name = "Truck", Vec3 at = {0, 0.9f, 0}, bool withController = true) {
    Vehicle v;
    v.root = &GameObject::Create(name);
    v.root->tag = "Player";
    v.root->transform().SetPosition(at);
    v.body = &v.root->AddComponent<eng::Rigidbody>();
    v.body->mass = 1200;
    v.root->AddComponent<eng::BoxCollider>().size = Vec3(1.8f, 0.8f, 4);
    const Vec3 spots[] = {{-0.8f, -0.3f, 1.3f}, {0.8f, -0.3f, 1.3f}, {-0.8f, -0.3f, -1.3f}, {0.8f, -0.3f, -1.3f}};
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = GameObject::Create(names[i], &v.root->transform());
      w.transform().SetLocalPosition(spots[i]);
      w.AddComponent<eng::WheelCollider>();
      v.wheels.push_back(&w);
    }
    if (withController) v.controller = &v.root->AddComponent<eng::VehicleController>();
    return v;
  }

  /// A registered field read as JSON, as automation's `get` reads it (private fields included).
  static json FieldOf(const eng::Component& c, const std::string& field) {
    const eng::FieldInfo* f = c.type() ? c.type()->Field(field) : nullptr;
    if (!f) throw std::runtime_error(c.TypeName() + " has no field " + field);
    return f->get(&c);
  }

 private:
  GameObject* canvas_ = nullptr;
};

}  // namespace drivingtest
