#pragma once
// The engine: owns every scene object, runs the frame, schedules name-addressed calls and
// routines, and loads scenes. One engine is current at a time (tests make a fresh one each).
// Its parts live in internal headers: the object store and lifecycle (EngineInternal.h), the
// scheduler of calls and routines (Scheduler.h), scene switching (SceneSwitch.h), copying object
// trees (Instantiate.h).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace eng {

class Engine;

struct EngineConfig {
  std::filesystem::path dataDir;     // persistent data: store, log file, screenshots
  std::filesystem::path contentDir;  // content/ (build.json, scenes, prefabs, audio, ...)
  uint64_t seed = 0;
  bool seeded = false;  // false: seed from the clock
  bool headless = true;
  bool renderOffscreen = false;  // headless but with real GL frames
  std::string platform = "desktop";  // or "android-sim"
  bool logToStderr = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();
  const EngineConfig& config() const { return config_; }

  /// Runs one whole frame of `realSeconds` of wall time.
  void Frame(double realSeconds);

  // Systems, added by modules (TRUCK_SYSTEM) when the engine starts.
  template <class S>
  S* GetSystem() const {
    for (auto& s : systems_)
      if (auto* p = dynamic_cast<S*>(s.get())) return p;
    return nullptr;
  }
  /// Shuts systems down (closing the store) before the engine goes; called by the destructor too.
  void Shutdown();

  TimeState& time() { return time_; }
  MainThreadQueue& mainThread() { return mainThread_; }

  // Scenes.
  void SetSceneSource(std::unique_ptr<SceneSource> source);
  SceneSource* sceneSource() const;
  Scene& ActiveScene();
  Scene& PersistentScene();
  /// Replaces the active scene at the end of the frame. Unknown names write an error line.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  /// Builds over several frames; see AsyncOperation.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  /// Replaces the active scene now, between frames (automation's `load`). False with `error` set on failure.
  bool LoadSceneNow(int buildIndex, std::string& error);
  /// How many scene loads have failed in this run (unknown name, missing or invalid file); the
  /// active scene stays. Loading panels watch it so that a failure never leaves them up.
  int64_t sceneLoadFailures() const;
  /// The error line of the latest failed load ("" before the first).
  const std::string& lastSceneLoadError() const;
  /// An empty active scene with this name, replacing the current one now (tests build scenes in code).
  Scene& NewScene(const std::string& name, int buildIndex = -1);

  // Objects (used by GameObject, Instantiate, loaders).
  /// Creates an object whose callbacks wait until PlaceStaged (loaders and Instantiate build this way).
  GameObject& CreateStaged(std::string name, Transform* parent = nullptr);
  /// Puts built roots into the active scene (or under `parent`) and runs their creation callbacks.
  void PlaceStaged(GameObject& root, Transform* parent = nullptr);
  /// Deletes a staged tree that never got placed (a failed load).
  void DiscardStaged(GameObject& root);
  void DestroyLater(GameObject* o, float delay);
  void DestroyLater(Component* c, float delay);
  void DestroyNow(GameObject* o);
  void DestroyNow(Component* c);
  void MarkPersistent(GameObject& o);
  /// Frees destroyed objects; done at the end of each frame. Call between frames only.
  void CollectGarbage();
  size_t objectCount() const;

  // Scheduled calls by method name.
  void Schedule(Component& owner, NameId method, float delay, float period);
  void CancelScheduled(Component& owner, NameId method);  // method 0: all of the owner's
  bool IsScheduled(const Component& owner, NameId method) const;  // method 0: any
  size_t scheduledCount() const;

  // Routines.
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  size_t routineCount() const;

 private:
  class Store;
  class Scheduler;
  class SceneSwitch;
  class Instantiation;
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend GameObject& Instantiate(const GameObject&, Transform*);
  friend GameObject& Instantiate(const GameObject&, const Vec3&, const Quat&, Transform*);

  void RunFixedSteps();

  EngineConfig config_;
  TimeState time_;
  MainThreadQueue mainThread_;
  std::vector<std::unique_ptr<System>> systems_;
  bool shutDown_ = false;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<Store> store_;  // after the scheduler: it stops routines of what it destroys
  std::unique_ptr<SceneSwitch> scenes_;
};

}  // namespace eng
