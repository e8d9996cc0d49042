#pragma once
// Scenes, scene loading and the source that builds scenes from data.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  bool isLoaded = false;
  const std::vector<GameObject*>& roots() const { return roots_; }
  int rootCount() const { return int(roots_.size()); }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::vector<GameObject*> roots_;
};

/// An incremental build of one scene's objects. Objects it creates are staged: they exist but
/// get no callbacks and are not found by searches until the engine places them in a scene.
class SceneBuild {
 public:
  virtual ~SceneBuild() = default;
  /// Does a bounded amount of work; returns the progress of the build in 0..1.
  virtual float Step() = 0;
  virtual bool Done() const = 0;
  /// Non-empty when the build failed; the build's staged objects are then discarded.
  virtual const std::string& Error() const = 0;
  /// The built roots, in file order. Called once, after Done().
  virtual std::vector<GameObject*> TakeRoots() = 0;
};

/// Knows the build order and how to build each scene (engine/data builds them from JSON).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int SceneCount() const = 0;
  virtual std::string NameAt(int buildIndex) const = 0;
  /// The build position of a scene name, or -1.
  virtual int IndexOf(const std::string& name) const = 0;
  /// Starts building; nullptr with `error` set when the scene cannot even start (missing file).
  virtual std::unique_ptr<SceneBuild> Begin(int buildIndex, std::string& error) = 0;
};

/// The progress of an asynchronous scene load.
class AsyncOperation {
 public:
  /// 0..0.9 while loading, 0.9 while waiting for activation, 1 once the scene is active.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  /// While false, a finished load waits at 0.9 and the old scene stays.
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace eng
