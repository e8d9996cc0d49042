#pragma once
// The OpenGL 3.3 core context: on the game's window, or offscreen for tests, benchmarks and bots.
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace eng::gl {

class GlContext {
 public:
  /// Sets the SDL GL attributes this renderer needs; call before creating the window it will use.
  static void PrepareWindowAttributes();
  /// A context on an existing window made with SDL_WINDOW_OPENGL; throws std::runtime_error.
  static std::unique_ptr<GlContext> CreateForWindow(SDL_Window* window, bool vsync);
  /// A context with no visible window. Initialises SDL video if needed, preferring SDL's offscreen
  /// driver (EGL, no display) and falling back to a hidden window on the default driver.
  /// Throws std::runtime_error when neither gives a context.
  static std::unique_ptr<GlContext> CreateOffscreen(int width, int height);

  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent();
  void Swap();
  /// Turns vsync on or off; false when the driver refuses.
  bool SetVsync(bool on);
  bool Vsync() const { return vsync_; }
  /// Size of the default framebuffer in pixels (differs from the window size on high-DPI screens).
  glm::ivec2 DrawableSize() const;
  /// Resizes the window; for a game window the user usually does this and the renderer follows.
  void Resize(int width, int height);

  SDL_Window* Window() const { return window_; }
  bool Offscreen() const { return offscreen_; }
  /// The SDL video driver that created the context ("offscreen", "x11", ...).
  const std::string& VideoDriver() const { return driver_; }
  /// GL_RENDERER and GL_VERSION, for logs and reports.
  const std::string& Description() const { return description_; }
  /// Largest MSAA sample count for a renderbuffer (0 when multisampling is unavailable).
  int MaxSamples() const { return maxSamples_; }
  /// True on a CPU rasteriser (Mesa llvmpipe, softpipe, SwiftShader), where every sample and
  /// texel is paid for on the CPU.
  bool SoftwareRenderer() const { return software_; }

 private:
  GlContext() = default;
  void Init(bool vsync);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsWindow_ = false;
  bool ownsVideo_ = false;
  bool offscreen_ = false;
  bool vsync_ = false;
  bool software_ = false;
  int maxSamples_ = 0;
  std::string driver_;
  std::string description_;
};

}  // namespace eng::gl
