// What the backend adds on top of the GL renderer: a frame of a representative scene through the
// backend (walk the scene objects, build the draw list from renderers, materials, sky, fog and the
// UI draw list, then draw) against the bare renderer drawing the very same prepared list, in the
// same run, iterations interleaved so both see the same machine load.
//
// Offscreen (SDL's offscreen driver, Mesa llvmpipe). Every frame ends with glFinish so the time
// counted is the time the frame really took. Args: width, height, objects moved per frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sky.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::shared_ptr<Material> MakeMaterial(const std::string& name, const Color& c, const std::string& texture = "") {
  auto m = RenderSystem::Get().materials().Define(name);
  m->color = c;
  m->mainTexture = texture;
  return m;
}

MeshRenderer& AddMesh(const std::string& name, MeshKind kind, Vec3 position, Vec3 size, std::shared_ptr<Material> m,
                      Transform* parent = nullptr) {
  GameObject& o = GameObject::Create(name, parent);
  o.transform().SetPosition(position);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh.kind = kind;
  r.mesh.size = size;
  r.material = std::move(m);
  return r;
}

template <class G>
G& AddGraphic(GameObject& canvas, const std::string& name, Vec2 at, Vec2 size) {
  GameObject& o = GameObject::Create(name, &canvas.transform());
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
  rt.SetPivot(Vec2(0.0f, 1.0f));
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(Vec2(at.x, -at.y));
  return o.AddComponent<G>();
}

// The gameplay scene's make-up: a 41 × 41 height field over 800 m, road strips, 200 props (crates,
// barrels, tree trunks and crowns), a vehicle of 20 parts that moves, the sun and sky, linear fog,
// quality level 2, and a HUD of 30 images (some filled, some with a sprite) and 20 labels.
struct Bench {
  std::filesystem::path dataDir;
  std::unique_ptr<Engine> engine;
  GlRenderBackend* backend = nullptr;
  std::vector<Transform*> vehicle;
  float time = 0.0f;

  Bench() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    dataDir = std::filesystem::temp_directory_path() / ("bench_gfx_" + std::to_string(getpid()));
    engine = std::make_unique<Engine>(EngineConfig{.dataDir = dataDir});
    engine->NewScene("Bench");
    auto b = std::make_unique<GlRenderBackend>(gl::GlContext::CreateOffscreen(1280, 720));
    backend = b.get();
    RenderSystem::Get().SetBackend(std::move(b));
    QualitySettings::SetQualityLevel(2);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 150.0f;
    RenderSettings::fogEndDistance = 650.0f;
    RenderSettings::fogColor = Color(0.7f, 0.78f, 0.85f, 1.0f);

    GameObject& sun = GameObject::Create("Sun");
    sun.AddComponent<Light>().shadows = LightShadows::Soft;
    sun.AddComponent<Sky>().SetTimeOfDay(11.0f);

    MeshRenderer& terrain = AddMesh("Terrain", MeshKind::Heightfield, Vec3(0.0f), Vec3(800.0f, 1.0f, 800.0f),
                                    MakeMaterial("Grass", Color(0.42f, 0.62f, 0.3f, 1.0f), "grass"));
    terrain.mesh.columns = terrain.mesh.rows = 41;
    for (int z = 0; z < 41; ++z)
      for (int x = 0; x < 41; ++x)
        terrain.mesh.heights.push_back(12.0f + 3.0f * std::sin(float(x) * 0.4f) * std::cos(float(z) * 0.3f));
    auto asphalt = MakeMaterial("Road", Color(0.55f, 0.55f, 0.55f, 1.0f), "road");
    for (int k = 0; k < 5; ++k) {
      MeshRenderer& road = AddMesh("Road" + std::to_string(k), MeshKind::Road, Vec3(0.0f), Vec3(1.0f), asphalt);
      for (int i = 0; i < 60; ++i) {
        const float t = float(i) * 6.0f;
        road.mesh.points.push_back(Vec3(float(k) * 40.0f - 80.0f + std::sin(t * 0.02f) * 20.0f, 15.2f, t - 60.0f));
      }
    }
    auto trunk = MakeMaterial("TreeTrunk", Color(0.4f, 0.27f, 0.16f, 1.0f));
    auto crown = MakeMaterial("TreeCrown", Color(0.18f, 0.45f, 0.2f, 1.0f));
    auto crate = MakeMaterial("Crate", Color(0.6f, 0.45f, 0.25f, 1.0f), "checker");
    GameObject& props = GameObject::Create("Props");
    for (int i = 0; i < 200; ++i) {
      const float x = float((i * 73) % 41) * 6.0f - 120.0f, z = float(i / 10) * 14.0f - 40.0f;
      if (i % 4 == 0) {
        AddMesh("Crate", MeshKind::Box, Vec3(x, 16.0f, z), Vec3(2.0f), crate, &props.transform());
      } else if (i % 4 == 1) {
        AddMesh("Barrel", MeshKind::Cylinder, Vec3(x, 16.0f, z), Vec3(1.0f, 1.4f, 1.0f), trunk, &props.transform());
      } else if (i % 4 == 2) {
        AddMesh("Trunk", MeshKind::Cylinder, Vec3(x, 17.5f, z), Vec3(0.6f, 4.0f, 0.6f), trunk, &props.transform());
      } else {
        AddMesh("Crown", MeshKind::Sphere, Vec3(x, 21.0f, z), Vec3(4.0f), crown, &props.transform());
      }
    }
    auto paint = MakeMaterial("Paint", Color(0.85f, 0.2f, 0.1f, 1.0f));
    auto tyre = MakeMaterial("Tyre", Color(0.1f, 0.1f, 0.1f, 1.0f));
    for (int i = 0; i < 20; ++i) {
      const bool wheel = i >= 14;
      MeshRenderer& part = AddMesh("Part" + std::to_string(i), wheel ? MeshKind::Cylinder : MeshKind::Box,
                                   Vec3(float(i % 4) - 1.5f, 16.0f + float(i / 4) * 0.5f, 5.0f),
                                   wheel ? Vec3(1.0f, 0.4f, 1.0f) : Vec3(1.0f, 0.5f, 2.0f), wheel ? tyre : paint);
      vehicle.push_back(&part.transform());
    }

    GameObject& camera = GameObject::Create("Camera");
    camera.transform().SetPosition(Vec3(0.0f, 22.0f, -30.0f));
    camera.transform().LookAt(Vec3(0.0f, 16.0f, 20.0f));
    camera.AddComponent<Camera>().farClipPlane = 1000.0f;

    GameObject& hud = GameObject::Create("HUD");
    hud.AddComponent<Canvas>();
    for (int i = 0; i < 30; ++i) {
      Image& img = AddGraphic<Image>(hud, "Icon" + std::to_string(i), Vec2(10.0f + float(i) * 40.0f, 10.0f),
                                     Vec2(34.0f, 34.0f));
      img.color = Color(1.0f, 1.0f - float(i) / 30.0f, 0.2f, 0.9f);
      if (i % 3 == 1) {
        img.fillMethod = FillMethod::Radial360;
        img.SetFillAmount(float(i) / 30.0f);
      }
      if (i % 3 == 2) img.sprite = "checker";
    }
    static const char* kTexts[] = {"下一个", "低", "中", "高", "你确定要买这个用", "Speed 88 km/h", "Coins: 1200",
                                   "Task 7"};
    for (int i = 0; i < 20; ++i) {
      Text& t = AddGraphic<Text>(hud, "Label" + std::to_string(i),
                                 Vec2(20.0f + float(i % 4) * 310.0f, 80.0f + float(i / 4) * 120.0f), Vec2(300.0f, 100.0f));
      t.text = kTexts[i % 8];
      t.fontSize = 18 + (i % 5) * 4;
      t.alignment = TextAnchor(i % 9);
    }
    engine->Frame(1.0 / 60);  // creation callbacks, the UI's lists
  }

  ~Bench() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  void Resize(int width, int height) { Screen::SetResolution(width, height, false); }

  void Move(int count) {
    time += 1.0f / 60.0f;
    for (int i = 0; i < count && i < int(vehicle.size()); ++i)
      vehicle[size_t(i)]->SetPosition(Vec3(float(i % 4) - 1.5f, 16.0f + float(i / 4) * 0.5f, 5.0f + time));
  }

  void BackendFrame() {
    backend->Render(*engine);
    glFinish();
  }

  void BareFrame(const FrameDrawList& list) {
    list.Submit(backend->renderer());
    backend->renderer().EndFrame(false);
    glFinish();
  }
};

Bench& Get() {
  static Bench b;
  return b;
}

// Each iteration draws the scene through the backend, then the bare renderer draws the list that
// frame produced; the reported time is the backend's. Counters: fps of each, the backend frame as a
// multiple of the bare one (x_bare), and the microseconds the backend adds per frame.
void BM_Frame(benchmark::State& state) {
  Bench& b = Get();
  b.Resize(int(state.range(0)), int(state.range(1)));
  const int moving = int(state.range(2));
  for (int i = 0; i < 10; ++i) {
    b.Move(moving);
    b.BackendFrame();
  }
  double backend = 0.0, bare = 0.0;
  for (auto _ : state) {
    b.Move(moving);
    const auto t0 = Clock::now();
    b.BackendFrame();
    const auto t1 = Clock::now();
    b.BareFrame(b.backend->LastDrawList());
    const auto t2 = Clock::now();
    backend += Seconds(t0, t1);
    bare += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double n = double(state.iterations());
  state.counters["fps"] = n / backend;
  state.counters["bare_fps"] = n / bare;
  state.counters["x_bare"] = backend / bare;
  state.counters["added_us"] = (backend - bare) / n * 1e6;
  state.counters["meshes"] = b.backend->Stats().meshRenderers;
  state.counters["ui"] = b.backend->Stats().uiItems;
  state.counters["matrix_updates"] = b.backend->Stats().matrixUpdates;
}
BENCHMARK(BM_Frame)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 20})
    ->Args({160, 90, 0})
    ->Args({160, 90, 20})
    ->ArgNames({"w", "h", "moving"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The parts of the backend's own work, each timed alone, against the bare frame of the same
// size: the scene walk (a collector of its own, on the same renderer) and the UI's draw list.
void BM_Parts(benchmark::State& state) {
  Bench& b = Get();
  b.Resize(160, 90);
  for (int i = 0; i < 10; ++i) b.BackendFrame();
  const FrameDrawList bareList = b.backend->LastDrawList();
  ContentTextures textures(b.backend->renderer().Textures());
  SceneCollector collector(b.backend->renderer(), textures);
  FrameDrawList list;
  const Transform& cam = Camera::Rendering()->transform();
  const CameraView view{cam.GetPosition(), cam.GetRotation()};
  double walk = 0.0, ui = 0.0, bare = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    list.Clear();
    collector.Collect(*b.engine, view, list);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(UiSystem::Current()->DrawList().size());
    const auto t2 = Clock::now();
    b.BareFrame(bareList);
    const auto t3 = Clock::now();
    walk += Seconds(t0, t1);
    ui += Seconds(t1, t2);
    bare += Seconds(t2, t3);
    state.SetIterationTime(Seconds(t0, t3));
  }
  const double n = double(state.iterations());
  state.counters["walk_us"] = walk / n * 1e6;
  state.counters["ui_list_us"] = ui / n * 1e6;
  state.counters["walk_x_bare"] = walk / bare;
  state.counters["ui_x_bare"] = ui / bare;
}
BENCHMARK(BM_Parts)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
