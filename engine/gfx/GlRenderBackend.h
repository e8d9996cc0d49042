#pragma once
// The GL renderer as the engine's render backend: each frame it builds the frame parameters from
// the camera that renders, the render settings, the sky and the quality level in force, draws the
// loaded scenes' renderers and then every active canvas's UI, and presents. Attach it with
// RenderSystem::SetBackend; the window runner gives it its window's context, headless runs get
// one of their own from MakeOffscreenBackend.
#include <filesystem>
#include <memory>

#include "engine/gfx/ContentTextures.h"
#include "engine/gfx/FrameDrawList.h"
#include "engine/gfx/SceneCollector.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/Renderer.h"

namespace eng {

struct GfxStats {
  bool camera = false;  // a camera rendered the scene (else only the UI over black)
  int meshRenderers = 0;
  int sprites = 0;
  int uiItems = 0;
  int matrixUpdates = 0;  // renderers whose world matrix was worked out again this frame
  int meshBuilds = 0;     // shapes turned into meshes this frame
};

class GlRenderBackend final : public RenderBackend {
 public:
  /// Draws on a context the caller keeps alive and current-able for the backend's whole life (a
  /// window's). Frames on a window context are presented (copied to the window and swapped) at
  /// the end of Render, so the caller does not swap.
  explicit GlRenderBackend(gl::GlContext& context);
  /// Draws on a context of its own, destroyed with the backend.
  explicit GlRenderBackend(std::unique_ptr<gl::GlContext> context);
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  /// Draws one frame at Screen::width() × Screen::height() pixels.
  void Render(Engine& engine) override;
  /// Writes the last frame as a PNG (1 to 8 times the screen size; larger multipliers are drawn
  /// at 8). Only paths inside the running engine's data directory are written; anything else,
  /// or a path with "..", is refused with an error line. Draws a frame first when none was.
  bool Capture(const std::filesystem::path& path, int sizeMultiplier) override;

  gl::GlContext& context() { return context_; }
  gl::Renderer& renderer() { return *renderer_; }
  const GfxStats& Stats() const { return stats_; }
  /// The last frame as it was handed to the renderer (the benchmark replays it).
  const FrameDrawList& LastDrawList() const { return list_; }
  /// Whether frames go to the window; on by default for a window's context, off offscreen.
  void SetPresent(bool present) { present_ = present; }

 private:
  void BuildParams(Engine& engine);
  void CollectUi();
  bool InsideDataDir(const std::filesystem::path& path, std::string& error) const;

  std::unique_ptr<gl::GlContext> ownedContext_;
  gl::GlContext& context_;
  std::unique_ptr<gl::Renderer> renderer_;
  ContentTextures textures_;
  SceneCollector collector_;
  FrameDrawList list_;
  GfxStats stats_;
  std::filesystem::path dataDir_;
  std::filesystem::path contentDir_;  // as configured; empty means the source tree's content/
  bool contentKnown_ = false;
  bool present_ = true;
  bool drawn_ = false;
};

/// A backend on an offscreen GL context (SDL's offscreen driver, else a hidden window), for
/// `--headless --render offscreen`, tests and benchmarks. The frames follow Screen's size;
/// `width` × `height` only sizes the hidden surface. Throws std::runtime_error without GL.
std::unique_ptr<RenderBackend> MakeOffscreenBackend(int width, int height);

}  // namespace eng
