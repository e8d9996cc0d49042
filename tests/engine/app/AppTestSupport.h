#pragma once
// Drives an in-process automation server through its wire format, over a fresh engine per test.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/AutomationServer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "tests/support/TestSupport.h"

namespace apptest {

using json = nlohmann::json;

enum class ProbeMode { Idle, Run, Stop };

struct ProbeRecord : eng::Record {
  int laps = 0;
  std::string driver;
  static void reflect(eng::Registry& r);
};

/// A small game-like component with plain, reference, enum, record and static fields and methods.
class Probe : public eng::Behaviour {
 public:
  int count = 0;
  float speed = 1.5f;
  std::string label = "p";
  ProbeMode mode = ProbeMode::Idle;
  eng::Ref<eng::GameObject> target;
  eng::Ref<Probe> peer;
  std::vector<int> laps;
  ProbeRecord record;
  int starts = 0;
  int updates = 0;
  static int instances;

  void Start() override { ++starts; }
  void Update() override { ++updates; }

  void Bump() { ++count; }
  int Add(int n) { return count += n; }
  float Half(float f) { return f / 2; }
  void Rename(const std::string& s) { label = s; }
  void Aim(eng::GameObject* o) { target = o; }
  void Pair(Probe* p) { peer = p; }
  eng::GameObject* Target() { return target.get(); }
  void Boom() { throw std::runtime_error("boom"); }
  void Fail() { throw 42; }
  static int Grow(int by) { return instances += by; }

  static void reflect(eng::Registry& r);
};

/// Moves by a random step every frame: its position shows the engine's random sequence.
class Wanderer : public eng::Behaviour {
 public:
  void Update() override;
  static void reflect(eng::Registry& r);
};

/// A fresh engine with an empty scene and an automation server in front of it.
class ServerTest : public ::testing::Test {
 protected:
  explicit ServerTest(double frameSeconds = 1.0 / 60);

  /// Sends one request line; the answer must be exactly one JSON line with "ok".
  json Ask(const std::string& line);
  json Ask(const json& request) { return Ask(request.dump()); }
  /// The answer of a request that must succeed.
  json Ok(const json& request);
  /// The error of a request that must fail.
  std::string Err(const json& request);
  void Frame() { engine.Frame(1.0 / 60); }

  testsupport::TempDir dir;
  eng::Engine engine;
  eng::AutomationServer server;
};

}  // namespace apptest
