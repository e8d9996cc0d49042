/*
 * Runs the game frame by frame and owns every object in it. Frame advances the clocks, then runs
 * fixed steps, Start, Update, scheduled calls, routines, LateUpdate, rendering, and last the
 * destroys and the scene change. The store moves each component through Awake, OnEnable, Start,
 * OnDisable and OnDestroy, with flags on the component recording which have run. Callbacks may
 * hide, destroy or create objects at any point, so loops go by index or over copies, and flags are
 * set before the callback they record. Destroyed memory is kept until CollectGarbage, so pointers
 * held further up the call stack stay readable.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/CallbackGuard.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSwitch.h"
#include "engine/core/Scheduler.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {
// Set by the constructor and cleared last in the destructor, so callbacks run during teardown can
// still call Engine::Current().
Engine* g_current = nullptr;
}  // namespace

// ---- the engine ----

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (g_current) throw std::logic_error("only one engine may run at a time");
  // Set before the parts are built, so code they run can already reach the engine through
  // Current().
  g_current = this;
  Registry::Get();  // every type registered before anything is created
  // The store keeps a reference to the scheduler, so the scheduler has to exist first.
  scheduler_ = std::make_unique<Scheduler>(time_);
  store_ = std::make_unique<Store>(time_, *scheduler_);
  scenes_ = std::make_unique<SceneSwitch>(*this);
  Random::InitState(config_.seeded ? config_.seed
                                   : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (!config_.dataDir.empty()) Log::SetFile(config_.dataDir / "truckgame.log");
  Log::SetEchoToStderr(config_.logToStderr);
  systems_ = MakeSystems(*this);
}

// Systems are told to shut down while all objects still exist, but are freed only after the
// objects' destroy callbacks have run, since those may still use them.
Engine::~Engine() {
  Shutdown();
  store_->DestroyAll();  // callbacks run as on any destroy
  scheduler_.reset();    // routine frames go while the engine is still current
  systems_.clear();
  Log::SetFile({});
  g_current = nullptr;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set before the loop, so an explicit Shutdown followed by the destructor, or a call from within
  // OnShutdown, notifies each system once.
  shutDown_ = true;
  for (auto& s : systems_) s->OnShutdown();
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

// ---- the frame (docs/architecture.md lists the steps) ----

void Engine::Frame(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = float(realSeconds);
  t.unscaledTime += realSeconds;
  // The cap applies to game time before scaling; unscaled time keeps the full length of a slow
  // frame. With a time scale of 0 deltaTime is 0, so Update still runs but game time stands still
  // and no new fixed steps build up.
  t.deltaTime = float(std::min(realSeconds, double(Time::maximumDeltaTime)) * t.timeScale);
  t.time += t.deltaTime;
  Store& store = *store_;

  mainThread_.Drain();                                            // 1
  for (auto& s : systems_) s->OnFrameStart();
  RunFixedSteps();                                                // 2
  // Start comes after the fixed steps and before Update. RunList skips components that have not
  // started, so a new component's first FixedUpdate comes in a later frame than its Start.
  store.RunStarts();                                              // 3
  store.RunList(Store::kUpdateList, "Update", &Component::Update);  // 4
  scheduler_->RunDueCalls();                                      // 5
  scheduler_->RunRoutines();
  store.RunList(Store::kLateList, "LateUpdate", &Component::LateUpdate);  // 6
  for (auto& s : systems_) s->OnLateFrame();
  for (auto& s : systems_) s->OnRender();                         // 7
  // Destroys wait until after rendering, so an object passed to Destroy() during Update is still
  // there for LateUpdate and drawing in that frame.
  store.RunDestroys();                                            // 8
  scenes_->RunSceneChange();
  for (auto& s : systems_) s->OnFrameEnd();
  store.CompactLive();
  store.CollectGarbage();
}

void Engine::RunFixedSteps() {
  TimeState& t = time_;
  t.fixedAccumulator += t.deltaTime;
  // A tiny tolerance so that 1/60-second frames give exactly 5 steps in 6 frames, not 4.
  while (t.fixedAccumulator + 1e-7 >= Time::fixedDeltaTime) {
    t.fixedAccumulator -= Time::fixedDeltaTime;
    t.inFixedStep = true;
    store_->RunList(Store::kFixedList, "FixedUpdate", &Component::FixedUpdate);
    for (auto& s : systems_) s->OnFixedStep(Time::fixedDeltaTime);
    t.inFixedStep = false;
  }
  // The tolerance can start a step slightly early. With a step of 0.02, an accumulator of
  // 0.01999995 passes the test and leaves about -0.00000005, which is reset here instead of being
  // carried as debt.
  if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
}

// ---- the public API, handed to the parts ----

GameObject& Engine::CreateStaged(std::string name, Transform* parent) { return store_->CreateStaged(std::move(name), parent); }
void Engine::PlaceStaged(GameObject& root, Transform* parent) { store_->PlaceStaged(root, parent); }
void Engine::DiscardStaged(GameObject& root) { store_->DiscardStaged(root); }
void Engine::DestroyLater(GameObject* o, float delay) { store_->DestroyLater(o, delay); }
void Engine::DestroyLater(Component* c, float delay) { store_->DestroyLater(c, delay); }
void Engine::DestroyNow(GameObject* o) { store_->DestroyNow(o); }
void Engine::DestroyNow(Component* c) { store_->DestroyNow(c); }
void Engine::MarkPersistent(GameObject& o) { store_->MarkPersistent(o); }
void Engine::CollectGarbage() { store_->CollectGarbage(); }
size_t Engine::objectCount() const { return store_->objects.size(); }

void Engine::Schedule(Component& owner, NameId method, float delay, float period) { scheduler_->Schedule(owner, method, delay, period); }
void Engine::CancelScheduled(Component& owner, NameId method) { scheduler_->Cancel(owner, method); }
bool Engine::IsScheduled(const Component& owner, NameId method) const { return scheduler_->IsScheduled(owner, method); }
size_t Engine::scheduledCount() const { return scheduler_->scheduledCount(); }
void Engine::StartRoutine(Component& owner, Routine routine) { scheduler_->StartRoutine(owner, std::move(routine)); }
void Engine::StopRoutines(const Component& owner) { scheduler_->StopRoutines(owner); }
size_t Engine::routineCount() const { return scheduler_->routineCount(); }

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) { scenes_->source = std::move(source); }
SceneSource* Engine::sceneSource() const { return scenes_->source.get(); }
Scene& Engine::ActiveScene() { return *store_->active; }
Scene& Engine::PersistentScene() { return *store_->persistent; }

// Only asks for the change; the scene is replaced when Frame reaches RunSceneChange. A negative
// index from Find means there is no such scene, and nothing is requested.
bool Engine::LoadScene(const std::string& name) {
  const int idx = scenes_->Find(name);
  if (idx >= 0) scenes_->Request(idx);
  return idx >= 0;
}

bool Engine::LoadScene(int buildIndex) {
  const int idx = scenes_->Find(buildIndex);
  if (idx >= 0) scenes_->Request(idx);
  return idx >= 0;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  const int idx = scenes_->Find(name);
  return idx >= 0 ? scenes_->BeginAsync(idx) : nullptr;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  const int idx = scenes_->Find(buildIndex);
  return idx >= 0 ? scenes_->BeginAsync(idx) : nullptr;
}

bool Engine::LoadSceneNow(int buildIndex, std::string& error) { return scenes_->LoadNow(buildIndex, error); }

Scene& Engine::NewScene(const std::string& name, int buildIndex) {
  Scene& active = *store_->active;
  // A copy, because DestroyNow takes each root out of roots_ while the loop runs. A root already
  // destroyed by another root's callback is skipped there by its destroying_ flag.
  auto roots = active.roots_;
  for (GameObject* r : roots) store_->DestroyNow(r);
  active.name = name;
  active.buildIndex = buildIndex;
  active.isLoaded = true;
  return active;
}

// Returns a fresh list, active scene first and persistent scene after it, so the caller may create
// or destroy roots while walking it.
std::vector<GameObject*> LoadedRoots() {
  Engine& e = Engine::Current();
  std::vector<GameObject*> out = e.ActiveScene().roots();
  for (GameObject* r : e.PersistentScene().roots()) out.push_back(r);
  return out;
}

// ---- the object store ----

Engine::Store::Store(TimeState& time, Scheduler& scheduler) : time_(time), scheduler_(scheduler) {
  active = std::make_unique<Scene>();
  active->name = "";
  active->isLoaded = true;
  persistent = std::make_unique<Scene>();
  persistent->name = "DontDestroyOnLoad";
  persistent->isLoaded = true;
  // Holds parentless objects still being built. LoadedRoots does not include this scene, so
  // half-built trees stay out of that list.
  staging = std::make_unique<Scene>();
}

Engine::Store::~Store() = default;

void Engine::Store::DestroyAll() {
  for (Scene* s : {active.get(), persistent.get(), staging.get()}) {
    auto roots = s->roots_;
    for (GameObject* r : roots) DestroyNow(r);
  }
  while (!objects.empty()) Delete(*objects.back());  // staged leftovers
  CollectGarbage();
}

void Engine::Store::ReplaceActiveScene(const std::string& name, int buildIndex, std::vector<GameObject*> roots) {
  // Copied because each DestroyNow edits the scene's own root list.
  auto old = active->roots_;
  for (GameObject* r : old) DestroyNow(r);
  active->roots_.clear();
  active->name = name;
  active->buildIndex = buildIndex;
  active->isLoaded = true;
  // All roots are moved in and unstaged before any creation callback runs, so the first root's
  // Awake can already find the last root in the scene.
  for (GameObject* r : roots) {
    RemoveRoot(*r);
    Unstage(*r);
    AddRoot(*r, *active);
  }
  for (GameObject* r : roots)
    if (!r->destroying_) RunCreation(*r);  // an earlier root's Awake may have destroyed it (memory lives to frame end)
}

void Engine::Store::RunList(FrameList list, const char* what, void (Component::*callback)()) {
  auto& v = live_[list];
  const size_t n = v.size();  // components added during the loop wait for their Start anyway
  // Components destroyed during the loop leave a null in their slot instead of shifting the rest,
  // so no index is skipped or visited twice. The other flags are tested at each turn because an
  // earlier callback may have hidden or disabled this component.
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_ && !c->destroying_)
      Guarded(*c, what, [c, callback] { (c->*callback)(); });
  }
}

void Engine::Store::RunStarts() {
  // Behaviours that became active during this call wait for the next frame.
  std::vector<Ref<Component>> batch;
  // Takes the whole queue at once, so anything queued by a Start call lands in the emptied queue.
  batch.swap(startQueue_);
  for (auto& r : batch) {
    Component* c = r.get();
    // A component hidden and shown again before its Start can be queued twice; the started_ test
    // drops the second entry.
    if (!c || c->started_ || c->destroying_) continue;
    c->wantsStart_ = false;
    if (!c->enabled_ || !c->owner_->activeInHierarchy_) continue;  // queued again when shown
    c->started_ = true;
    Guarded(*c, "Start", [c] { c->Start(); });
  }
}

// ---- objects and the lifecycle ----

GameObject& Engine::Store::NewObject(std::string name) {
  auto o = std::unique_ptr<GameObject>(new GameObject());
  o->name = std::move(name);
  // Each object knows its place in the list, which lets Delete remove it without searching.
  o->storeIndex_ = objects.size();
  GameObject& ref = *o;
  objects.push_back(std::move(o));
  auto t = std::make_unique<Transform>();
  t->owner_ = &ref;
  t->type_ = Registry::Get().Find<Transform>();
  ref.transform_ = t.get();
  // The transform does not go through Attach, so it is in no frame list, and marking it awoken
  // makes Activate skip its Awake.
  t->awoken_ = true;
  ref.components_.push_back(std::move(t));
  return ref;
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  Engine::Store& e = *Engine::Current().store_;
  GameObject& o = e.NewObject(std::move(name));
  // A child of a staged parent is staged too and kept inactive, so components added to it wait
  // with the rest of the tree.
  if (parent && parent->owner_->staged_) {
    o.staged_ = true;
    e.Reparent(*o.transform_, parent);
    o.activeInHierarchy_ = false;
    return o;
  }
  if (parent) {
    e.Reparent(*o.transform_, parent);
    // Set directly, without Propagate: the new object has only its transform, so no callbacks are
    // due.
    o.activeInHierarchy_ = parent->owner_->activeInHierarchy_;
  } else {
    e.AddRoot(o, *e.active);
    o.activeInHierarchy_ = true;
  }
  return o;
}

GameObject& Engine::Store::CreateStaged(std::string name, Transform* parent) {
  GameObject& o = NewObject(std::move(name));
  o.staged_ = true;
  if (parent) Reparent(*o.transform_, parent);
  else AddRoot(o, *staging);
  return o;
}

Component& Engine::Store::Attach(GameObject& o, std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = &o;
  // AddComponent has already set the type; components built directly in code are looked up by
  // their C++ class, and the type stays null if that class is not registered.
  if (!ref.type_) ref.type_ = Registry::Get().Find(typeid(ref));
  o.components_.push_back(std::move(c));
  ++o.componentsVersion_;
  // A registered type joins only the lists for callbacks it is recorded as using. An unregistered
  // one joins all three, since nothing tells which it overrides.
  const uint8_t wants = ref.type_ ? ref.type_->frameCallbacks : uint8_t(TypeInfo::kAllFrameCallbacks);
  const uint8_t bits[3] = {TypeInfo::kUpdate, TypeInfo::kLateUpdate, TypeInfo::kFixedUpdate};
  for (int l = 0; l < 3; ++l)
    if (wants & bits[l]) {
      // Remembering the slot lets Forget clear the entry without searching the list.
      ref.liveSlot_[l] = int32_t(live_[l].size());
      live_[l].push_back(&ref);
    }
  // On a staged or hidden object nothing runs yet; Activate is reached later through Propagate,
  // when the object is placed or shown.
  if (!o.staged_ && o.activeInHierarchy_) Activate(ref);
  return ref;
}

Component& GameObject::Attach(std::unique_ptr<Component> c) { return Engine::Current().store_->Attach(*this, std::move(c)); }

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  c->type_ = &type;
  return &Attach(std::move(c));
}

// Brings a component up to date with being shown: Awake once in its life, OnEnable on each showing
// while enabled, and Start queued for RunStarts. Awake runs even when the component is disabled;
// OnEnable and Start then wait until it is enabled.
void Engine::Store::Activate(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    if (c.destroying_ || c.owner_->destroying_ || !c.owner_->activeInHierarchy_) return;  // Awake may hide or destroy
  }
  if (c.enabled_ && !c.enableCalled_) {
    // Set before the callback, so an OnEnable that disables its own component gets a matching
    // OnDisable, and one that triggers another Activate does not run twice.
    c.enableCalled_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_ && !c.wantsStart_) {
      c.wantsStart_ = true;
      startQueue_.push_back(Ref<Component>(&c));
    }
  }
}

// Used when the object is hidden, which also ends the component's routines. Disabling only the
// component goes through SetEnabled, which leaves its routines running.
void Engine::Store::Deactivate(Component& c) {
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  c.wantsStart_ = false;
  scheduler_.StopRoutines(c);
}

void Engine::Store::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  // On a staged or hidden object only the flag changes; Activate reads it when the object is
  // shown.
  if (c.owner_->staged_ || !c.owner_->activeInHierarchy_ || c.destroying_) return;
  if (enabled) Activate(c);
  else if (c.enableCalled_) {
    c.enableCalled_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Engine::Store::SetActive(GameObject& o, bool active) {
  if (o.activeSelf_ == active) return;
  o.activeSelf_ = active;
  if (o.staged_) return;
  Transform* p = o.transform_->parent_;
  // An object is shown only if it and all its ancestors are active. Setting a child active under a
  // hidden parent gives false here, equal to its current state, so no callback runs until the
  // parent is shown.
  const bool now = active && (!p || p->owner_->activeInHierarchy_);
  if (now != o.activeInHierarchy_) Propagate(o, now);
}

// Applies a change of visibility to the object's components first and then down the tree, parents
// before children. Both loops check again after each callback, because a callback may hide or
// destroy the object being walked.
void Engine::Store::Propagate(GameObject& o, bool activeNow) {
  if (o.destroying_) return;
  o.activeInHierarchy_ = activeNow;
  // Index loops: a callback may add components or children.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (o.destroying_) return;  // a callback destroyed the object
    Component& c = *o.components_[i];
    if (c.destroying_) continue;
    if (activeNow) {
      if (!o.activeInHierarchy_) break;  // a callback hid the object again
      Activate(c);
    } else {
      Deactivate(c);
    }
  }
  for (size_t i = 0; i < o.transform_->children_.size(); ++i) {
    if (o.destroying_) return;
    GameObject& child = *o.transform_->children_[i]->owner_;
    // A child switched off by itself is already hidden and stays so whatever its parent does, so
    // its whole subtree is left alone.
    if (!child.activeSelf_) continue;
    const bool childNow = activeNow && o.activeInHierarchy_;
    if (child.activeInHierarchy_ != childNow) Propagate(child, childNow);
  }
}

void Engine::Store::AddRoot(GameObject& o, Scene& s) {
  o.scene_ = &s;
  s.roots_.push_back(&o);
}

void Engine::Store::RemoveRoot(GameObject& o) {
  // scene_ is set only on roots, so calling this on a child, or twice on a root, does nothing.
  if (!o.scene_) return;
  std::erase(o.scene_->roots_, &o);
  o.scene_ = nullptr;
}

// Moves the links between objects without touching activeInHierarchy_, which Create sets itself
// afterwards. An object left without a parent joins the staging scene if staged, otherwise the
// active scene, whatever scene its old root was in.
void Engine::Store::Reparent(Transform& t, Transform* parent) {
  GameObject& o = *t.owner_;
  t.CountWatchedUp(false);
  if (t.parent_) std::erase(t.parent_->children_, &t);
  else RemoveRoot(o);
  t.parent_ = parent;
  t.CountWatchedUp(true);
  if (parent) {
    parent->children_.push_back(&t);
  } else {
    Scene* s = o.staged_ ? staging.get() : active.get();
    AddRoot(o, *s);
  }
  t.Changed();
}

void Engine::Store::Unstage(GameObject& o) {
  o.staged_ = false;
  for (Transform* c : o.transform_->children_) Unstage(*c->owner_);
}

// Runs the delayed creation callbacks of a tree that has just been placed. Propagate is called
// directly, without comparing old and new state as SetActive does, so the root's components are
// always visited when it should be shown.
void Engine::Store::RunCreation(GameObject& o) {
  Transform* p = o.transform_->parent_;
  const bool now = o.activeSelf_ && (!p || p->owner_->activeInHierarchy_);
  o.activeInHierarchy_ = false;
  if (now) Propagate(o, true);
  else {
    // Hidden subtrees still need their flags right.
    std::function<void(GameObject&)> clear = [&](GameObject& g) {
      g.activeInHierarchy_ = false;
      for (Transform* c : g.transform_->children_) clear(*c->owner_);
    };
    clear(o);
  }
}

void Engine::Store::PlaceStaged(GameObject& root, Transform* parent) {
  root.transform_->CountWatchedUp(false);
  if (root.transform_->parent_ == nullptr) RemoveRoot(root);
  else std::erase(root.transform_->parent_->children_, root.transform_);
  root.transform_->parent_ = nullptr;
  // Comes before the creation callbacks, so a component that an Awake adds to this tree is
  // activated at once by Attach instead of being held back as staged.
  Unstage(root);
  if (parent) {
    root.transform_->parent_ = parent;
    root.transform_->CountWatchedUp(true);
    parent->children_.push_back(root.transform_);
  } else {
    AddRoot(root, *active);
  }
  root.transform_->Changed();
  if (parent && parent->owner_->staged_) {
    root.staged_ = true;
    return;
  }
  RunCreation(root);
}

// Deletes without OnDisable or OnDestroy, since Attach never ran Awake or OnEnable on components
// of a staged object.
void Engine::Store::DiscardStaged(GameObject& root) {
  root.transform_->CountWatchedUp(false);
  if (root.transform_->parent_) std::erase(root.transform_->parent_->children_, root.transform_);
  else RemoveRoot(root);
  root.transform_->parent_ = nullptr;
  Delete(root);
}

void Engine::Store::MarkPersistent(GameObject& o) {
  // Only roots belong to a scene, so marking a child moves the whole tree it is part of.
  GameObject* root = &o;
  while (root->transform_->parent_) root = root->transform_->parent_->owner_;
  if (root->scene_ == persistent.get() || root->staged_) return;
  RemoveRoot(*root);
  AddRoot(*root, *persistent);
}

void DontDestroyOnLoad(GameObject& object) { Engine::Current().MarkPersistent(object); }

void Engine::Store::DestroyLater(GameObject* o, float delay) {
  if (!o) return;
  if (delay > 0) {
    // Due times are in game time, so a delayed destroy also waits while the time scale is 0. A
    // handle is stored instead of a pointer because the target may be gone by then.
    timedDestroys_.push_back({time_.time + delay, o->handle()});
  } else {
    endOfFrameDestroys_.push_back(o->handle());
  }
}

void Engine::Store::DestroyLater(Component* c, float delay) {
  if (!c || c == c->owner_->transform_) return;  // a transform goes only with its object
  if (delay > 0) timedDestroys_.push_back({time_.time + delay, c->handle()});
  else endOfFrameDestroys_.push_back(c->handle());
}

// Runs callbacks only; Delete does the removal afterwards. A parent's callbacks come before its
// children's, so OnDestroy can still reach the whole tree. Setting destroying_ first stops a
// nested DestroyNow or Propagate on the same object.
void Engine::Store::CallDestroyCallbacks(GameObject& o) {
  o.destroying_ = true;
  ++o.componentsVersion_;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroying_) continue;
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    c.destroying_ = true;
    // A component that was never shown never had its Awake, so it gets no OnDestroy either.
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  for (size_t i = 0; i < o.transform_->children_.size(); ++i) CallDestroyCallbacks(*o.transform_->children_[i]->owner_);
}

void Engine::Store::Forget(Component& c) {
  for (int l = 0; l < 3; ++l) {
    const int32_t slot = c.liveSlot_[l];
    if (slot >= 0 && size_t(slot) < live_[l].size() && live_[l][slot] == &c) {
      // Leaves a hole instead of erasing, because RunList may be walking this list by index.
      // CompactLive closes the holes at the end of a frame.
      live_[l][slot] = nullptr;
      ++liveHoles_[l];
    }
    c.liveSlot_[l] = -1;
  }
  scheduler_.Forget(c);
}

void Engine::Store::Delete(GameObject& o) {
  // Children first, so a parent never outlives a pointer to it.
  while (!o.transform_->children_.empty()) {
    Transform* child = o.transform_->children_.back();
    o.transform_->children_.pop_back();
    // The child is already off the parent's list, so the link is cleared before recursing and the
    // nested Delete has nothing to erase from the list this loop is emptying.
    child->parent_ = nullptr;
    Delete(*child->owner_);
  }
  o.transform_->CountWatchedUp(false);
  if (o.transform_->parent_) std::erase(o.transform_->parent_->children_, o.transform_);
  else RemoveRoot(o);
  for (auto& c : o.components_) {
    Forget(*c);
    c->ReleaseHandle();
  }
  o.destroying_ = true;
  o.ReleaseHandle();  // handles test false from here on
  const size_t idx = o.storeIndex_;
  std::unique_ptr<GameObject> dead = std::move(objects[idx]);
  if (idx != objects.size() - 1) {
    // The last object fills the gap. Deleting index 2 of 5 moves the object at 4 to 2 and sets its
    // storeIndex_ to 2; the order of the list is therefore not kept.
    objects[idx] = std::move(objects.back());
    objects[idx]->storeIndex_ = idx;
  }
  objects.pop_back();
  // Freed at the end of the frame: a callback that destroyed its own object may still return through it.
  graveyard_.push_back(std::move(dead));
}

void Engine::Store::DestroyNow(GameObject* o) {
  if (!o || o->destroying_) return;
  CallDestroyCallbacks(*o);
  // A callback may already have deleted this object, for example a child's OnDestroy that destroys
  // its parent and so the whole tree. The object is still readable in the graveyard, and released_
  // prevents a second Delete.
  if (!static_cast<Object*>(o)->released_) Delete(*o);
}

void Engine::Store::CollectGarbage() {
  // Components first: a dead component's owner may itself be in the graveyard.
  deadComponents_.clear();
  graveyard_.clear();
}

void Engine::Store::DestroyNow(Component* c) {
  if (!c || c->destroying_) return;
  if (c == c->owner_->transform_) return;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
  }
  c->destroying_ = true;
  ++c->owner_->componentsVersion_;
  if (c->awoken_) Guarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
  Forget(*c);
  c->ReleaseHandle();
  ++c->owner_->componentsVersion_;
  auto& comps = c->owner_->components_;
  // Searched for only after the callbacks, because they may have added or removed components and
  // shifted the positions.
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    // Kept until CollectGarbage, so a component that destroys itself can return from its own
    // method.
    deadComponents_.push_back(std::move(*it));
    comps.erase(it);
  }
}

void Destroy(GameObject* object, float delaySeconds) { Engine::Current().DestroyLater(object, delaySeconds); }
void Destroy(Component* component, float delaySeconds) { Engine::Current().DestroyLater(component, delaySeconds); }
void DestroyImmediate(GameObject* object) { Engine::Current().DestroyNow(object); }
void DestroyImmediate(Component* component) { Engine::Current().DestroyNow(component); }

// Gathers everything due before destroying any of it, because destroy callbacks may add new
// requests to the same lists. Requests made during the loop stay queued for the next frame.
void Engine::Store::RunDestroys() {
  const double now = time_.time;
  std::vector<Handle> due;
  std::erase_if(timedDestroys_, [&](const TimedDestroy& d) {
    if (d.due <= now) {
      due.push_back(d.target);
      return true;
    }
    return false;
  });
  due.insert(due.end(), endOfFrameDestroys_.begin(), endOfFrameDestroys_.end());
  endOfFrameDestroys_.clear();
  for (Handle h : due) {
    // The same object may be listed twice or have gone with its parent; its handle then no longer
    // resolves, both casts give null, and the entry is skipped.
    Object* obj = Object::Resolve(h);
    if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) DestroyNow(c);
  }
}

void Engine::Store::CompactLive() {
  for (int l = 0; l < 3; ++l) {
    auto& v = live_[l];
    // Compacts only with at least 64 holes that also make up a quarter of the list. 100 holes in
    // 400 slots qualify; 60 in 200 do not, nor do 100 in 1000.
    if (liveHoles_[l] * 4 < v.size() || liveHoles_[l] < 64) continue;
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
      if (!v[r]) continue;
      // The stored slot must follow the move, or Forget would no longer find the component and
      // would leave a dangling pointer in the list.
      v[r]->liveSlot_[l] = int32_t(w);
      v[w++] = v[r];
    }
    v.resize(w);
    liveHoles_[l] = 0;
  }
}

}  // namespace eng
