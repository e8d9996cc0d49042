// The game's window on Mesa's software rasteriser under Xvfb, against the headless runner in the
// same run: frames of free drive (the race button held, steering) in the gameplay scene at 1280 x 720 (frames per wall second,
// target >= 60, at quality 2 and by quality level 0 / 2 / 4; peak resident memory, target < 150 MB), and the time from starting the built
// executable to its first frame on screen (target < 1 s). Every process is the real build/truckgame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/GameProcess.h"
#include "tests/e2e/window/XDisplay.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameProcess;
using testsupport::TempDir;
using testsupport::XDisplay;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kSettle = 30;
// Several samples while the truck drives and turns (the view, the shadows and the terrain under
// it change), rather than one long sample of a parked truck: the median is the figure, the
// slowest sample is reported beside it.
constexpr int kSamples = 5;
constexpr int kFrames = 120;  // per sample

enum class Runner { Headless, Offscreen, Window };

XDisplay& Display() {
  static XDisplay display;
  return display;
}

GameProcess::Env Environment() {
  return {{"TRUCK_CONTENT_DIR", (testsupport::SourceDir() / "content").string()},
          {"SDL_AUDIODRIVER", "dummy"},
          {"LIBGL_ALWAYS_SOFTWARE", "1"},
          {"DISPLAY", Display().name()}};
}

std::vector<std::string> Args(Runner r, const TempDir& data) {
  switch (r) {
    case Runner::Headless: return GameProcess::AutomationArgs(data.path(), {"--seed", "1"});
    case Runner::Offscreen: return GameProcess::AutomationArgs(data.path(), {"--seed", "1", "--render", "offscreen"});
    case Runner::Window: return {"--automation", "--data-dir", data.path().string(), "--seed", "1"};
  }
  return {};
}

// Peak resident set of a live process, in MB.
double PeakRssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

bool Ok(GameProcess& game, const json& request, std::string& error) {
  const json answer = game.Request(request);
  if (answer.value("ok", false)) return true;
  error = request.dump() + " -> " + answer.dump() + "\n" + game.Stderr();
  return false;
}

struct FrameRun {
  double msPerFrame = 0;  // the median sample
  double worstMsPerFrame = 0;
  double peakRssMb = 0;
  std::string error;
};

// Picks a quality level as a player does: the main menu's settings panel, whose button steps
// 低 (0) -> 中 (2) -> 高 (4) -> 低 from 低, the label it opens with. The level in force is checked
// through `platform` once the scene is drawn with it.
bool PickQuality(GameProcess& game, int quality, std::string& error) {
  if (quality == 2 || quality < 0) return true;  // the engine starts at 2
  const int presses = quality == 4 ? 2 : 3;
  if (!Ok(game, {{"op", "load"}, {"scene", "MainMenu"}}, error) || !Ok(game, {{"op", "step"}}, error)) return false;
  for (int i = 0; i < presses; ++i)
    if (!Ok(game, {{"op", "call"}, {"path", "/Canvas/SettingController"}, {"component", "GameplaySettings"},
                   {"method", "QualitySettingsButtonPressed"}}, error))
      return false;
  return true;
}

bool QualityInForce(GameProcess& game, int quality, std::string& error) {
  if (quality < 0) return true;
  const json answer = game.Request({{"op", "platform"}});
  if (answer.value("quality_level", -1) == quality) return true;
  error = "asked for quality " + std::to_string(quality) + ", platform says " + answer.dump();
  return false;
}

// Free drive at `quality` (-1: the default, 2); `weather`, when given, is a call on the scene's
// preset controller made once the scene has started (a storm's rain, a snow preset's snowfall).
FrameRun TimeFreeDrive(Runner r, const json& weather = nullptr, int quality = -1) {
  FrameRun run;
  TempDir data;
  GameProcess game(Args(r, data), Environment());
  game.answerTimeout = 600s;
  if (!Ok(game, {{"op", "prefs.set"}, {"key", "FreeMode"}, {"int", 1}}, run.error) ||
      !PickQuality(game, quality, run.error) ||
      !Ok(game, {{"op", "load"}, {"scene", "GamePlay"}}, run.error) ||
      !Ok(game, {{"op", "step"}, {"frames", 1}}, run.error) ||
      (!weather.is_null() && !Ok(game, weather, run.error)) ||
      !Ok(game, {{"op", "step"}, {"frames", kSettle}}, run.error) || !QualityInForce(game, quality, run.error))
    return run;
  if (!Ok(game, {{"op", "pointer"}, {"path", "/Canvas/GameDriveControlls/RaceButton"}, {"event", "down"}}, run.error))
    return run;
  std::vector<double> samples;
  for (int i = 0; i < kSamples; ++i) {
    // Steer one way, then the other, so the drive stays on the hill and the view keeps turning.
    if (!Ok(game, {{"op", "axis"}, {"name", "Horizontal"}, {"value", i % 2 ? -0.5 : 0.5}}, run.error)) return run;
    const auto t0 = Clock::now();
    if (!Ok(game, {{"op", "step"}, {"frames", kFrames}}, run.error)) return run;
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kFrames);
  }
  std::sort(samples.begin(), samples.end());
  run.msPerFrame = samples[samples.size() / 2];
  run.worstMsPerFrame = samples.back();
  run.peakRssMb = PeakRssMb(game.pid());
  game.Request({{"op", "quit"}});
  game.Wait(30s);
  return run;
}

void GamePlayFramesWindowVsHeadless(benchmark::State& state) {
  if (!Display().ok()) {
    state.SkipWithError(("no X display: " + Display().error()).c_str());
    return;
  }
  FrameRun headless, offscreen, window;
  for (auto _ : state) {
    headless = TimeFreeDrive(Runner::Headless);
    offscreen = TimeFreeDrive(Runner::Offscreen);
    window = TimeFreeDrive(Runner::Window);
    for (const FrameRun* r : {&headless, &offscreen, &window})
      if (!r->error.empty()) {
        state.SkipWithError(r->error.c_str());
        return;
      }
    state.SetIterationTime(window.msPerFrame * kFrames * kSamples / 1000.0);
  }
  state.counters["window_fps"] = 1000.0 / window.msPerFrame;
  state.counters["window_ms"] = window.msPerFrame;
  state.counters["window_worst_fps"] = 1000.0 / window.worstMsPerFrame;
  state.counters["offscreen_ms"] = offscreen.msPerFrame;
  state.counters["headless_ms"] = headless.msPerFrame;
  state.counters["window_vs_headless"] = window.msPerFrame / headless.msPerFrame;
  state.counters["offscreen_vs_headless"] = offscreen.msPerFrame / headless.msPerFrame;
  // What the window itself adds to the same renderer: presenting, the swap, its events.
  state.counters["window_vs_offscreen"] = window.msPerFrame / offscreen.msPerFrame;
  state.counters["window_rss_mb"] = window.peakRssMb;
  state.counters["headless_rss_mb"] = headless.peakRssMb;
  state.counters["rss_window_vs_headless"] = window.peakRssMb / headless.peakRssMb;
}

// The same window drive at each quality level the settings panel offers, 0, 2 and 4, each in a
// process of its own: what each level costs while driving (median and slowest of the samples),
// its peak memory, and levels 0 and 4 against 2 in the same run.
void GamePlayFramesWindowByQuality(benchmark::State& state) {
  if (!Display().ok()) {
    state.SkipWithError(("no X display: " + Display().error()).c_str());
    return;
  }
  constexpr int kLevels[] = {0, 2, 4};
  FrameRun runs[3];
  for (auto _ : state) {
    double seconds = 0;
    for (int i = 0; i < 3; ++i) {
      runs[i] = TimeFreeDrive(Runner::Window, nullptr, kLevels[i]);
      if (!runs[i].error.empty()) {
        state.SkipWithError(runs[i].error.c_str());
        return;
      }
      seconds += runs[i].msPerFrame * kFrames * kSamples / 1000.0;
    }
    state.SetIterationTime(seconds);
  }
  for (int i = 0; i < 3; ++i) {
    const std::string q = "_q" + std::to_string(kLevels[i]);
    state.counters["window_fps" + q] = 1000.0 / runs[i].msPerFrame;
    state.counters["window_worst_fps" + q] = 1000.0 / runs[i].worstMsPerFrame;
    state.counters["window_rss_mb" + q] = runs[i].peakRssMb;
  }
  state.counters["q0_vs_q2"] = runs[0].msPerFrame / runs[1].msPerFrame;
  state.counters["q4_vs_q2"] = runs[2].msPerFrame / runs[1].msPerFrame;
}

json Preset(const char* method, json args) {
  return {{"op", "call"}, {"path", "/WorldPresets"}, {"component", "SelectionMenuController"}, {"method", method},
          {"args", std::move(args)}};
}

// The same window run in the rain of a storm and in a snow preset's snowfall, against clear weather
// in the same run (window_fps_* must stay at 60 or more).
void GamePlayFramesInWeather(benchmark::State& state) {
  if (!Display().ok()) {
    state.SkipWithError(("no X display: " + Display().error()).c_str());
    return;
  }
  FrameRun clear, rain, snow;
  for (auto _ : state) {
    clear = TimeFreeDrive(Runner::Window);
    rain = TimeFreeDrive(Runner::Window, Preset("WeatherSelection", {1}));
    snow = TimeFreeDrive(Runner::Window, Preset("SnowTexture", json::array()));
    for (const FrameRun* r : {&clear, &rain, &snow})
      if (!r->error.empty()) {
        state.SkipWithError(r->error.c_str());
        return;
      }
    state.SetIterationTime(rain.msPerFrame * kFrames / 1000.0);
  }
  state.counters["window_fps_clear"] = 1000.0 / clear.msPerFrame;
  state.counters["window_fps_rain"] = 1000.0 / rain.msPerFrame;
  state.counters["window_fps_snow"] = 1000.0 / snow.msPerFrame;
  state.counters["rain_vs_clear"] = rain.msPerFrame / clear.msPerFrame;
  state.counters["snow_vs_clear"] = snow.msPerFrame / clear.msPerFrame;
}

// Wall time from spawning a player's window run (no automation) to its log line for the first
// frame on screen; the baseline is a headless run loading the same scene and running one frame.
void StartToFirstFrameWindowVsHeadless(benchmark::State& state) {
  if (!Display().ok()) {
    state.SkipWithError(("no X display: " + Display().error()).c_str());
    return;
  }
  double windowMs = 0, headlessMs = 0, insideMs = 0;
  for (auto _ : state) {
    {
      TempDir data;
      const auto t0 = Clock::now();
      GameProcess game({"--data-dir", data.path().string(), "--seed", "1"}, Environment());
      std::string log;
      size_t at = std::string::npos;
      while (Clock::now() - t0 < 60s && !game.Wait(0ms)) {
        log = game.Stderr();
        if ((at = log.find("first frame on screen ")) != std::string::npos) break;
        std::this_thread::sleep_for(1ms);
      }
      if (at == std::string::npos) {
        state.SkipWithError(("no first frame: " + log).c_str());
        return;
      }
      windowMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      insideMs += std::stod(log.substr(at + 22));
      game.Signal(SIGTERM);
      game.Wait(30s);
    }
    {
      TempDir data;
      const auto t0 = Clock::now();
      GameProcess game(Args(Runner::Headless, data), Environment());
      std::string error;
      if (!Ok(game, {{"op", "prefs.set"}, {"key", "FreeMode"}, {"int", 1}}, error) ||
          !Ok(game, {{"op", "load"}, {"scene", "GamePlay"}}, error) || !Ok(game, {{"op", "step"}}, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      headlessMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      game.Request({{"op", "quit"}});
      game.Wait(30s);
    }
  }
  const double n = double(state.iterations());
  state.counters["window_first_frame_ms"] = windowMs / n;
  state.counters["window_first_frame_in_process_ms"] = insideMs / n;
  state.counters["headless_first_frame_ms"] = headlessMs / n;
  state.counters["window_vs_headless"] = windowMs / headlessMs;
}

// Launch to an interactive main menu: from spawning the game in a window (driven through
// automation) to the first menu frame whose PLAY button answers a click, with the 1.2 s splash
// taken out and reported on its own; the baseline is the same road headless. Median of 5 runs.
struct MenuRun {
  double toSplashMs = 0;   // spawn to the start scene's first frame
  double splashMs = 0;     // the splash's frames until the menu is the scene (excluded)
  double menuMs = 0;       // from there to the first click the menu answers
  std::string error;
  double interactiveMs() const { return toSplashMs + menuMs; }
};

MenuRun LaunchToMenu(Runner r) {
  MenuRun run;
  TempDir data;
  const auto t0 = Clock::now();
  GameProcess game(Args(r, data), Environment());
  game.answerTimeout = 120s;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  if (!Ok(game, {{"op", "load"}, {"index", 0}}, run.error) || !Ok(game, {{"op", "step"}}, run.error)) return run;
  const auto t1 = Clock::now();
  for (int i = 0; i < 600; ++i) {
    const json a = game.Request({{"op", "step"}});
    if (a.value("scene", "") == "MainMenu") break;
  }
  const auto t2 = Clock::now();
  for (int i = 0; i < 60; ++i) {
    if (!Ok(game, {{"op", "step"}}, run.error)) return run;
    const json a = game.Request({{"op", "click"}, {"path", "/Canvas/MainMenuPanel/PlayButton"}});
    if (a.value("handled", false)) break;
    if (i == 59) run.error = "the menu never answered a click";
  }
  const auto t3 = Clock::now();
  run.toSplashMs = ms(t0, t1);
  run.splashMs = ms(t1, t2);
  run.menuMs = ms(t2, t3);
  game.Request({{"op", "quit"}});
  game.Wait(30s);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void LaunchToInteractiveMenuWindowVsHeadless(benchmark::State& state) {
  if (!Display().ok()) {
    state.SkipWithError(("no X display: " + Display().error()).c_str());
    return;
  }
  std::vector<double> window, windowSplash, windowStart, windowMenu, headless;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      const MenuRun w = LaunchToMenu(Runner::Window);
      const MenuRun h = LaunchToMenu(Runner::Headless);
      for (const MenuRun* m : {&w, &h})
        if (!m->error.empty()) {
          state.SkipWithError(m->error.c_str());
          return;
        }
      window.push_back(w.interactiveMs());
      windowSplash.push_back(w.splashMs);
      windowStart.push_back(w.toSplashMs);
      windowMenu.push_back(w.menuMs);
      headless.push_back(h.interactiveMs());
    }
  }
  state.counters["window_interactive_ms"] = Median(window);
  state.counters["window_splash_ms"] = Median(windowSplash);
  state.counters["window_start_ms"] = Median(windowStart);
  state.counters["window_menu_ms"] = Median(windowMenu);
  state.counters["headless_interactive_ms"] = Median(headless);
  state.counters["window_vs_headless"] = Median(window) / Median(headless);
}

BENCHMARK(GamePlayFramesWindowVsHeadless)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(GamePlayFramesWindowByQuality)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(GamePlayFramesInWeather)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(StartToFirstFrameWindowVsHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LaunchToInteractiveMenuWindowVsHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
