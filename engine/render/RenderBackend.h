#pragma once
// What draws frames. The headless runner has none; the GL renderer (engine/render/gl) is one,
// attached with RenderSystem::SetBackend when there is a window or an offscreen context.
#include <filesystem>

namespace eng {

class Engine;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Draws one frame of the loaded scenes through Camera::Rendering(), with the UI on top.
  virtual void Render(Engine& engine) = 0;
  /// Writes the last drawn frame as a PNG file at `path`, `sizeMultiplier` times the screen size.
  /// False (with a log line) when it could not be written.
  virtual bool Capture(const std::filesystem::path& path, int sizeMultiplier) = 0;
};

}  // namespace eng
