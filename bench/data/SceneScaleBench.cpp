// Scene size against cost: a scene of N objects made of copies of one subtree (a prefab of five
// objects with a component and references, placed N/5 times with an override each), loaded,
// then its first 30 frames run. The counters give microseconds per object for the load and for
// the frames (process CPU time); a scene that scales linearly shows the same figure at 1,000,
// 10,000, 30,000 and 60,000.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/ProcessCpuClock.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/reflect/Registry.h"

namespace {

namespace fs = std::filesystem;
// Process CPU time: the figure is about work per object, and a busy machine must not bend it.
using Clock = benchsupport::ProcessCpuClock;

class ScaleProbe : public eng::Behaviour {
 public:
  int lane = 0;
  int frames = 0;
  eng::Ref<eng::GameObject> next;
  void Update() override { ++frames; }
  static void reflect(eng::Registry& r) {
    using Self = ScaleProbe;
    r.Component<Self>("ScaleProbe")
        .Base<eng::Behaviour>()
        TRUCK_FIELDS(lane, next);
  }
};
TRUCK_REFLECT(ScaleProbe);

constexpr const char* kPrefab = R"({"name": "Unit", "components": [{"type": "ScaleProbe", "fields": {"next": "./A"}}],
  "children": [
    {"name": "A", "components": [{"type": "ScaleProbe", "fields": {"lane": 1, "next": "../B"}}]},
    {"name": "B", "components": [{"type": "ScaleProbe", "fields": {"lane": 2, "next": "../C"}}]},
    {"name": "C", "components": [{"type": "ScaleProbe", "fields": {"lane": 3, "next": "../D"}}]},
    {"name": "D", "components": [{"type": "ScaleProbe", "fields": {"lane": 4, "next": ".."}}]}]})";

std::string Scene(int copies) {
  std::string s = "{\"objects\": [{\"name\": \"Units\", \"children\": [";
  for (int i = 0; i < copies; ++i) {
    s += (i ? ",\n" : "\n");
    // Every copy keeps the prefab's name, as copies placed by a tool do: siblings by the thousand
    // with one name.
    s += "{\"prefab\": \"prefabs/Unit.json\", \"overrides\": {\"A\": {\"components\": {\"ScaleProbe\": {\"lane\": " + std::to_string(i % 7) + "}}}}}";
  }
  return s + "]}]}";
}

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void LoadAndFirstFrames(benchmark::State& state) {
  const int objects = int(state.range(0));
  const int copies = objects / 5;
  const fs::path dir = fs::temp_directory_path() / ("truckgame-bench-scale-" + std::to_string(getpid()));
  const fs::path content = dir / "content";
  fs::create_directories(content / "scenes");
  fs::create_directories(content / "prefabs");
  std::ofstream(content / "prefabs/Unit.json") << kPrefab;
  std::ofstream(content / "scenes/Units.json") << Scene(copies);
  std::ofstream(content / "build.json") << R"({"scenes": ["Units"]})";

  double loadUs = 0, framesUs = 0;
  {
    eng::Engine engine(eng::EngineConfig{.dataDir = dir / "data", .contentDir = content});
    engine.SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
    for (auto _ : state) {
      engine.NewScene("Empty");
      const auto t0 = Clock::now();
      std::string error;
      if (!engine.LoadSceneNow(0, error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      const auto t1 = Clock::now();
      for (int f = 0; f < 30; ++f) engine.Frame(1.0 / 60);
      const auto t2 = Clock::now();
      loadUs += Us(t1 - t0);
      framesUs += Us(t2 - t1);
      if (engine.objectCount() != size_t(copies * 5 + 1)) {
        state.SkipWithError("the scene did not load every object");
        break;
      }
    }
  }
  fs::remove_all(dir);
  const double n = double(state.iterations());
  state.counters["objects"] = copies * 5 + 1;
  state.counters["load_ms"] = loadUs / n / 1000;
  state.counters["frames30_ms"] = framesUs / n / 1000;
  state.counters["load_us_per_object"] = loadUs / n / (copies * 5 + 1);
  state.counters["frame_us_per_object"] = framesUs / n / 30 / (copies * 5 + 1);
}
BENCHMARK(LoadAndFirstFrames)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
