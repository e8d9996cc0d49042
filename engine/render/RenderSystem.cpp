/*
 * Runs rendering for one engine: it owns the materials, models, camera list and drawing backend,
 * and drives them through each frame. Constructing it resets the process-wide render, quality,
 * screen and capture state and publishes the instance that Get and Find return. Pending quality
 * changes are applied at frame start; OnRender then lets the backend draw before queued captures
 * are flushed. Two automation operations read this state: one reports settings, the other captures
 * to a file directly, bypassing the queue.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Automation.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"

namespace eng {

namespace {
RenderSystem* g_render = nullptr;

std::filesystem::path ContentDir(const Engine& e) {
  return e.config().contentDir.empty() ? std::filesystem::path(TRUCK_SOURCE_DIR) / "content" : e.config().contentDir;
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), materials_(ContentDir(engine)), models_(ContentDir(engine)) {
  g_render = this;
  // Process-wide settings start afresh with each engine, as they would in a new process.
  RenderSettings::Reset();
  QualitySettings::Reset();
  Screen::Reset();
  ScreenCapture::Reset();
}

RenderSystem::~RenderSystem() {
  // Clears the pointer only while it still names this instance, so destroying an older system
  // after a newer one was built leaves the newer one reachable.
  if (g_render == this) g_render = nullptr;
}

RenderSystem& RenderSystem::Get() {
  if (!g_render) throw std::logic_error("no engine with a render system is running");
  return *g_render;
}

RenderSystem* RenderSystem::Find() { return g_render; }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }

const std::vector<Ref<Camera>>& RenderSystem::cameras() {
  // Refs that no longer point to a camera are dropped here, on reading, so callers can iterate
  // without null checks at that moment.
  std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
  return cameras_;
}

void RenderSystem::AddCamera(Camera& c) {
  // Adding a camera twice keeps its first position, which preserves the enable order.
  if (std::find(cameras_.begin(), cameras_.end(), Ref<Camera>(c)) == cameras_.end()) cameras_.push_back(Ref<Camera>(c));
}

void RenderSystem::RemoveCamera(Camera& c) { std::erase(cameras_, Ref<Camera>(c)); }

void RenderSystem::OnFrameStart() { QualitySettings::ApplyPending(); }

void RenderSystem::OnRender() {
  // Drawing has to come before Flush, because captures are taken from the frame just drawn.
  if (backend_) backend_->Render(engine_);
  ScreenCapture::Flush();
}

void RenderSystem::OnShutdown() { backend_.reset(); }

TRUCK_SYSTEM(RenderSystem, 900);

namespace {
using automation::json;

json RenderReport(const json&) {
  return json{{"quality_level", QualitySettings::GetQualityLevel()},
              {"fullscreen", Screen::fullScreen()},
              {"resolution", json::array({Screen::width(), Screen::height()})},
              {"fog",
               {{"enabled", RenderSettings::fog},
                {"mode", FogModeName(RenderSettings::fogMode)},
                {"density", RenderSettings::fogDensity}}}};
}

json Screenshot(const json& request) {
  const json& file = automation::Require(request, "file");
  if (!file.is_string()) throw automation::Error("\"file\" must be a file name such as \"shot.png\"");
  std::string error;
  auto path = ScreenCapture::ResolvePath(Engine::Current().config().dataDir, file.get<std::string>(), error);
  if (!path) throw automation::Error(error);
  RenderBackend* backend = RenderSystem::Get().backend();
  if (!backend)
    throw automation::Error("nothing is rendered in plain --headless; start with --render offscreen or a window");
  // The folder error is deliberately not examined; the result of Capture alone decides whether the
  // request succeeds.
  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);
  if (!backend->Capture(*path, 1)) throw automation::Error("the renderer could not write " + path->string());
  return json{{"file", path->string()}};
}
}  // namespace

// The render part of the `platform` answer (quality, screen, fog); `platform` merges it in.
TRUCK_AUTOMATION_OP(platform_render, "platform.render", RenderReport);
TRUCK_AUTOMATION_OP(screenshot, "screenshot", Screenshot);

}  // namespace eng
