/*
 * Draws one engine frame through the GL renderer and saves captures of it as PNG. Render empties
 * the draw list, fills the frame parameters and meshes from the scene, appends the UI, then
 * submits everything and ends the frame. The scene collector has to run before its sky and lights
 * are read, and the sun chosen from them also limits the shadow quality. A capture is checked
 * against the data directory first, and draws a frame itself if none has been drawn yet.
 */
#include "engine/gfx/GlRenderBackend.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/gfx/UiConversion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sky.h"
#include "engine/render/gl/SkyColors.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Throws while the initializer list is still running, so a null context is never dereferenced.
std::unique_ptr<gl::GlContext> Required(std::unique_ptr<gl::GlContext> context) {
  if (!context) throw std::invalid_argument("GlRenderBackend: no GL context");
  return context;
}

gl::FogMode ToGl(FogMode mode) {
  switch (mode) {
    case FogMode::Linear: return gl::FogMode::Linear;
    case FogMode::Exponential: return gl::FogMode::Exponential;
    case FogMode::ExponentialSquared: return gl::FogMode::ExponentialSquared;
  }
  // Reached only by a value outside the enum.
  return gl::FogMode::ExponentialSquared;
}

// The renderer's own table gives what the engine's quality levels leave open (draw distance,
// shadow-map size, filtering); shadows, their reach and anti-aliasing are the engine's, for the
// level in force. The sun light can ask for less: no shadows, or hard ones only.
gl::QualitySettings QualityInForce(const Light* sun) {
  gl::QualitySettings q = gl::QualityFor(QualitySettings::appliedLevel());
  switch (QualitySettings::shadows()) {
    case ShadowQuality::Disable: q.shadows = gl::ShadowMode::None; break;
    case ShadowQuality::HardOnly: q.shadows = gl::ShadowMode::Hard; break;
    case ShadowQuality::All: q.shadows = gl::ShadowMode::Soft; break;
  }
  // The light can only lower the level's choice: Soft with a Hard light becomes Hard, while None
  // with a Hard light stays None. Without a sun the level's choice stands.
  if (sun && sun->shadows == LightShadows::None) q.shadows = gl::ShadowMode::None;
  if (sun && sun->shadows == LightShadows::Hard && q.shadows == gl::ShadowMode::Soft) q.shadows = gl::ShadowMode::Hard;
  q.shadowDistance = QualitySettings::shadowDistance();
  q.msaaSamples = QualitySettings::antiAliasing();
  return q;
}

}  // namespace

// The caller keeps ownership, and the context must outlive this backend because the destructor
// makes it current.
GlRenderBackend::GlRenderBackend(gl::GlContext& context)
    : context_(context),
      renderer_(std::make_unique<gl::Renderer>(context)),
      textures_(renderer_->Textures()),
      collector_(*renderer_, textures_),
      present_(!context.Offscreen()) {}

// Members initialise in declaration order, so ownedContext_ has to be declared before context_,
// and renderer_ before textures_ and collector_.
GlRenderBackend::GlRenderBackend(std::unique_ptr<gl::GlContext> context)
    : ownedContext_(Required(std::move(context))),
      context_(*ownedContext_),
      renderer_(std::make_unique<gl::Renderer>(context_)),
      textures_(renderer_->Textures()),
      collector_(*renderer_, textures_),
      present_(!context_.Offscreen()) {}

GlRenderBackend::~GlRenderBackend() {
  context_.MakeCurrent();  // the renderer frees its GL objects on its own context
}

void GlRenderBackend::Render(Engine& engine) {
  context_.MakeCurrent();
  const EngineConfig& config = engine.config();
  // Remembered so that a capture can still be checked when no engine is current.
  if (config.dataDir.native() != dataDir_.native()) dataDir_ = config.dataDir;
  // contentKnown_ lets the first frame through even when the configured folder is empty and so
  // equals the initial contentDir_; the source tree's content folder is then used.
  if (!contentKnown_ || config.contentDir.native() != contentDir_.native()) {
    contentKnown_ = true;
    contentDir_ = config.contentDir;
    textures_.SetContentDir(contentDir_.empty() ? std::filesystem::path(TRUCK_SOURCE_DIR) / "content" : contentDir_);
  }

  // The collecting steps append, so without this the previous frame's draws would be submitted
  // again.
  list_.Clear();
  stats_ = GfxStats{};
  BuildParams(engine);
  CollectUi();
  list_.Submit(*renderer_);
  renderer_->EndFrame(present_);
  drawn_ = true;
}

void GlRenderBackend::BuildParams(Engine& engine) {
  gl::FrameParams& p = list_.params;
  // A full reset, so spot lights or sky values of the last frame cannot carry over.
  p = gl::FrameParams{};
  p.width = Screen::width();
  p.height = Screen::height();

  // With no camera no meshes are collected and the background is black, but the UI is still drawn.
  Camera* camera = RenderSystem::Find() ? Camera::Rendering() : nullptr;
  Sky* sky = nullptr;
  Light* sun = nullptr;
  if (camera) {
    const Transform& t = camera->transform();
    p.camera.position = t.GetPosition();
    p.camera.rotation = t.GetRotation();
    p.camera.fieldOfView = camera->fieldOfView;
    p.camera.nearPlane = camera->nearClipPlane;
    p.camera.farPlane = camera->farClipPlane;
    // Fills the mesh list and also gathers the stats, sky and lights read from the collector
    // below.
    collector_.Collect(engine, CameraView{p.camera.position, p.camera.rotation}, list_);
    const CollectStats& c = collector_.Stats();
    stats_.camera = true;
    stats_.meshRenderers = c.meshRenderers;
    stats_.sprites = c.sprites;
    stats_.matrixUpdates = c.matrixUpdates;
    stats_.meshBuilds = c.meshBuilds;
    sky = collector_.sky();
    // The spot lights nearest the camera (the truck in play's headlights among them).
    std::vector<const Light*> spots = collector_.spotLights();
    const Vec3 eye = p.camera.position;
    const auto nearer = [&](const Light* a, const Light* b) {
      return glm::distance(a->transform().GetPosition(), eye) < glm::distance(b->transform().GetPosition(), eye);
    };
    // Only the first n entries need ordering; with fewer lights than the limit, all are kept.
    const size_t n = std::min(spots.size(), static_cast<size_t>(gl::kMaxSpotLights));
    std::partial_sort(spots.begin(), spots.begin() + static_cast<std::ptrdiff_t>(n), spots.end(), nearer);
    for (size_t i = 0; i < n; ++i) {
      const Light& l = *spots[i];
      gl::SpotLight& s = p.spots[i];
      s.position = l.transform().GetPosition();
      s.direction = l.transform().Forward();
      s.color = l.color;
      s.intensity = l.intensity;
      s.range = l.range;
      // Half the light's angle: a spotAngle of 60 is passed as 30.
      s.angle = l.spotAngle / 2.0f;
    }
    p.spotCount = static_cast<int>(n);
  }

  const float ambientIntensity = RenderSettings::ambientIntensity;
  if (sky) {
    // The hour gives the sky, the ambient light and the sun's path; the sun light its strength.
    const gl::SkyState s = gl::SkyColors(sky->TimeOfDay());
    sun = sky->SunLight();
    p.clearColor = s.sky;
    p.skyGradient = true;
    p.zenith = s.zenith;
    p.horizon = s.horizon;
    p.ambient = s.ambient * ambientIntensity;
    p.sun.direction = s.sunDirection;
    p.sun.color = s.sunColor;
    // A sun light that exists but is inactive gives 0; a sky with no sun light at all still uses
    // its own SunIntensity.
    p.sun.intensity = s.sunIntensity * (sun && !sun->isActiveAndEnabled() ? 0.0f : sky->SunIntensity());
  } else {
    p.clearColor = camera ? camera->backgroundColor : Color(0.0f, 0.0f, 0.0f, 1.0f);
    p.ambient = RenderSettings::ambientLight * ambientIntensity;
    // Without a camera Collect did not run this frame, so the collector's light is not asked for.
    sun = camera ? collector_.directionalLight() : nullptr;
    if (sun) {
      p.sun.direction = sun->transform().Forward();
      p.sun.color = sun->color;
      p.sun.intensity = sun->intensity;
    } else {
      p.sun.intensity = 0.0f;
    }
  }
  // Scaling by the ambient intensity also scaled alpha: 1 at intensity 0.5 would be left as 0.5.
  p.clearColor.w = 1.0f;
  p.ambient.w = 1.0f;

  if (RenderSettings::fog) {
    p.fog.mode = ToGl(RenderSettings::fogMode);
    // Under a sky this is rescaled per channel: 0.6 becomes 0.3 when the table's fog is at half
    // its noon value, and stays 0.6 at hour 12.
    p.fog.color = RenderSettings::fogColor;
    // Under a sky, fog is lit by it: the scene's fog colour at noon, darker and warmer at dawn
    // and dusk, almost black at night.
    if (sky) p.fog.color = Color(Vec3(RenderSettings::fogColor) * Vec3(gl::SkyColors(sky->TimeOfDay()).fog) / Vec3(gl::SkyColors(12.0f).fog), 1.0f);
    p.fog.density = RenderSettings::fogDensity;
    p.fog.start = RenderSettings::fogStartDistance;
    p.fog.end = RenderSettings::fogEndDistance;
  } else {
    p.fog.mode = gl::FogMode::Off;
  }

  p.quality = QualitySettings::appliedLevel();
  p.qualitySettings = QualityInForce(sun);
}

// Keeps the UI system's order, so later items are drawn later. Empty texts are skipped, which
// means uiItems counts recorded draws, not the items in the UI's list.
void GlRenderBackend::CollectUi() {
  UiSystem* ui = UiSystem::Current();
  if (!ui) return;
  for (const UiDrawItem& item : ui->DrawList()) {
    if (item.kind == UiDrawItem::Kind::Text) {
      if (item.text.empty()) continue;
      UiDraw& d = list_.ui.emplace_back();
      d.text = true;
      d.style = ToUiText(item);
      // Only a view, so the list must be submitted before the UI text changes.
      d.utf8 = item.text;
    } else {
      UiDraw& d = list_.ui.emplace_back();
      d.quad = ToUiQuad(item, textures_.Resolve(item.sprite));
    }
  }
  stats_.uiItems = static_cast<int>(list_.ui.size());
}

bool GlRenderBackend::InsideDataDir(const std::filesystem::path& path, std::string& error) const {
  namespace fs = std::filesystem;
  // The current engine's setting wins; otherwise the folder seen by the last Render is used.
  const fs::path dataDir = Engine::HasCurrent() ? Engine::Current().config().dataDir : dataDir_;
  if (dataDir.empty()) {
    error = "there is no data directory to write into";
    return false;
  }
  if (!path.has_filename()) {
    error = "a capture needs a file name";
    return false;
  }
  for (const fs::path& part : path) {
    if (part == "..") {
      error = "a capture path cannot contain \"..\"";
      return false;
    }
  }
  if (!path.is_absolute()) {
    error = "a capture path must be absolute (the capture request resolves it in the data directory)";
    return false;
  }
  // Through symbolic links too: a link inside the data directory must not lead out of it.
  std::error_code ec;
  // weakly_canonical resolves the part of a path that exists and keeps the rest, so a capture file
  // that is not there yet can be checked.
  const fs::path base = fs::weakly_canonical(fs::absolute(dataDir, ec), ec);
  const fs::path real = fs::weakly_canonical(path, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // Compared by whole parts. With base /data, /data/shots/a.png gives shots/a.png and passes,
  // while /data2/a.png gives ../data2/a.png and is refused. "." is the directory itself, and empty
  // means no relative path exists.
  const fs::path inside = real.lexically_relative(base);
  if (inside.empty() || inside == "." || *inside.begin() == "..") {
    error = "it is outside the data directory " + base.string();
    return false;
  }
  return true;
}

// The path is checked before any GL work. With no frame drawn and no current engine, the renderer
// is asked for the capture directly.
bool GlRenderBackend::Capture(const std::filesystem::path& path, int sizeMultiplier) {
  std::string error;
  if (!InsideDataDir(path, error)) {
    Log::Error("capture: refused " + path.string() + ": " + error);
    return false;
  }
  context_.MakeCurrent();
  // Asked between frames before any was drawn (a screenshot right after a load): draw one now.
  if (!drawn_ && Engine::HasCurrent()) Render(Engine::Current());
  return renderer_->CaptureToPng(path, sizeMultiplier);
}

// The backend owns the context; a null one makes the constructor throw std::invalid_argument.
std::unique_ptr<RenderBackend> MakeOffscreenBackend(int width, int height) {
  return std::make_unique<GlRenderBackend>(gl::GlContext::CreateOffscreen(width, height));
}

}  // namespace eng
