// Frame rate of a representative game frame against an empty frame (clear, copy to the window,
// swap) drawn by the same renderer in the same run, at 1280×720.
//
// Offscreen (SDL's offscreen driver, Mesa llvmpipe) by default. With TRUCK_BENCH_WINDOW=1 the
// frames go to a real window on the default video driver instead (an X server such as Xvfb). Every
// frame ends with glFinish so the time counted is the time the frame really took.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/Renderer.h"

namespace {

using namespace eng;
using namespace eng::gl;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

Mat4 Trs(Vec3 p, Vec3 s, float yawDegrees) {
  return glm::scale(
      glm::rotate(glm::translate(Mat4(1.0f), p), glm::radians(yawDegrees), Vec3(0, 1, 0)), s);
}

struct Bench {
  SDL_Window* window = nullptr;
  std::unique_ptr<GlContext> context;
  std::unique_ptr<Renderer> renderer;
  MeshId terrain = 0;
  MeshId road = 0;
  double rssBeforeRendererMb = 0.0;

  Bench() {
    if (std::getenv("TRUCK_BENCH_WINDOW")) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
      GlContext::PrepareWindowAttributes();
      window = SDL_CreateWindow("bench_render_gl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
      if (!window) throw std::runtime_error(SDL_GetError());
      context = GlContext::CreateForWindow(window, false);
    } else {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      context = GlContext::CreateOffscreen(kWidth, kHeight);
    }
    rssBeforeRendererMb = PeakRssMb();
    renderer = std::make_unique<Renderer>(*context);

    // A rolling 128×128 terrain over 512 m and a winding road across it.
    constexpr int n = 128;
    std::vector<float> heights(n * n);
    for (int z = 0; z < n; ++z) {
      for (int x = 0; x < n; ++x) {
        heights[z * n + x] = 0.5f + 0.5f * std::sin(float(x) * 0.11f) * std::cos(float(z) * 0.07f) +
                             0.3f * std::sin(float(x) * 0.31f + float(z) * 0.17f);
      }
    }
    HeightFieldDesc d;
    d.heights = heights;
    d.columns = n;
    d.rows = n;
    d.size = Vec3(512.0f, 12.0f, 512.0f);
    d.uvTiles = Vec2(64.0f);
    terrain = renderer->Meshes().Upload("terrain", MeshData::HeightField(d));
    std::vector<RoadPoint> points;
    for (int i = 0; i < 60; ++i) {
      const float t = float(i) * 4.0f;
      points.push_back(
          {Vec3(std::sin(t * 0.02f) * 20.0f, 14.0f, t - 20.0f), 8.0f, std::cos(t * 0.02f) * 8.0f});
    }
    road = renderer->Meshes().Upload("road", MeshData::RoadStrip(points, 8.0f));
  }

  ~Bench() {
    renderer.reset();
    context.reset();
    if (window) SDL_DestroyWindow(window);
  }

  FrameParams Params(int quality) const {
    FrameParams p;
    p.width = kWidth;
    p.height = kHeight;
    p.quality = quality;
    p.skyHours = 14.5f;
    p.sun.intensity = 1.2f;
    p.fog.mode = FogMode::Exponential;
    p.fog.density = 0.0092f;
    p.camera.position = Vec3(0.0f, 22.0f, -30.0f);
    p.camera.rotation = QuatFromEuler(Vec3(15.0f, 10.0f, 0.0f));
    return p;
  }

  void EmptyFrame(int quality) {
    renderer->BeginFrame(Params(quality));
    renderer->EndFrame();
    glFinish();
  }

  void SceneFrame(int quality) {
    Renderer& r = *renderer;
    r.BeginFrame(Params(quality));
    Material ground;
    ground.mainTexture = r.Textures().Find("grass");
    ground.tint = Color(136 / 255.0f, 1.0f, 39 / 255.0f, 1.0f);
    r.DrawMesh(terrain, Trs(Vec3(-256.0f, 0.0f, -100.0f), Vec3(1.0f), 0.0f), ground, false);
    Material asphalt;
    asphalt.mainTexture = r.Textures().Find("road");
    r.DrawMesh(road, Mat4(1.0f), asphalt, false);
    const TextureId checker = r.Textures().Find("checker");
    for (int i = 0; i < 200; ++i) {
      Material m;
      m.color =
          Color(0.3f + 0.07f * float((i * 37) % 11), 0.3f + 0.1f * float((i * 53) % 7), 0.4f, 1.0f);
      if (i % 3 == 0) m.mainTexture = checker;
      const float x = float((i * 73) % 41) - 20.0f, z = float(i / 10) * 8.0f;
      r.DrawMesh(
          i % 2 ? "box" : "cylinder",
          Trs(Vec3(x * 3.0f, 16.0f, z), Vec3(2.0f, 2.0f + float(i % 5), 2.0f), float(i) * 13.0f),
          m);
    }
    for (int i = 0; i < 30; ++i) {
      UiQuad q;
      q.rect = {10.0f + float(i) * 40.0f, 10.0f, 34.0f, 34.0f};
      q.color = Color(1.0f, 1.0f - float(i) / 30.0f, 0.2f, 0.9f);
      if (i % 3 == 1) {
        q.fill = FillMethod::Radial360;
        q.fillAmount = float(i) / 30.0f;
      }
      r.DrawUiQuad(q);
    }
    static const char* kTexts[] = {
        "下一个", "低", "中", "高", "你确定要买这个用", "Speed 88 km/h", "Coins: 1200", "Task 7"};
    for (int i = 0; i < 20; ++i) {
      UiText t;
      t.rect = {20.0f + float(i % 4) * 310.0f, 80.0f + float(i / 4) * 120.0f, 300.0f, 100.0f};
      t.fontSize = 18.0f + float(i % 5) * 4.0f;
      t.align = HAlign(i % 3);
      t.valign = VAlign((i / 3) % 3);
      r.DrawText(kTexts[i % 8], t);
    }
    r.EndFrame();
    glFinish();
  }
};

Bench& Get() {
  static Bench b;
  return b;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The empty frame: the same quality level, nothing drawn (clear, copy to the window, swap).
void BM_EmptyFrame(benchmark::State& state) {
  Bench& b = Get();
  for (int i = 0; i < 10; ++i) b.EmptyFrame(0);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    b.EmptyFrame(0);
    state.SetIterationTime(Seconds(t0, Clock::now()));
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arg: quality level. Each iteration draws one empty frame and one scene frame back to back, so
// both see the same machine load; the reported time is the scene frame's. Counters: fps of the
// scene, fps of the empty frame, the scene frame's time as a multiple of the empty one's
// (x_empty), and peak RSS, also against RSS before the renderer was made.
void BM_SceneFrame(benchmark::State& state) {
  Bench& b = Get();
  const int quality = static_cast<int>(state.range(0));
  for (int i = 0; i < 10; ++i) {  // glyphs, shadow map, the driver's shader variants
    b.EmptyFrame(quality);
    b.SceneFrame(quality);
  }
  double empty = 0.0, scene = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    b.EmptyFrame(quality);
    const auto t1 = Clock::now();
    b.SceneFrame(quality);
    const auto t2 = Clock::now();
    empty += Seconds(t0, t1);
    scene += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["fps"] = n / scene;
  state.counters["empty_fps"] = n / empty;
  state.counters["x_empty"] = scene / empty;
  state.counters["draw_calls"] = b.renderer->Stats().drawCalls;
  state.counters["shadow_casters"] = b.renderer->Stats().shadowCasters;
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["rss_x_before_renderer"] = PeakRssMb() / b.rssBeforeRendererMb;
}
BENCHMARK(BM_SceneFrame)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
