// Scene size against cost with the game's own subtrees: the gameplay scene with copies of a vehicle
// prefab (a rigid body, wheel colliders, a trigger box, behaviours with Start and Update) or of one
// of its task roots (checkpoint triggers, AI vehicles and their handlers), spread on a grid or
// stacked in one place, until the copies add about N objects; loaded, then its first 30 frames
// run. The counters give process CPU microseconds per added object for the load, and per added
// object and frame for the frames (the scene without copies is timed in the same run and taken
// off): a scene that scales linearly shows the same figure at 1,000, 10,000 and 30,000 objects.
// rss_mib is the process's resident memory after the runs, what earlier benchmarks freed included:
// filter to one benchmark to read it for that one.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/support/ProcessCpuClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/RatingSystem.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Process CPU time: the figure is about work per object, and a busy machine must not bend it.
using Clock = benchsupport::ProcessCpuClock;

fs::path Content() { return fs::path(TRUCK_SOURCE_DIR) / "content"; }

json ReadContent(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str(), nullptr, true, /*ignore_comments=*/true);
}

// The subtrees, by benchmark argument: a prefab path inside content/, or a task of the gameplay scene.
struct Subtree {
  const char* label;
  const char* prefab;  // placed as it is
  const char* task;    // else this task root of the gameplay scene
};
constexpr Subtree kSubtrees[] = {
    {"vehicle", "prefabs/vehicles/CrateTruck.json", nullptr},
    {"task16_ai_traffic", nullptr, "Task16"},
    {"task5_checkpoints", nullptr, "Task5"},
};

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

long RssKib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A content folder that sees the real one's prefabs, meshes and materials.
void WriteContent(const fs::path& content) {
  fs::create_directories(content / "scenes");
  for (const fs::directory_entry& e : fs::directory_iterator(Content()))
    if (e.path().filename() != "scenes" && e.path().filename() != "build.json")
      fs::create_directory_symlink(e.path(), content / e.path().filename());
  std::ofstream(content / "build.json") << R"({"scenes": ["Scale"]})";
}

// The gameplay scene with `copies` copies of the subtree under /Copies, on a 15 m grid or
// `stacked` where the first one stands (a prefab at the origin, a task where the game has it), as
// a tool that pastes copies without moving them leaves them. A prefab
// is placed; a task root is copied into the scene as a tool would copy it, its references into
// itself following the copy, the others (the player's vehicle, the HUD, the level controller)
// kept.
void WriteScene(const fs::path& content, const Subtree& subtree, int copies, bool stacked) {
  json scene = ReadContent(Content() / "scenes/GamePlay.json");
  json task;
  for (const json& o : scene["objects"])
    if (subtree.task && o.value("name", "") == "Tasks")
      for (const json& t : o["children"])
        if (t.value("name", "") == subtree.task) task = t;
  const std::string from = std::string("\"/Tasks/") + (subtree.task ? subtree.task : "");
  const std::string text = task.dump();
  json placed = json::array();
  const int side = 1 + int(std::sqrt(double(copies)));
  for (int i = 0; i < copies; ++i) {
    const json at = stacked ? json{0, 0, 0} : json{(i % side) * 15, 0, (i / side) * 15};
    if (subtree.prefab) {
      placed.push_back({{"prefab", subtree.prefab}, {"transform", {{"position", at}}}});
      continue;
    }
    const std::string name = std::string(subtree.task) + "_" + std::to_string(i);
    std::string copy = text;
    for (size_t p = copy.find(from); p != std::string::npos; p = copy.find(from, p + 1))
      if (copy[p + from.size()] == '/' || copy[p + from.size()] == '"') copy.replace(p, from.size(), "\"/Copies/" + name);
    json o = json::parse(copy);
    o["name"] = name;
    o["active"] = true;
    if (!stacked) o["transform"]["position"] = at;
    placed.push_back(std::move(o));
  }
  scene["objects"].push_back({{"name", "Copies"}, {"children", std::move(placed)}});
  std::ofstream(content / "scenes/Scale.json") << scene.dump();
}

struct Run {
  double loadUs = 0, framesUs = 0;
  size_t objects = 0;
  int64_t errors = 0;
  std::string error;
};

// Loads the scene as the game would for task 0 with the plain vehicle, then runs 30 frames.
Run LoadAndRun(eng::Engine& engine, const fs::path& content) {
  Run r;
  engine.NewScene("Empty");
  engine.SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
  eng::PlayerPrefs::SetInt("SelectedTask", 0);
  eng::PlayerPrefs::SetInt("SelectedVehicle", 0);
  eng::PlayerPrefs::SetInt("firsttimeHelp", 11);
  const int64_t mark = eng::Log::Next();
  const auto t0 = Clock::now();
  if (!engine.LoadSceneNow(0, r.error)) {
    if (r.error.empty()) r.error = "load failed";
    return r;
  }
  const auto t1 = Clock::now();
  for (int f = 0; f < 30; ++f) engine.Frame(1.0 / 60);
  const auto t2 = Clock::now();
  r.loadUs = Us(t1 - t0);
  r.framesUs = Us(t2 - t1);
  r.objects = engine.objectCount();
  for (const eng::LogLine& l : eng::Log::Since(mark)) r.errors += l.level == eng::LogLevel::Error;
  return r;
}

void GameSubtreeLoadAndFirstFrames(benchmark::State& state) {
  const Subtree& subtree = kSubtrees[state.range(1)];
  const bool stacked = state.range(2) != 0;
  state.SetLabel(std::string(subtree.label) + (stacked ? " stacked" : " grid"));
  const int wanted = int(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("truckgame-bench-scale-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path content = dir / "content";
  WriteContent(content);

  Run base, full;
  long rss = 0;
  int copies = 0;
  // Empty on success, else what went wrong.
  const std::string error = [&]() -> std::string {
    eng::Engine engine(eng::EngineConfig{.dataDir = dir / "data", .contentDir = content, .seed = 1, .seeded = true});
    // The rating system outlives its scene: the first load makes the one every later load keeps.
    RatingSystem::Instance = nullptr;
    WriteScene(content, subtree, 1, stacked);
    const Run one = LoadAndRun(engine, content);
    if (!one.error.empty()) return one.error;
    WriteScene(content, subtree, 0, stacked);
    // The scene's own cost is taken off every figure; the least of three runs, as below.
    for (int i = 0; i < 3; ++i) {
      const Run r = LoadAndRun(engine, content);
      if (!r.error.empty()) return r.error;
      if (i == 0) base = r;
      base.loadUs = std::min(base.loadUs, r.loadUs);
      base.framesUs = std::min(base.framesUs, r.framesUs);
    }
    const size_t perCopy = std::max<size_t>(1, one.objects - base.objects);  // nested prefabs included
    copies = std::max(1, int(size_t(wanted) / perCopy));
    WriteScene(content, subtree, copies, stacked);
    // The least of three runs: one run of a small scene is mostly noise.
    for (int i = 0; i < 3; ++i) {
      const Run r = LoadAndRun(engine, content);
      if (!r.error.empty()) return r.error;
      rss = std::max(rss, RssKib());
      if (i == 0) full = r;
      full.loadUs = std::min(full.loadUs, r.loadUs);
      full.framesUs = std::min(full.framesUs, r.framesUs);
    }
    return {};
  }();
  fs::remove_all(dir);
  RatingSystem::Instance = nullptr;
  for (auto _ : state)
    if (!error.empty()) state.SkipWithError(error.c_str());
  if (!error.empty()) return;
  // Per object the copies added.
  const double added = double(full.objects) - double(base.objects);
  state.counters["copies"] = copies;
  state.counters["objects_added"] = added;
  state.counters["load_ms"] = full.loadUs / 1000;
  state.counters["frames30_ms"] = full.framesUs / 1000;
  state.counters["load_us_per_object"] = (full.loadUs - base.loadUs) / added;
  state.counters["frame_us_per_object"] = (full.framesUs - base.framesUs) / 30 / added;
  state.counters["rss_mib"] = double(rss) / 1024;
  state.counters["error_lines"] = double(full.errors);
}
BENCHMARK(GameSubtreeLoadAndFirstFrames)
    ->ArgsProduct({{1000, 10000, 30000}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
