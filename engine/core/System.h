#pragma once
// Engine services with hooks at fixed moments of the frame (input, physics, UI, audio, render),
// and the list of them every engine starts with.
#include <memory>
#include <vector>

namespace eng {

class Engine;
class Scene;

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

using SystemFactory = std::unique_ptr<System> (*)(Engine&);
/// Adds a factory run when each engine starts; lower `order` comes first in every hook.
bool RegisterSystem(int order, SystemFactory factory);
/// One system from every registered factory, in order (the engine calls this once at start).
std::vector<std::unique_ptr<System>> MakeSystems(Engine& engine);

/// Registers a system factory run when each engine starts; lower `order` comes first in every hook.
#define TRUCK_SYSTEM(Type, order)                                   \
  static const bool truck_system_##Type = ::eng::RegisterSystem( \
      order, [](::eng::Engine& e) -> std::unique_ptr<::eng::System> { return std::make_unique<Type>(e); })

}  // namespace eng
