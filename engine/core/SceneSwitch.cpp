/*
 * Turns a choice of scene into the active scene by three routes. Request leaves an index in
 * pending_ and BeginAsync leaves a build in asyncLoads_, and RunSceneChange works off both;
 * LoadNow switches within the call. All three end in Switch, which finishes the build, hands its
 * roots to the store and then tells the systems.
 */
#include "engine/core/SceneSwitch.h"

#include <algorithm>

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"

namespace eng {

// Const because the const Find reports through it, which is why the counter and the last error are
// mutable.
void Engine::SceneSwitch::Failed(const std::string& error) const {
  Log::Error(error);
  ++failures_;
  lastError_ = error;
}

void Engine::SceneSwitch::ReportUnknownScene(const std::string& which) const {
  Failed(which + " couldn't be loaded because it is not in the build list (content/build.json)");
}

int Engine::SceneSwitch::Find(const std::string& name) const {
  const int idx = source ? source->IndexOf(name) : -1;
  if (idx < 0) ReportUnknownScene("Scene '" + name + "'");
  return idx;
}

int Engine::SceneSwitch::Find(int buildIndex) const {
  if (!source || buildIndex < 0 || buildIndex >= source->SceneCount()) {
    ReportUnknownScene("Scene with build index " + std::to_string(buildIndex));
    return -1;
  }
  return buildIndex;
}

// Needs a source and an index in range, such as one returned by Find. A build that cannot start
// gives back an operation already done and failed, which never enters asyncLoads_.
std::shared_ptr<AsyncOperation> Engine::SceneSwitch::BeginAsync(int buildIndex) {
  std::string error;
  auto build = source->Begin(buildIndex, error);
  auto op = std::make_shared<AsyncOperation>();
  if (!build) {
    Failed(error);
    op->failed_ = true;
    op->done_ = true;
    return op;
  }
  asyncLoads_.push_back({buildIndex, std::move(build), op});
  return op;
}

bool Engine::SceneSwitch::Switch(int buildIndex, std::unique_ptr<SceneBuild> build, std::string& error) {
  while (!build->Done()) build->Step();
  Store& store = *engine_.store_;
  // Tested before the active scene is replaced, so a failed build leaves the old scene in place.
  if (!build->Error().empty()) {
    error = build->Error();
    for (GameObject* r : build->TakeRoots()) store.DiscardStaged(*r);
    Failed(error);
    return false;
  }
  store.ReplaceActiveScene(source->NameAt(buildIndex), buildIndex, build->TakeRoots());
  for (auto& s : engine_.systems_) s->OnSceneActivated(*store.active);
  return true;
}

bool Engine::SceneSwitch::LoadNow(int buildIndex, std::string& error) {
  if (!source || buildIndex < 0 || buildIndex >= source->SceneCount()) {
    error = "no scene at build index " + std::to_string(buildIndex);
    return false;
  }
  auto build = source->Begin(buildIndex, error);
  if (!build) {
    Failed(error);
    return false;
  }
  // This load overrides an earlier Request, which would otherwise replace the new scene at the
  // next RunSceneChange.
  pending_ = -1;
  const bool ok = Switch(buildIndex, std::move(build), error);
  engine_.store_->CollectGarbage();
  return ok;
}

void Engine::SceneSwitch::RunSceneChange() {
  // Asynchronous builds advance one bounded step per frame so their progress really moves.
  for (size_t i = 0; i < asyncLoads_.size();) {
    AsyncLoad& a = asyncLoads_[i];
    if (!a.build->Done()) {
      const float p = a.build->Step();
      // A step that returns 0.5 shows as 0.45; the last tenth is kept for activation.
      a.op->progress_ = std::min(0.9f, 0.9f * p);
    }
    if (a.build->Done()) {
      if (!a.build->Error().empty()) {
        Failed(a.build->Error());
        for (GameObject* r : a.build->TakeRoots()) engine_.store_->DiscardStaged(*r);
        a.op->failed_ = true;
        a.op->done_ = true;
        asyncLoads_.erase(asyncLoads_.begin() + i);
        continue;
      }
      a.op->progress_ = 0.9f;
      if (a.op->allowSceneActivation) {
        // Taken out of the list before Switch runs: the erase ends the entry that `a` refers to,
        // and a system's hook that starts another load would change the list.
        AsyncLoad done = std::move(a);
        asyncLoads_.erase(asyncLoads_.begin() + i);
        std::string error;
        if (Switch(done.buildIndex, std::move(done.build), error)) {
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
  if (pending_ >= 0) {
    const int idx = pending_;
    // Cleared before the switch, so a Request made during it is kept for the next call.
    pending_ = -1;
    std::string error;
    auto build = source->Begin(idx, error);
    if (!build) Failed(error);
    else Switch(idx, std::move(build), error);
  }
}


int64_t Engine::sceneLoadFailures() const { return scenes_->failures(); }
const std::string& Engine::lastSceneLoadError() const { return scenes_->lastError(); }

}  // namespace eng
