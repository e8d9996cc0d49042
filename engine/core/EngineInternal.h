#pragma once
// Internal to the engine: the object store and the lifecycle. It owns every object, the scenes'
// root lists, the per-frame callback lists and the deferred destroys, and runs creation,
// activation, disable and destroy callbacks. Included by the engine's own parts only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MessageTable.h"

namespace eng {

class Engine::Store {
 public:
  Store(TimeState& time, Scheduler& scheduler);
  ~Store();

  // First, so it goes last: objects point into it until they are deleted.
  MessageTables messageTables;

  // Objects and components.
  GameObject& NewObject(std::string name);
  GameObject& CreateStaged(std::string name, Transform* parent);
  void PlaceStaged(GameObject& root, Transform* parent);
  void DiscardStaged(GameObject& root);
  Component& Attach(GameObject& o, std::unique_ptr<Component> c);
  void Reparent(Transform& t, Transform* parent);
  void AddRoot(GameObject& o, Scene& s);
  void RemoveRoot(GameObject& o);
  void MarkPersistent(GameObject& o);

  // The lifecycle.
  void SetActive(GameObject& o, bool active);
  /// Sets the subtree's active-in-hierarchy state, running enable or disable callbacks.
  void Propagate(GameObject& o, bool activeNow);
  void SetEnabled(Component& c, bool enabled);
  void DestroyLater(GameObject* o, float delay);
  void DestroyLater(Component* c, float delay);
  void DestroyNow(GameObject* o);
  void DestroyNow(Component* c);
  /// Destroys every root of the active scene and puts these built roots in their place.
  void ReplaceActiveScene(const std::string& name, int buildIndex, std::vector<GameObject*> roots);
  /// Destroys everything, persistent objects included (the engine is going).
  void DestroyAll();
  void CollectGarbage();

  // The frame's steps that belong to objects.
  enum FrameList { kUpdateList = 0, kLateList = 1, kFixedList = 2 };
  void RunList(FrameList list, const char* what, void (Component::*callback)());
  void RunStarts();
  void RunDestroys();
  void CompactLive();

  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<Scene> staging;
  std::vector<std::unique_ptr<GameObject>> objects;

 private:
  void Activate(Component& c);  // the object became active in hierarchy
  void Deactivate(Component& c);
  void Unstage(GameObject& o);
  void RunCreation(GameObject& o);
  void CallDestroyCallbacks(GameObject& o);
  void Delete(GameObject& o);
  void Forget(Component& c);

  TimeState& time_;
  Scheduler& scheduler_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed, freed at the end of the frame
  std::vector<std::unique_ptr<Component>> deadComponents_;
  // Per-frame lists (Update, LateUpdate, FixedUpdate) in creation order, each holding only the
  // components whose type has that callback; nullptr where one was removed.
  std::vector<Component*> live_[3];
  size_t liveHoles_[3] = {0, 0, 0};
  std::vector<Ref<Component>> startQueue_;

  struct TimedDestroy {
    double due;
    Handle target;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<Handle> endOfFrameDestroys_;
};

}  // namespace eng
