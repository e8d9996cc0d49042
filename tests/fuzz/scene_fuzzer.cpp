// Scene and prefab files as an author or a damaged disk leaves them: any bytes. The first byte
// picks what the rest is: the scene itself, or a prefab the scene places twice. A load must
// end in objects or in an error line, never a crash, and a failed load must leave the old scene.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonSceneSource.h"

namespace {
namespace fs = std::filesystem;

struct World {
  fs::path dir = fs::temp_directory_path() / ("truckgame-fuzz-scene-" + std::to_string(getpid()));
  fs::path content = dir / "content";
  std::unique_ptr<eng::Engine> engine;
  World() {
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "prefabs");
    std::ofstream(content / "build.json") << R"({"scenes": ["Keep", "Fuzz"]})";
    std::ofstream(content / "scenes/Keep.json") << R"({"objects": [{"name": "Keep"}]})";
    engine = std::make_unique<eng::Engine>(eng::EngineConfig{.dataDir = dir / "data", .contentDir = content});
    engine->SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
    eng::Log::SetEchoToStderr(false);
  }
};
// Never destroyed: the engine's own statics may be gone by the time exit handlers run, so the
// process leaves it to the OS and only removes its folder.
World& TheWorld() {
  static World* world = [] {
    auto* w = new World;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(TheWorld().dir, ec);
    });
    return w;
  }();
  return *world;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = TheWorld();
  if (size == 0) return 0;
  const bool asPrefab = data[0] & 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (asPrefab) {
    std::ofstream(world.content / "prefabs/Part.json", std::ios::binary | std::ios::trunc) << text;
    std::ofstream(world.content / "scenes/Fuzz.json", std::ios::trunc)
        << R"({"objects": [{"prefab": "prefabs/Part.json"}, {"prefab": "prefabs/Part.json", "name": "Second",
              "overrides": {"": {"active": false}}}]})";
  } else {
    std::ofstream(world.content / "scenes/Fuzz.json", std::ios::binary | std::ios::trunc) << text;
  }
  // A fresh source each time: the prefab cache must not keep an earlier input's file.
  world.engine->SetSceneSource(std::make_unique<eng::JsonSceneSource>(world.content));
  std::string error;
  if (world.engine->ActiveScene().name != "Keep" && !world.engine->LoadSceneNow(0, error)) std::abort();
  if (!world.engine->LoadSceneNow(1, error)) {
    if (error.empty() || world.engine->ActiveScene().name != "Keep") std::abort();
    return 0;
  }
  world.engine->Frame(1.0 / 60);
  return 0;
}
