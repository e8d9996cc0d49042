#pragma once
// The engine: owns every scene object, runs the frame, schedules name-addressed calls and
// routines, and loads scenes. One engine is current at a time (tests make a fresh one each).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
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

/// An engine service with hooks at fixed moments of the frame (input, physics, UI, audio, render).
class System {
 public:
  virtual ~System() = default;
  /// Step 1 of the frame, after the main-thread queue.
  virtual void OnFrameStart() {}
  /// Inside step 2, after the physics-step callbacks of one fixed step.
  virtual void OnFixedStep(float /*dt*/) {}
  /// After the after-frame callbacks, before rendering.
  virtual void OnLateFrame() {}
  /// Step 7.
  virtual void OnRender() {}
  /// After deferred destroys and any scene change.
  virtual void OnFrameEnd() {}
  /// A scene became active (after its objects' creation callbacks).
  virtual void OnSceneActivated(Scene&) {}
  /// The engine is shutting down (close files and devices).
  virtual void OnShutdown() {}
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
  using SystemFactory = std::unique_ptr<System> (*)(Engine&);
  static bool RegisterSystem(int order, SystemFactory factory);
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
  SceneSource* sceneSource() const { return source_.get(); }
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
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
  int64_t sceneLoadFailures() const { return sceneLoadFailures_; }
  /// The error line of the latest failed load ("" before the first).
  const std::string& lastSceneLoadError() const { return lastSceneLoadError_; }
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
  size_t objectCount() const { return objects_.size(); }

  // Scheduled calls by method name.
  void Schedule(Component& owner, NameId method, float delay, float period);
  void CancelScheduled(Component& owner, NameId method);  // method 0: all of the owner's
  bool IsScheduled(const Component& owner, NameId method) const;  // method 0: any
  size_t scheduledCount() const { return schedule_.size(); }

  // Routines.
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  size_t routineCount() const {
    size_t n = 0;
    for (auto& r : routines_) n += r.frame ? 1 : 0;
    return n;
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend GameObject& Instantiate(const GameObject&, Transform*);
  friend GameObject& Instantiate(const GameObject&, const Vec3&, const Quat&, Transform*);

  GameObject& NewObject(std::string name);
  Component& Attach(GameObject& o, std::unique_ptr<Component> c);
  void SetActive(GameObject& o, bool active);
  void Propagate(GameObject& o, bool activeNow);
  void Activate(Component& c);  // the object became active in hierarchy
  void Deactivate(Component& c);
  void SetEnabled(Component& c, bool enabled);
  void Reparent(Transform& t, Transform* parent);
  void RemoveRoot(GameObject& o);
  void AddRoot(GameObject& o, Scene& s);
  void Unstage(GameObject& o);
  void RunCreation(GameObject& o);
  void CallDestroyCallbacks(GameObject& o);
  void Delete(GameObject& o);
  void Forget(Component& c);
  GameObject& CloneTree(const GameObject& src, std::unordered_map<const GameObject*, GameObject*>& map, Transform* parent);

  void RunFixedSteps();
  void RunStarts();
  void RunScheduled();
  void RunRoutines();
  void RunDestroys();
  void RunSceneChange();
  void SceneLoadFailed(const std::string& error);
  bool SwitchScene(int buildIndex, std::unique_ptr<SceneBuild> build, std::string& error);
  void CompactLive();

  EngineConfig config_;
  TimeState time_;
  MainThreadQueue mainThread_;
  std::vector<std::unique_ptr<System>> systems_;
  bool shutDown_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed, freed at the end of the frame
  std::vector<std::unique_ptr<Component>> deadComponents_;
  // Per-frame lists (Update, LateUpdate, FixedUpdate) in creation order, each holding only the
  // components whose type has that callback; nullptr where one was removed.
  enum FrameList { kUpdateList = 0, kLateList = 1, kFixedList = 2 };
  std::vector<Component*> live_[3];
  size_t liveHoles_[3] = {0, 0, 0};
  void RunList(FrameList list, const char* what, void (Component::*callback)());
  std::vector<Ref<Component>> startQueue_;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> staging_;
  std::unique_ptr<SceneSource> source_;
  int pendingScene_ = -1;
  int64_t sceneLoadFailures_ = 0;
  std::string lastSceneLoadError_;
  struct AsyncLoad {
    int buildIndex = -1;
    std::unique_ptr<SceneBuild> build;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<AsyncLoad> asyncLoads_;

  struct Scheduled {
    double due;
    uint64_t seq;
    Handle owner;
    NameId method;
    float period;  // < 0: once
    uint32_t epoch;
  };
  struct Later {
    bool operator()(const Scheduled& a, const Scheduled& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  struct InvokeState {
    NameId method;
    uint32_t epoch;
    int pending;
  };
  std::vector<Scheduled> schedule_;  // a heap ordered by (due, seq)
  std::unordered_map<uint64_t, std::vector<InvokeState>> invokeStates_;
  uint64_t scheduleSeq_ = 0;
  InvokeState& StateFor(const Component& owner, NameId method);

  struct TimedDestroy {
    double due;
    uint64_t seq;
    Handle target;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<Handle> endOfFrameDestroys_;

  struct RoutineEntry {
    Handle owner;
    Routine::Handle frame;
  };
  std::vector<RoutineEntry> routines_;
};

/// Registers a system factory run when each engine starts; lower `order` comes first in every hook.
#define TRUCK_SYSTEM(Type, order)                      \
  static const bool truck_system_##Type = ::eng::Engine::RegisterSystem( \
      order, [](::eng::Engine& e) -> std::unique_ptr<::eng::System> { return std::make_unique<Type>(e); })

}  // namespace eng
