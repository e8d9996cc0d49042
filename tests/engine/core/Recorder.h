/*
 * Callbacks and test calls on a Recorder append "label.what" to one shared event list, so a test
 * can compare the exact order of calls across several objects. EngineTest builds objects and
 * labelled recorders in an engine of its own, steps it with Frame and drains the list with Take.
 * The list outlives a single test, so the fixture empties it before each one.
 */
#pragma once
// A test component that records every callback it gets, with its own label.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Registry.h"

namespace coretest {

// The static local in an inline function gives one list to every source file that includes this
// header.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

class Recorder : public eng::Behaviour {
 public:
  std::string label = "r";
  int count = 0;
  float lastFloat = 0;
  std::string lastText;
  eng::Ref<eng::GameObject> other;
  eng::Ref<Recorder> peer;
  std::vector<eng::Ref<eng::GameObject>> list;

  Recorder() = default;
  explicit Recorder(std::string l) : label(std::move(l)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Ping() { ++count; Note("Ping"); }
  void TakeFloat(float f) { lastFloat = f; Note("TakeFloat"); }
  void TakeText(const std::string& s) { lastText = s; Note("TakeText"); }
  void TakeObject(eng::GameObject* o) { other = o; Note("TakeObject"); }
  // Unlike the other registered methods it notes nothing, so calling it leaves the expected events
  // unchanged.
  int Count() const { return count; }

  void Note(const std::string& what) { Events().push_back(label + "." + what); }

  static void reflect(eng::Registry& r) {
    using Self = Recorder;
    r.Component<Self>("Recorder")
        .Base<eng::Behaviour>()
        TRUCK_FIELDS(label, count, other, peer, list)
        TRUCK_METHODS(Ping, TakeFloat, TakeText, TakeObject, Count);
  }
};

/// A bare engine with an empty scene for each test.
struct EngineTest : ::testing::Test {
  eng::Engine engine{eng::EngineConfig{}};
  EngineTest() {
    engine.NewScene("Test");
    // Cleared after NewScene, so a test starts with an empty list whatever ran before.
    Events().clear();
  }
  void Frame(double dt = 1.0 / 60) { engine.Frame(dt); }
  // Copies, then clears: a second call with nothing noted in between returns an empty vector.
  std::vector<std::string> Take() {
    auto e = Events();
    Events().clear();
    return e;
  }
  eng::GameObject& Make(const std::string& name, eng::Transform* parent = nullptr) {
    return eng::GameObject::Create(name, parent);
  }
  Recorder& Rec(eng::GameObject& o, const std::string& label) {
    return o.AddComponent<Recorder>(label);
  }
};

}  // namespace coretest
