#pragma once
// The engine service behind rendering: the shared materials and models, the cameras, the deferred quality
// switch, screen captures and the backend that draws (none in plain headless runs).
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class Camera;

class RenderSystem final : public System {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  /// The current engine's render system; throws when no engine runs.
  static RenderSystem& Get();
  /// The current engine's render system, or nullptr.
  static RenderSystem* Find();

  MaterialLibrary& materials() { return materials_; }
  ModelLibrary& models() { return models_; }

  /// Attaches the backend that draws and captures frames (replacing any earlier one).
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend* backend() const { return backend_.get(); }

  /// Cameras that are enabled on active objects, in the order they were enabled.
  const std::vector<Ref<Camera>>& cameras();
  void AddCamera(Camera& c);
  void RemoveCamera(Camera& c);

  void OnFrameStart() override;
  void OnRender() override;
  void OnShutdown() override;

 private:
  Engine& engine_;
  MaterialLibrary materials_;
  ModelLibrary models_;
  std::unique_ptr<RenderBackend> backend_;
  std::vector<Ref<Camera>> cameras_;
};

}  // namespace eng
