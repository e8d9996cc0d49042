// A frame of the gameplay scene (task 7, a cargo vehicle, headless) against the same scene with its
// behaviours switched off, in the same run. Each iteration starts both engines afresh, lets each
// settle, then times the same number of frames of each. The counters report microseconds per
// frame and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/RatingSystem.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSettle = 30;
constexpr int kFrames = 600;

fs::path Content() { return fs::path(TRUCK_SOURCE_DIR) / "content"; }

double TimeFrames(eng::Engine& engine) {
  for (int i = 0; i < kSettle; ++i) engine.Frame(1.0 / 60);
  const auto t0 = Clock::now();
  for (int i = 0; i < kFrames; ++i) engine.Frame(1.0 / 60);
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kFrames;
}

// Loads the gameplay scene for task 7 with the cargo vehicle into a fresh engine and runs its
// start-up frame; empty on success, else the error.
std::string LoadGamePlay(eng::Engine& engine) {
  RatingSystem::Instance = nullptr;
  engine.SetSceneSource(std::make_unique<eng::JsonSceneSource>(Content()));
  eng::PlayerPrefs::SetInt("SelectedTask", 7);
  eng::PlayerPrefs::SetInt("SelectedVehicle", 1);
  eng::PlayerPrefs::SetInt("firsttimeHelp", 11);
  std::string error;
  if (!engine.LoadSceneNow(engine.sceneSource()->IndexOf("GamePlay"), error)) return error.empty() ? "load failed" : error;
  engine.Frame(1.0 / 60);  // start-up, and the destroys of the other tasks and vehicles
  return {};
}

// The real scene against itself with every behaviour switched off: the same objects, bodies,
// colliders and UI, so the ratio is what the game's scripts add to a frame, not what an empty
// engine lacks.
void GamePlayFrameVsNoBehaviours(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("truckgame-bench-gameplay-" + std::to_string(::getpid()));
  double gameplayUs = 0, bareUs = 0;
  size_t objects = 0, switchedOff = 0;
  for (auto _ : state) {
    fs::remove_all(dir);
    {
      eng::Engine engine(eng::EngineConfig{.dataDir = dir / "game", .contentDir = Content(), .seed = 1, .seeded = true});
      if (std::string e = LoadGamePlay(engine); !e.empty()) {
        state.SkipWithError(e.c_str());
        break;
      }
      objects = engine.objectCount();
      gameplayUs += TimeFrames(engine);
    }
    {
      eng::Engine engine(eng::EngineConfig{.dataDir = dir / "bare", .contentDir = Content(), .seed = 1, .seeded = true});
      if (std::string e = LoadGamePlay(engine); !e.empty()) {
        state.SkipWithError(e.c_str());
        break;
      }
      switchedOff = 0;
      for (eng::Behaviour* b : eng::FindObjectsOfType<eng::Behaviour>(true))
        if (b->enabled()) {
          b->SetEnabled(false);
          ++switchedOff;
        }
      bareUs += TimeFrames(engine);
      if (engine.objectCount() != objects) {
        state.SkipWithError("the baseline does not hold the same number of objects");
        break;
      }
    }
  }
  fs::remove_all(dir);
  RatingSystem::Instance = nullptr;
  const double n = double(state.iterations());
  state.counters["objects"] = double(objects);
  state.counters["behaviours_off"] = double(switchedOff);
  state.counters["gameplay_us"] = gameplayUs / n;
  state.counters["no_behaviours_us"] = bareUs / n;
  state.counters["ratio"] = gameplayUs / bareUs;
}

BENCHMARK(GamePlayFrameVsNoBehaviours)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
