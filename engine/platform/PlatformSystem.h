#pragma once
// The engine service behind the platform layer: picks the Java bridge for EngineConfig::platform
// and starts each engine with a clean application record (links, quit, cursor).
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/JavaBridge.h"

namespace eng {

class SimulatedJavaBridge;

class PlatformSystem final : public System {
 public:
  explicit PlatformSystem(Engine& engine);
  ~PlatformSystem() override;

  /// The current engine's platform system; throws when no engine runs.
  static PlatformSystem& Get();

  JavaBridge& bridge() { return *bridge_; }
  /// The simulator when the platform is "android-sim", else nullptr.
  SimulatedJavaBridge* simulator() const { return simulator_; }

 private:
  std::unique_ptr<JavaBridge> bridge_;
  SimulatedJavaBridge* simulator_ = nullptr;
};

}  // namespace eng
