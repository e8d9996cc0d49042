// UI costs against baselines measured in the same run, interleaved so a noisy machine affects both:
// - hit-testing a pointer over a canvas of 500 elements against a linear scan of their rectangles;
// - a frame with an unchanged UI of 500 elements against a frame without UI.
// Each benchmark reports its own time per operation and the ratio as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace eng;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Two do-nothing components, so a scene without UI can carry as many components as one with UI.
struct Plain1 : Component {
  static void reflect(Registry& r) { r.Component<Plain1>("BenchPlain1").Base<Component>(); }
};
struct Plain2 : Component {
  static void reflect(Registry& r) { r.Component<Plain2>("BenchPlain2").Base<Component>(); }
};
TRUCK_REFLECT(Plain1);
TRUCK_REFLECT(Plain2);

enum class Kind { Ui, PlainObjects, PlainComponents };

// 50 panels of 3 x 3 buttons, each button with a label: 50 + 450 = 500 elements with images (the
// labels are the texts of the first row), laid out over a 1280 x 720 canvas.
constexpr int kPanels = 50;
void BuildScene(Engine& e, Kind kind) {
  e.NewScene("Bench");
  GameObject& root = GameObject::Create("Canvas");
  if (kind == Kind::Ui) root.AddComponent<Canvas>();
  auto add = [&](GameObject& o, Vec2 anchorMin, Vec2 anchorMax, bool button) {
    if (kind == Kind::Ui) {
      auto& rt = o.AddComponent<RectTransform>();
      rt.SetAnchors(anchorMin, anchorMax);
      rt.SetSizeDelta({-4, -4});
      o.AddComponent<Image>();
      if (button) o.AddComponent<Button>();
    } else if (kind == Kind::PlainComponents) {
      o.AddComponent<Plain1>();
      o.AddComponent<Plain2>();
      if (button) o.AddComponent<Plain1>();
    }
  };
  for (int p = 0; p < kPanels; ++p) {
    GameObject& panel = GameObject::Create("Panel", &root.transform());
    const float x = float(p % 10) / 10, y = float(p / 10) / 5;
    add(panel, {x, y}, {x + 0.1f, y + 0.2f}, false);
    for (int b = 0; b < 9; ++b) {
      GameObject& button = GameObject::Create("Button", &panel.transform());
      const float bx = float(b % 3) / 3, by = float(b / 3) / 3;
      add(button, {bx, by}, {bx + 1.0f / 3, by + 1.0f / 3}, true);
    }
  }
}

std::vector<Vec2> Points(int n) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, 1280), y(0, 720);
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) pts.push_back({x(rng), y(rng)});
  pts.push_back({-10, -10});  // a miss: the whole list is scanned
  return pts;
}

// Hit-testing against a linear scan of the same rectangles, topmost first.
void BM_HitTest500Elements(benchmark::State& state) {
  Engine e{EngineConfig{}};
  BuildScene(e, Kind::Ui);
  e.Frame(1.0 / 60);
  UiSystem& ui = *UiSystem::Current();
  ui.Refresh();
  // The baseline's rectangles: every image's screen rect, topmost (last drawn) first.
  std::vector<UiRect> rects;
  const auto& items = ui.DrawList();
  for (auto it = items.rbegin(); it != items.rend(); ++it) rects.push_back(it->rect);
  if (rects.size() != 500) state.SkipWithError("the scene should have 500 elements with images");
  const std::vector<Vec2> pts = Points(63);

  double uiTime = 0, scanTime = 0;
  int64_t checks = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const Vec2& p : pts) benchmark::DoNotOptimize(ui.Raycast(p));
    const auto t1 = Clock::now();
    for (const Vec2& p : pts) {
      int found = -1;
      for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(p)) {
          found = int(i);
          break;
        }
      benchmark::DoNotOptimize(found);
    }
    const auto t2 = Clock::now();
    uiTime += Seconds(t0, t1);
    scanTime += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1) / double(pts.size()));
    checks += int64_t(pts.size());
  }
  state.counters["ratio_to_linear_scan"] = uiTime / scanTime;
  state.counters["per_hit_test_ns"] = uiTime / double(checks) * 1e9;
  state.counters["per_scan_ns"] = scanTime / double(checks) * 1e9;
}
BENCHMARK(BM_HitTest500Elements)->UseManualTime()->Unit(benchmark::kNanosecond);

// Frames with an unchanged UI of 500 elements against frames of the same objects without UI:
// objects with only a Transform, and objects with as many (do-nothing) components as the UI ones.
// With range(0) = 1 a mouse rests over the UI, so it is hit-tested again every frame.
void BM_FrameUnchangedUi(benchmark::State& state) {
  Engine e{EngineConfig{}};
  const bool pointer = state.range(0) != 0;
  if (pointer) Input::FeedPointerMove({333, 222});
  constexpr int kFrames = 400;
  auto run = [&](Kind kind) {
    BuildScene(e, kind);
    for (int i = 0; i < 20; ++i) e.Frame(1.0 / 60);
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) e.Frame(1.0 / 60);
    return Seconds(t0, Clock::now()) / kFrames;
  };
  double ui = 0, plain = 0, same = 0;
  for (auto _ : state) {
    const double u = run(Kind::Ui);
    plain += run(Kind::PlainObjects);
    same += run(Kind::PlainComponents);
    ui += u;
    state.SetIterationTime(u);
  }
  state.counters["ratio_to_plain_objects"] = ui / plain;
  state.counters["ratio_to_same_component_count"] = ui / same;
  state.counters["ui_frame_us"] = ui / double(state.iterations()) * 1e6;
  state.counters["plain_frame_us"] = plain / double(state.iterations()) * 1e6;
  state.counters["same_count_frame_us"] = same / double(state.iterations()) * 1e6;
}
BENCHMARK(BM_FrameUnchangedUi)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
