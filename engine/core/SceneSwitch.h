#pragma once
// Internal to the engine: switching the active scene. Loads by name or build position replace
// the whole active scene at the end of the frame (step 8); asynchronous loads build one bounded
// step per frame so their progress moves; automation's load switches between frames.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

class Engine::SceneSwitch {
 public:
  explicit SceneSwitch(Engine& engine) : engine_(engine) {}

  std::unique_ptr<SceneSource> source;

  /// The build position of a scene, or -1 after the one error line for an unknown scene.
  int Find(const std::string& name) const;
  int Find(int buildIndex) const;

  void Request(int buildIndex) { pending_ = buildIndex; }
  std::shared_ptr<AsyncOperation> BeginAsync(int buildIndex);
  bool LoadNow(int buildIndex, std::string& error);
  /// Step 8: advances asynchronous builds and makes a requested scene active.
  void RunSceneChange();

  int64_t failures() const { return failures_; }
  const std::string& lastError() const { return lastError_; }

 private:
  /// One error line for a load that did not happen; counted so loading panels can give up.
  [[gnu::cold]] void Failed(const std::string& error) const;
  [[gnu::cold]] void ReportUnknownScene(const std::string& which) const;
  struct AsyncLoad {
    int buildIndex = -1;
    std::unique_ptr<SceneBuild> build;
    std::shared_ptr<AsyncOperation> op;
  };
  bool Switch(int buildIndex, std::unique_ptr<SceneBuild> build, std::string& error);

  Engine& engine_;
  int pending_ = -1;
  std::vector<AsyncLoad> asyncLoads_;
  mutable int64_t failures_ = 0;
  mutable std::string lastError_;
};

}  // namespace eng
