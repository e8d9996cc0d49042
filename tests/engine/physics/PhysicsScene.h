/*
 * Gives physics tests an engine of their own, helpers that fill its scene, and a component that
 * turns contact callbacks into text. A test builds objects, attaches a ContactLog, advances time
 * with Step and compares the recorded lines. Callbacks arrive while frames run, so the logs are
 * read between steps.
 */
#pragma once
// A fresh engine with an empty scene, and small builders for the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/support/TestSupport.h"

namespace physics_scene {

using namespace eng;

/// Writes down every contact callback it gets: "trigger_enter Ball Player" and so on.
class ContactLog : public Component {
 public:
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& c) override { Add("trigger_enter", c); }
  void OnTriggerExit(Collider& c) override { Add("trigger_exit", c); }
  void OnCollisionEnter(const Collision& c) override {
    Add("collision_enter", *c.collider);
    // Keeps a copy, so a test can read values such as relativeVelocity after the callback has
    // returned.
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override { Add("collision_exit", *c.collider); }
  int Count(const std::string& prefix) const {
    int n = 0;
    // rfind from position 0 matches only at the start of the line: "trigger_exit Racer" counts
    // "trigger_exit Racer RacerCollider".
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }

 private:
  void Add(const char* what, Collider& other) {
    // Name and tag are copied as text now, so the line stays readable if the other object is
    // destroyed later.
    lines.push_back(std::string(what) + " " + other.gameObject().name + " " + other.tag());
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  // Declared before the engine, which is built from its path; members are destroyed in reverse, so
  // the directory outlives the engine.
  testsupport::TempDir tmp;
  Engine engine{EngineConfig{.dataDir = tmp.path()}};

  // Fixtures that override this call it first, so that their objects go into the new scene.
  void SetUp() override { engine.NewScene("Test"); }

  /// One frame of exactly one physics step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Frame(Time::fixedDeltaTime);
  }
  PhysicsSystem& physics() { return *PhysicsSystem::Current(); }

  /// A static box whose top face is at y = top.
  GameObject& Ground(float top = 0.0f, float half = 50.0f) {
    GameObject& g = GameObject::Create("Ground");
    g.tag = "GroundCollider";
    // The box is 1 m thick, so its centre lies 0.5 below the top: y = -0.5 for top = 0.
    g.transform().SetPosition({0, top - 0.5f, 0});
    g.AddComponent<BoxCollider>().size = {2 * half, 1, 2 * half};
    return g;
  }

  /// Flat height-field ground at y = 0 reaching `half` each way.
  GameObject& FlatTerrain(float half = 100.0f, int samples = 51) {
    GameObject& g = GameObject::Create("Terrain");
    g.tag = "terrain";
    auto& t = g.AddComponent<TerrainCollider>();
    t.size = {2 * half, 1, 2 * half};
    // One height per grid point, samples * samples in all; the defaults put 51 points across 200
    // m, 4 m apart.
    t.SetHeights(samples, samples, std::vector<float>(size_t(samples * samples), 0.0f));
    return g;
  }

  GameObject& Ball(const std::string& name, const Vec3& at, float radius = 0.25f) {
    GameObject& b = GameObject::Create(name);
    b.transform().SetPosition(at);
    b.AddComponent<SphereCollider>().radius = radius;
    b.AddComponent<Rigidbody>();
    return b;
  }

  // `size` is the full edge length. Without a Rigidbody the volume stays where it is put.
  GameObject& TriggerBox(const std::string& name, const Vec3& at, const Vec3& size) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(at);
    auto& box = g.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return g;
  }
};

}  // namespace physics_scene
