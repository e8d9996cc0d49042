#pragma once
// A fresh engine per test with the GL backend attached to its render system on an offscreen
// context, and helpers that build small scenes and canvases in code and read frames back.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sky.h"
#include "engine/render/gl/GlContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

namespace gfxtest {

using namespace eng;

constexpr int kW = 640;
constexpr int kH = 360;

/// Largest difference of the colour channels.
inline float Diff(const Color& a, const Color& b) {
  const Vec3 d = Vec3(a) - Vec3(b);
  return std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
}

inline Color At(const gl::Image& img, Vec2 p) { return img.At(int(p.x), int(p.y)); }

/// Pixels of a screen rect that differ from `c` by more than `tol`.
inline int CountDiffering(const gl::Image& img, const UiRect& r, const Color& c, float tol = 0.1f) {
  int n = 0;
  for (int y = int(r.y); y < int(r.y + r.height); ++y)
    for (int x = int(r.x); x < int(r.x + r.width); ++x) n += Diff(img.At(x, y), c) > tol;
  return n;
}

/// Log lines written at or after line `since` that contain `part`.
inline int CountLines(std::string_view part, int64_t since) {
  int n = 0;
  for (const LogLine& line : Log::Since(since)) n += line.text.find(part) != std::string::npos;
  return n;
}

// Plain ambient light and no sun: colours come out as the material's, scaled by how much a face
// looks up.
inline void FlatLight() {
  RenderSettings::ambientLight = Color(1.0f);
  RenderSettings::ambientIntensity = 1.0f;
}

class GfxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

  void SetUp() override {
    EngineConfig config{.dataDir = data_.path()};
    Configure(config);
    engine_ = std::make_unique<Engine>(config);
    engine_->NewScene("Test");
    Screen::SetResolution(kW, kH, false);
    auto backend = std::make_unique<GlRenderBackend>(gl::GlContext::CreateOffscreen(kW, kH));
    backend_ = backend.get();
    RenderSystem::Get().SetBackend(std::move(backend));
  }
  /// A fixture's own engine settings (a content folder of its own).
  virtual void Configure(EngineConfig&) {}
  // The engine's shutdown destroys the backend with its context.
  void TearDown() override { engine_.reset(); }

  Engine& engine() { return *engine_; }
  GlRenderBackend& backend() { return *backend_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }

  /// Runs one engine frame and reads what it drew.
  gl::Image Frame() {
    engine_->Frame(1.0 / 60);
    gl::Image img;
    EXPECT_TRUE(backend_->renderer().ReadLastFrame(img));
    return img;
  }

  static std::shared_ptr<Material> MakeMaterial(const std::string& name, const Color& c) {
    auto m = RenderSystem::Get().materials().Define(name);
    m->color = c;
    return m;
  }
  static MeshRenderer& AddMesh(const std::string& name, MeshKind kind, Vec3 position, Vec3 size,
                               std::shared_ptr<Material> material, Transform* parent = nullptr) {
    GameObject& o = GameObject::Create(name, parent);
    o.transform().SetPosition(position);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh.kind = kind;
    r.mesh.size = size;
    r.material = std::move(material);
    return r;
  }
  Camera& AddCamera(Vec3 position, Vec3 target) {
    GameObject& o = GameObject::Create("Camera");
    o.transform().SetPosition(position);
    o.transform().LookAt(target);
    camera_ = &o.AddComponent<Camera>();
    return *camera_;
  }
  /// A sky at an hour with its sun light on the same object.
  static Sky& AddSky(float hour, LightShadows shadows = LightShadows::Soft) {
    GameObject& o = GameObject::Create("Sky");
    o.AddComponent<Light>().shadows = shadows;
    Sky& sky = o.AddComponent<Sky>();
    sky.SetTimeOfDay(hour);
    return sky;
  }
  /// The ground: a green 400 m plane at y = 0.
  static MeshRenderer& AddGround() {
    return AddMesh("Ground", MeshKind::Plane, Vec3(0.0f), Vec3(400.0f, 1.0f, 400.0f),
                   MakeMaterial("Ground", Color(0.2f, 0.6f, 0.2f, 1.0f)));
  }
  static GameObject& AddCanvas(const std::string& name = "Canvas", int order = 0) {
    GameObject& o = GameObject::Create(name);
    o.AddComponent<Canvas>().SetSortingOrder(order);
    return o;
  }
  /// An element anchored at the canvas's top-left corner: `at` and `size` in canvas units
  /// (the canvas is 720 units tall), `at` the element's top-left corner, y down.
  template <class G>
  static G& AddGraphic(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
    rt.SetPivot(Vec2(0.0f, 1.0f));
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(Vec2(at.x, -at.y));
    return o.AddComponent<G>();
  }
  static UiRect ScreenRect(const Component& c) {
    return c.gameObject().GetComponent<RectTransform>()->GetScreenRect();
  }
  /// A world point in screen pixels through the test's camera.
  Vec2 ScreenOf(Vec3 world) const {
    const Vec3 p = camera_->WorldToScreenPoint(world);
    return Vec2(p.x, p.y);
  }
  Camera& camera() { return *camera_; }

 private:
  testsupport::TempDir data_;
  std::unique_ptr<Engine> engine_;
  GlRenderBackend* backend_ = nullptr;
  Camera* camera_ = nullptr;
};

}  // namespace gfxtest
