#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {
Engine* g_current = nullptr;

struct SystemEntry {
  int order;
  Engine::SystemFactory factory;
};
std::vector<SystemEntry>& SystemFactories() {
  static std::vector<SystemEntry> list;
  return list;
}
}  // namespace

// A callback that throws (a dereferenced empty reference, say) writes an error line and the
// frame goes on, as a script error would in any engine: one broken component never stops play.
template <class F>
void Guarded(const Component& c, const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + c.TypeName() + " on " + c.gameObject().name + ": " + e.what());
  }
}

// ---- Time facade ----
float Time::deltaTime() { return Engine::Current().time().inFixedStep ? fixedDeltaTime : Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = scale > 0 ? scale : 0; }
int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

// ---- construction ----

bool Engine::RegisterSystem(int order, SystemFactory factory) {
  SystemFactories().push_back({order, factory});
  return true;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (g_current) throw std::logic_error("only one engine may run at a time");
  g_current = this;
  Registry::Get();  // every type registered before anything is created
  active_ = std::make_unique<Scene>();
  active_->name = "";
  active_->isLoaded = true;
  persistent_ = std::make_unique<Scene>();
  persistent_->name = "DontDestroyOnLoad";
  persistent_->isLoaded = true;
  staging_ = std::make_unique<Scene>();
  Random::InitState(config_.seeded ? config_.seed
                                   : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (!config_.dataDir.empty()) Log::SetFile(config_.dataDir / "truckgame.log");
  Log::SetEchoToStderr(config_.logToStderr);

  auto factories = SystemFactories();
  std::stable_sort(factories.begin(), factories.end(), [](auto& a, auto& b) { return a.order < b.order; });
  for (auto& f : factories) systems_.push_back(f.factory(*this));
}

Engine::~Engine() {
  Shutdown();
  // Everything goes, persistent objects included; callbacks run as on any destroy.
  for (Scene* s : {active_.get(), persistent_.get(), staging_.get()}) {
    auto roots = s->roots_;
    for (GameObject* r : roots) DestroyNow(r);
  }
  while (!objects_.empty()) Delete(*objects_.back());  // staged leftovers
  CollectGarbage();
  for (auto& r : routines_)
    if (r.frame) r.frame.destroy();
  routines_.clear();
  systems_.clear();
  Log::SetFile({});
  g_current = nullptr;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (auto& s : systems_) s->OnShutdown();
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

// ---- the frame ----

void Engine::Frame(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = float(realSeconds);
  t.unscaledTime += realSeconds;
  t.deltaTime = float(std::min(realSeconds, double(Time::maximumDeltaTime)) * t.timeScale);
  t.time += t.deltaTime;

  mainThread_.Drain();
  for (auto& s : systems_) s->OnFrameStart();

  RunFixedSteps();
  RunStarts();

  RunList(kUpdateList, "Update", &Component::Update);

  RunScheduled();
  RunRoutines();

  RunList(kLateList, "LateUpdate", &Component::LateUpdate);
  for (auto& s : systems_) s->OnLateFrame();
  for (auto& s : systems_) s->OnRender();

  RunDestroys();
  RunSceneChange();
  for (auto& s : systems_) s->OnFrameEnd();
  CompactLive();
  CollectGarbage();
}

void Engine::RunList(FrameList list, const char* what, void (Component::*callback)()) {
  auto& v = live_[list];
  const size_t n = v.size();  // components added during the loop wait for their Start anyway
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_ && !c->destroying_)
      Guarded(*c, what, [c, callback] { (c->*callback)(); });
  }
}

void Engine::RunFixedSteps() {
  TimeState& t = time_;
  t.fixedAccumulator += t.deltaTime;
  // A tiny tolerance so that 1/60-second frames give exactly 5 steps in 6 frames, not 4.
  while (t.fixedAccumulator + 1e-7 >= Time::fixedDeltaTime) {
    t.fixedAccumulator -= Time::fixedDeltaTime;
    t.inFixedStep = true;
    RunList(kFixedList, "FixedUpdate", &Component::FixedUpdate);
    for (auto& s : systems_) s->OnFixedStep(Time::fixedDeltaTime);
    t.inFixedStep = false;
  }
  if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
}

void Engine::RunStarts() {
  // Behaviours that became active during this call wait for the next frame.
  std::vector<Ref<Component>> batch;
  batch.swap(startQueue_);
  for (auto& r : batch) {
    Component* c = r.get();
    if (!c || c->started_ || c->destroying_) continue;
    c->wantsStart_ = false;
    if (!c->enabled_ || !c->owner_->activeInHierarchy_) continue;  // queued again when shown
    c->started_ = true;
    Guarded(*c, "Start", [c] { c->Start(); });
  }
}

// ---- scheduled calls ----

Engine::InvokeState& Engine::StateFor(const Component& owner, NameId method) {
  auto& list = invokeStates_[owner.id()];
  for (auto& s : list)
    if (s.method == method) return s;
  list.push_back({method, 0, 0});
  return list.back();
}

void Engine::Schedule(Component& owner, NameId method, float delay, float period) {
  if (!owner.type_ || !owner.type_->Method(method) || owner.type_->Method(method)->isStatic) {
    Log::Error("Trying to Invoke method: " + owner.TypeName() + "." + NameOf(method) + " couldn't be called.");
    return;
  }
  if (period >= 0 && period < 1e-4f) period = 1e-4f;  // a zero period would never let the frame end
  InvokeState& st = StateFor(owner, method);
  ++st.pending;
  schedule_.push_back({time_.time + std::max(0.0f, delay), scheduleSeq_++, owner.handle(), method, period, st.epoch});
  std::push_heap(schedule_.begin(), schedule_.end(), Later{});
}

void Engine::CancelScheduled(Component& owner, NameId method) {
  auto it = invokeStates_.find(owner.id());
  if (it == invokeStates_.end()) return;
  for (auto& s : it->second)
    if (method == 0 || s.method == method) {
      ++s.epoch;  // entries of older epochs are dropped when they come up
      s.pending = 0;
    }
}

bool Engine::IsScheduled(const Component& owner, NameId method) const {
  auto it = invokeStates_.find(owner.id());
  if (it == invokeStates_.end()) return false;
  for (auto& s : it->second)
    if ((method == 0 || s.method == method) && s.pending > 0) return true;
  return false;
}

void Engine::RunScheduled() {
  if (time_.timeScale <= 0) return;
  const double now = time_.time;
  while (!schedule_.empty() && schedule_.front().due <= now) {
    std::pop_heap(schedule_.begin(), schedule_.end(), Later{});
    Scheduled e = schedule_.back();
    schedule_.pop_back();
    auto* c = static_cast<Component*>(Object::Resolve(e.owner));
    if (!c || c->destroying_) {
      invokeStates_.erase(e.owner.id());
      continue;
    }
    InvokeState& st = StateFor(*c, e.method);
    if (st.epoch != e.epoch) continue;  // cancelled
    if (e.period >= 0) {
      e.due += e.period;
      schedule_.push_back(e);
      std::push_heap(schedule_.begin(), schedule_.end(), Later{});
    } else {
      --st.pending;
    }
    const MethodInfo* m = c->type_->Method(e.method);
    bool ok = true;
    Guarded(*c, NameOf(e.method).c_str(), [&] { ok = m->invoke(c, Value{}, nullptr); });
    if (!ok)
      Log::Error("Trying to Invoke method: " + c->TypeName() + "." + NameOf(e.method) + " couldn't be called: it takes an argument.");
  }
}

// ---- routines ----

void Engine::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (h.done() || !owner.owner_->activeInHierarchy_) {
    h.destroy();
    return;
  }
  routines_.push_back({owner.handle(), h});
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner == owner.handle() && r.frame) {
      r.frame.destroy();
      r.frame = {};
    }
}

void Engine::RunRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = routines_[i];
    if (!r.frame) continue;
    auto* c = static_cast<Component*>(Object::Resolve(r.owner));
    if (!c || c->destroying_ || !c->owner_->activeInHierarchy_) {
      r.frame.destroy();
      r.frame = {};
      continue;
    }
    auto& p = r.frame.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::WaitKind::None: ready = true; break;
      case Routine::WaitKind::Frame: ready = time_.frameCount > p.frame; break;
      case Routine::WaitKind::Seconds: ready = time_.timeScale > 0 && time_.time >= p.until; break;
      case Routine::WaitKind::Until: ready = p.condition && p.condition(); break;
    }
    if (!ready) continue;
    Routine::Handle h = r.frame;
    Guarded(*c, "a routine", [&] { h.resume(); });  // may start routines: refer to the entry by index afterwards
    if (h.done()) {
      h.destroy();
      routines_[i].frame = {};
    }
  }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.frame; });
}

// ---- objects ----

GameObject& Engine::NewObject(std::string name) {
  auto o = std::unique_ptr<GameObject>(new GameObject());
  o->name = std::move(name);
  o->storeIndex_ = objects_.size();
  GameObject& ref = *o;
  objects_.push_back(std::move(o));
  auto t = std::make_unique<Transform>();
  t->owner_ = &ref;
  t->type_ = Registry::Get().Find<Transform>();
  ref.transform_ = t.get();
  t->awoken_ = true;
  ref.components_.push_back(std::move(t));
  return ref;
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  Engine& e = Engine::Current();
  GameObject& o = e.NewObject(std::move(name));
  if (parent && parent->owner_->staged_) {
    o.staged_ = true;
    e.Reparent(*o.transform_, parent);
    o.activeInHierarchy_ = false;
    return o;
  }
  if (parent) {
    e.Reparent(*o.transform_, parent);
    o.activeInHierarchy_ = parent->owner_->activeInHierarchy_;
  } else {
    e.AddRoot(o, *e.active_);
    o.activeInHierarchy_ = true;
  }
  return o;
}

GameObject& Engine::CreateStaged(std::string name, Transform* parent) {
  GameObject& o = NewObject(std::move(name));
  o.staged_ = true;
  if (parent) Reparent(*o.transform_, parent);
  else AddRoot(o, *staging_);
  return o;
}

Component& Engine::Attach(GameObject& o, std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = &o;
  if (!ref.type_) ref.type_ = Registry::Get().Find(typeid(ref));
  o.components_.push_back(std::move(c));
  ++o.componentsVersion_;
  const uint8_t wants = ref.type_ ? ref.type_->frameCallbacks : uint8_t(TypeInfo::kAllFrameCallbacks);
  const uint8_t bits[3] = {TypeInfo::kUpdate, TypeInfo::kLateUpdate, TypeInfo::kFixedUpdate};
  for (int l = 0; l < 3; ++l)
    if (wants & bits[l]) {
      ref.liveSlot_[l] = int32_t(live_[l].size());
      live_[l].push_back(&ref);
    }
  if (!o.staged_ && o.activeInHierarchy_) Activate(ref);
  return ref;
}

Component& GameObject::Attach(std::unique_ptr<Component> c) { return Engine::Current().Attach(*this, std::move(c)); }

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  c->type_ = &type;
  return &Attach(std::move(c));
}

void Engine::Activate(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    if (c.destroying_ || c.owner_->destroying_ || !c.owner_->activeInHierarchy_) return;  // Awake may hide or destroy
  }
  if (c.enabled_ && !c.enableCalled_) {
    c.enableCalled_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_ && !c.wantsStart_) {
      c.wantsStart_ = true;
      startQueue_.push_back(Ref<Component>(&c));
    }
  }
}

void Engine::Deactivate(Component& c) {
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
  c.wantsStart_ = false;
  StopRoutines(c);
}

void Engine::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  if (c.owner_->staged_ || !c.owner_->activeInHierarchy_ || c.destroying_) return;
  if (enabled) Activate(c);
  else if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
}

void Engine::SetActive(GameObject& o, bool active) {
  if (o.activeSelf_ == active) return;
  o.activeSelf_ = active;
  if (o.staged_) return;
  Transform* p = o.transform_->parent_;
  const bool now = active && (!p || p->owner_->activeInHierarchy_);
  if (now != o.activeInHierarchy_) Propagate(o, now);
}

void Engine::Propagate(GameObject& o, bool activeNow) {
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
    if (!child.activeSelf_) continue;
    const bool childNow = activeNow && o.activeInHierarchy_;
    if (child.activeInHierarchy_ != childNow) Propagate(child, childNow);
  }
}

void Engine::AddRoot(GameObject& o, Scene& s) {
  o.scene_ = &s;
  s.roots_.push_back(&o);
}

void Engine::RemoveRoot(GameObject& o) {
  if (!o.scene_) return;
  std::erase(o.scene_->roots_, &o);
  o.scene_ = nullptr;
}

void Engine::Reparent(Transform& t, Transform* parent) {
  GameObject& o = *t.owner_;
  if (t.parent_) std::erase(t.parent_->children_, &t);
  else RemoveRoot(o);
  t.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&t);
  } else {
    Scene* s = o.staged_ ? staging_.get() : active_.get();
    AddRoot(o, *s);
  }
  t.Changed();
}

void Engine::Unstage(GameObject& o) {
  o.staged_ = false;
  for (Transform* c : o.transform_->children_) Unstage(*c->owner_);
}

void Engine::RunCreation(GameObject& o) {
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

void Engine::PlaceStaged(GameObject& root, Transform* parent) {
  if (root.transform_->parent_ == nullptr) RemoveRoot(root);
  else std::erase(root.transform_->parent_->children_, root.transform_);
  root.transform_->parent_ = nullptr;
  Unstage(root);
  if (parent) {
    root.transform_->parent_ = parent;
    parent->children_.push_back(root.transform_);
  } else {
    AddRoot(root, *active_);
  }
  root.transform_->Changed();
  if (parent && parent->owner_->staged_) {
    root.staged_ = true;
    return;
  }
  RunCreation(root);
}

void Engine::DiscardStaged(GameObject& root) {
  if (root.transform_->parent_) std::erase(root.transform_->parent_->children_, root.transform_);
  else RemoveRoot(root);
  root.transform_->parent_ = nullptr;
  Delete(root);
}

void Engine::MarkPersistent(GameObject& o) {
  GameObject* root = &o;
  while (root->transform_->parent_) root = root->transform_->parent_->owner_;
  if (root->scene_ == persistent_.get() || root->staged_) return;
  RemoveRoot(*root);
  AddRoot(*root, *persistent_);
}

void DontDestroyOnLoad(GameObject& object) { Engine::Current().MarkPersistent(object); }

void Engine::DestroyLater(GameObject* o, float delay) {
  if (!o) return;
  if (delay > 0) {
    timedDestroys_.push_back({time_.time + delay, scheduleSeq_++, o->handle()});
  } else {
    endOfFrameDestroys_.push_back(o->handle());
  }
}

void Engine::DestroyLater(Component* c, float delay) {
  if (!c || c == c->owner_->transform_) return;  // a transform goes only with its object
  if (delay > 0) timedDestroys_.push_back({time_.time + delay, scheduleSeq_++, c->handle()});
  else endOfFrameDestroys_.push_back(c->handle());
}

void Engine::CallDestroyCallbacks(GameObject& o) {
  o.destroying_ = true;
  ++o.componentsVersion_;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroying_) continue;
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      c.OnDisable();
    }
    c.destroying_ = true;
    if (c.awoken_) c.OnDestroy();
  }
  for (size_t i = 0; i < o.transform_->children_.size(); ++i) CallDestroyCallbacks(*o.transform_->children_[i]->owner_);
}

void Engine::Forget(Component& c) {
  for (int l = 0; l < 3; ++l) {
    const int32_t slot = c.liveSlot_[l];
    if (slot >= 0 && size_t(slot) < live_[l].size() && live_[l][slot] == &c) {
      live_[l][slot] = nullptr;
      ++liveHoles_[l];
    }
    c.liveSlot_[l] = -1;
  }
  StopRoutines(c);
  invokeStates_.erase(c.id());
}

void Engine::Delete(GameObject& o) {
  // Children first, so a parent never outlives a pointer to it.
  while (!o.transform_->children_.empty()) {
    Transform* child = o.transform_->children_.back();
    o.transform_->children_.pop_back();
    child->parent_ = nullptr;
    Delete(*child->owner_);
  }
  if (o.transform_->parent_) std::erase(o.transform_->parent_->children_, o.transform_);
  else RemoveRoot(o);
  for (auto& c : o.components_) {
    Forget(*c);
    c->ReleaseHandle();
  }
  o.destroying_ = true;
  o.ReleaseHandle();  // handles test false from here on
  const size_t idx = o.storeIndex_;
  std::unique_ptr<GameObject> dead = std::move(objects_[idx]);
  if (idx != objects_.size() - 1) {
    objects_[idx] = std::move(objects_.back());
    objects_[idx]->storeIndex_ = idx;
  }
  objects_.pop_back();
  // Freed at the end of the frame: a callback that destroyed its own object may still return through it.
  graveyard_.push_back(std::move(dead));
}

void Engine::DestroyNow(GameObject* o) {
  if (!o || o->destroying_) return;
  CallDestroyCallbacks(*o);
  if (!static_cast<Object*>(o)->released_) Delete(*o);
}

void Engine::CollectGarbage() {
  // Components first: a dead component's owner may itself be in the graveyard.
  deadComponents_.clear();
  graveyard_.clear();
}

void Engine::DestroyNow(Component* c) {
  if (!c || c->destroying_) return;
  if (c == c->owner_->transform_) return;
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  c->destroying_ = true;
  ++c->owner_->componentsVersion_;
  if (c->awoken_) c->OnDestroy();
  Forget(*c);
  c->ReleaseHandle();
  ++c->owner_->componentsVersion_;
  auto& comps = c->owner_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    deadComponents_.push_back(std::move(*it));
    comps.erase(it);
  }
}

void Destroy(GameObject* object, float delaySeconds) { Engine::Current().DestroyLater(object, delaySeconds); }
void Destroy(Component* component, float delaySeconds) { Engine::Current().DestroyLater(component, delaySeconds); }
void DestroyImmediate(GameObject* object) { Engine::Current().DestroyNow(object); }
void DestroyImmediate(Component* component) { Engine::Current().DestroyNow(component); }

void Engine::RunDestroys() {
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
    Object* obj = Object::Resolve(h);
    if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) DestroyNow(c);
  }
}

void Engine::CompactLive() {
  for (int l = 0; l < 3; ++l) {
    auto& v = live_[l];
    if (liveHoles_[l] * 4 < v.size() || liveHoles_[l] < 64) continue;
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
      if (!v[r]) continue;
      v[r]->liveSlot_[l] = int32_t(w);
      v[w++] = v[r];
    }
    v.resize(w);
    liveHoles_[l] = 0;
  }
}

// ---- Instantiate ----

GameObject& Engine::CloneTree(const GameObject& src, std::unordered_map<const GameObject*, GameObject*>& map,
                              Transform* parent) {
  GameObject& copy = parent ? CreateStaged(src.name, parent) : CreateStaged(src.name + "(Clone)");
  copy.tag = src.tag;
  copy.layer = src.layer;
  copy.activeSelf_ = src.activeSelf_;
  copy.transform_->localPosition_ = src.transform_->localPosition_;
  copy.transform_->localRotation_ = src.transform_->localRotation_;
  copy.transform_->localScale_ = src.transform_->localScale_;
  map[&src] = &copy;
  for (size_t i = 1; i < src.components_.size(); ++i) {
    const Component& sc = *src.components_[i];
    if (sc.destroying_) continue;
    std::unique_ptr<Component> cc;
    if (sc.type_ && sc.type_->clone) {
      cc = sc.type_->clone(sc);
    } else if (sc.type_ && sc.type_->create) {
      cc = sc.type_->create();
      for (const FieldInfo* f : sc.type_->fields()) {
        if (f->isStatic || f->readOnly || !f->set) continue;
        struct NoRefs : RefResolver {
          GameObject* ResolveObject(const json&, std::string&) override { return nullptr; }
        } none;
        std::string err;
        f->set(cc.get(), f->get(&sc), none, err);
      }
    } else {
      Log::Warning("Instantiate: component " + sc.TypeName() + " of " + src.name + " cannot be copied");
      continue;
    }
    cc->type_ = sc.type_;
    cc->enabled_ = sc.enabled_;
    Attach(copy, std::move(cc));
  }
  for (Transform* child : src.transform_->children_) CloneTree(*child->owner_, map, copy.transform_);
  return copy;
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  Engine& e = Engine::Current();
  std::unordered_map<const GameObject*, GameObject*> map;
  GameObject& copy = e.CloneTree(original, map, nullptr);
  RemapFn remap = [&](GameObject* o) -> GameObject* {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  };
  for (auto& [src, dst] : map) {
    for (auto& c : dst->components()) {
      if (!c->type()) continue;
      for (const FieldInfo* f : c->type()->fields())
        if (f->remap && !f->isStatic) f->remap(c.get(), remap);
    }
  }
  e.PlaceStaged(copy, parent);
  return copy;
}

GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  // Placed before creation callbacks run, so Awake sees the final pose.
  Engine& e = Engine::Current();
  std::unordered_map<const GameObject*, GameObject*> map;
  GameObject& copy = e.CloneTree(original, map, nullptr);
  RemapFn remap = [&](GameObject* o) -> GameObject* {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  };
  for (auto& [src, dst] : map)
    for (auto& c : dst->components())
      if (c->type())
        for (const FieldInfo* f : c->type()->fields())
          if (f->remap && !f->isStatic) f->remap(c.get(), remap);
  copy.transform().SetPositionAndRotation(position, rotation);
  e.PlaceStaged(copy, parent);
  if (parent) copy.transform().SetPositionAndRotation(position, rotation);
  return copy;
}

// ---- scenes ----

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }

Scene& Engine::NewScene(const std::string& name, int buildIndex) {
  auto roots = active_->roots_;
  for (GameObject* r : roots) DestroyNow(r);
  active_->name = name;
  active_->buildIndex = buildIndex;
  active_->isLoaded = true;
  return *active_;
}

bool Engine::LoadScene(const std::string& name) {
  const int idx = source_ ? source_->IndexOf(name) : -1;
  if (idx < 0) {
    SceneLoadFailed("Scene '" + name + "' couldn't be loaded because it is not in the build list (content/build.json)");
    return false;
  }
  pendingScene_ = idx;
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  if (!source_ || buildIndex < 0 || buildIndex >= source_->SceneCount()) {
    SceneLoadFailed("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it is not in the build list (content/build.json)");
    return false;
  }
  pendingScene_ = buildIndex;
  return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  const int idx = source_ ? source_->IndexOf(name) : -1;
  if (idx < 0) {
    SceneLoadFailed("Scene '" + name + "' couldn't be loaded because it is not in the build list (content/build.json)");
    return nullptr;
  }
  return LoadSceneAsync(idx);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  if (!source_ || buildIndex < 0 || buildIndex >= source_->SceneCount()) {
    SceneLoadFailed("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it is not in the build list (content/build.json)");
    return nullptr;
  }
  std::string error;
  auto build = source_->Begin(buildIndex, error);
  auto op = std::make_shared<AsyncOperation>();
  if (!build) {
    SceneLoadFailed(error);
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  asyncLoads_.push_back({buildIndex, std::move(build), op});
  return op;
}

bool Engine::SwitchScene(int buildIndex, std::unique_ptr<SceneBuild> build, std::string& error) {
  while (!build->Done()) build->Step();
  if (!build->Error().empty()) {
    error = build->Error();
    auto roots = build->TakeRoots();
    for (GameObject* r : roots) DiscardStaged(*r);
    SceneLoadFailed(error);
    return false;
  }
  auto roots = build->TakeRoots();
  auto old = active_->roots_;
  for (GameObject* r : old) DestroyNow(r);
  active_->roots_.clear();
  active_->name = source_->NameAt(buildIndex);
  active_->buildIndex = buildIndex;
  active_->isLoaded = true;
  for (GameObject* r : roots) {
    RemoveRoot(*r);
    Unstage(*r);
    AddRoot(*r, *active_);
  }
  for (GameObject* r : roots)
    if (!r->destroying_) RunCreation(*r);  // an earlier root's Awake may have destroyed it (memory lives to frame end)
  for (auto& s : systems_) s->OnSceneActivated(*active_);
  return true;
}

bool Engine::LoadSceneNow(int buildIndex, std::string& error) {
  if (!source_ || buildIndex < 0 || buildIndex >= source_->SceneCount()) {
    error = "no scene at build index " + std::to_string(buildIndex);
    return false;
  }
  auto build = source_->Begin(buildIndex, error);
  if (!build) {
    SceneLoadFailed(error);
    return false;
  }
  pendingScene_ = -1;
  const bool ok = SwitchScene(buildIndex, std::move(build), error);
  CollectGarbage();
  return ok;
}

void Engine::RunSceneChange() {
  // Asynchronous builds advance one bounded step per frame so their progress really moves.
  for (size_t i = 0; i < asyncLoads_.size();) {
    AsyncLoad& a = asyncLoads_[i];
    if (!a.build->Done()) {
      const float p = a.build->Step();
      a.op->progress_ = std::min(0.9f, 0.9f * p);
    }
    if (a.build->Done()) {
      if (!a.build->Error().empty()) {
        SceneLoadFailed(a.build->Error());
        for (GameObject* r : a.build->TakeRoots()) DiscardStaged(*r);
        a.op->failed_ = true;
        a.op->done_ = true;
        asyncLoads_.erase(asyncLoads_.begin() + i);
        continue;
      }
      a.op->progress_ = 0.9f;
      if (a.op->allowSceneActivation) {
        AsyncLoad done = std::move(a);
        asyncLoads_.erase(asyncLoads_.begin() + i);
        std::string error;
        if (SwitchScene(done.buildIndex, std::move(done.build), error)) {
          done.op->progress_ = 1.0f;
          done.op->done_ = true;
        } else {
          done.op->failed_ = true;
          done.op->done_ = true;
        }
        continue;
      }
    }
    ++i;
  }
  if (pendingScene_ >= 0) {
    const int idx = pendingScene_;
    pendingScene_ = -1;
    std::string error;
    auto build = source_->Begin(idx, error);
    if (!build) SceneLoadFailed(error);
    else SwitchScene(idx, std::move(build), error);
  }
}

void Engine::SceneLoadFailed(const std::string& error) {
  Log::Error(error);
  ++sceneLoadFailures_;
  lastSceneLoadError_ = error;
}

std::vector<GameObject*> LoadedRoots() {
  Engine& e = Engine::Current();
  std::vector<GameObject*> out = e.ActiveScene().roots();
  for (GameObject* r : e.PersistentScene().roots()) out.push_back(r);
  return out;
}

}  // namespace eng
