// A frame of the gameplay scene (task 7, a cargo vehicle, headless) against an empty frame of an
// engine holding the same number of plain objects, in the same run. Each iteration starts both
// engines afresh, lets each settle, then times the same number of frames of each. The counters
// report microseconds per frame and the ratio gameplay / plain (target <= 1.5x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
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

void GamePlayFrameVsPlainFrame(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("truckgame-bench-gameplay-" + std::to_string(::getpid()));
  double gameplayUs = 0, plainUs = 0;
  size_t objects = 0;
  for (auto _ : state) {
    fs::remove_all(dir);
    {
      RatingSystem::Instance = nullptr;
      eng::Engine engine(eng::EngineConfig{.dataDir = dir / "game", .contentDir = Content(), .seed = 1, .seeded = true});
      engine.SetSceneSource(std::make_unique<eng::JsonSceneSource>(Content()));
      eng::PlayerPrefs::SetInt("SelectedTask", 7);
      eng::PlayerPrefs::SetInt("SelectedVehicle", 1);
      eng::PlayerPrefs::SetInt("firsttimeHelp", 11);
      std::string error;
      if (!engine.LoadSceneNow(engine.sceneSource()->IndexOf("GamePlay"), error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      engine.Frame(1.0 / 60);  // start-up, and the destroys of the other tasks and vehicles
      objects = engine.objectCount();
      gameplayUs += TimeFrames(engine);
    }
    {
      eng::Engine engine(eng::EngineConfig{.dataDir = dir / "plain", .seed = 1, .seeded = true});
      engine.NewScene("Plain");
      for (size_t i = 0; i < objects; ++i) eng::GameObject::Create("Object" + std::to_string(i));
      plainUs += TimeFrames(engine);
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
  state.counters["gameplay_us"] = gameplayUs / n;
  state.counters["plain_us"] = plainUs / n;
  state.counters["ratio"] = gameplayUs / plainUs;
}

BENCHMARK(GamePlayFrameVsPlainFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

// Headless play of a task with car-AI vehicles in it (task 12: the police car chasing the parked
// player; task 16: two traffic trucks going round the hill loop) at 60 frames a game second, until
// `seconds` of game time pass or a result panel all but stops the clock. The counter is game
// seconds per wall second (target >= 1000x).
void HeadlessPlayWithCarAi(benchmark::State& state) {
  const int task = int(state.range(0));
  const double seconds = double(state.range(1));
  const fs::path dir = fs::temp_directory_path() / ("truckgame-bench-carai-" + std::to_string(::getpid()));
  double game = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    fs::remove_all(dir);
    RatingSystem::Instance = nullptr;
    eng::Engine engine(eng::EngineConfig{.dataDir = dir, .contentDir = Content(), .seed = 1, .seeded = true});
    engine.SetSceneSource(std::make_unique<eng::JsonSceneSource>(Content()));
    eng::PlayerPrefs::SetInt("SelectedTask", task);
    eng::PlayerPrefs::SetInt("SelectedVehicle", 0);
    eng::PlayerPrefs::SetInt("firsttimeHelp", 11);
    std::string error;
    if (!engine.LoadSceneNow(engine.sceneSource()->IndexOf("GamePlay"), error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine.Frame(1.0 / 60);
    const double t0 = eng::Time::time();
    const auto w0 = Clock::now();
    const std::clock_t c0 = std::clock();
    while (eng::Time::time() - t0 < seconds && eng::Time::timeScale() >= 1) engine.Frame(1.0 / 60);
    wall += std::chrono::duration<double>(Clock::now() - w0).count();
    cpu += double(std::clock() - c0) / CLOCKS_PER_SEC;
    game += eng::Time::time() - t0;
  }
  fs::remove_all(dir);
  RatingSystem::Instance = nullptr;
  state.counters["game_s"] = game / double(state.iterations());
  state.counters["speedup"] = game / wall;
  state.counters["cpu_speedup"] = game / cpu;  // the same against this process's CPU time (a shared machine)
}

BENCHMARK(HeadlessPlayWithCarAi)->Args({0, 60})->Args({12, 5})->Args({16, 60})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
