/*
 * Brings up an OpenGL 3.3 core context through SDL, on a caller's window or on a hidden one made
 * here, and takes it down again. Both factories set the GL attributes, create the context and
 * finish in Init, which makes it current, checks the version and records what the driver offers.
 * The context pointer and the two ownership flags tell the destructor what to release, so a
 * factory that throws in Init also gives back what it had taken by then.
 */
#include "engine/render/gl/GlContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"

namespace eng::gl {

namespace {

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

bool TryVideo(const char* driver) {
  // An explicit SDL_VIDEODRIVER from the environment wins over our preference.
  if (driver && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  }
  const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // The driver is chosen by now. Left in place, the hint would also steer the next attempt, where
  // a null driver stands for SDL's own choice.
  if (driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return ok;
}

}  // namespace

void GlContext::PrepareWindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Without multisampling the scene is drawn straight into the window, which needs a depth buffer
  // for that; multisampled scenes are drawn into framebuffers of our own and copied to it.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

std::unique_ptr<GlContext> GlContext::CreateForWindow(SDL_Window* window, bool vsync) {
  if (!window) throw std::runtime_error("GlContext: no window");
  std::unique_ptr<GlContext> c(new GlContext());
  c->window_ = window;
  // The window's pixel format is already fixed; this call is for the version and profile, which
  // SDL reads when it creates the context.
  PrepareWindowAttributes();
  c->context_ = SDL_GL_CreateContext(window);
  if (!c->context_) throw std::runtime_error(SdlError("SDL_GL_CreateContext"));
  c->Init(vsync);
  return c;
}

std::unique_ptr<GlContext> GlContext::CreateOffscreen(int width, int height) {
  std::unique_ptr<GlContext> c(new GlContext());
  c->offscreen_ = true;
  // SDL runs one video driver at a time, so if video is already up there is a single attempt on
  // that driver, and the subsystem is left running afterwards.
  const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  std::string failures;
  auto attempt = [&]() -> bool {
    PrepareWindowAttributes();
    c->window_ = SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  std::max(width, 1), std::max(height, 1),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!c->window_) {
      failures += SdlError("SDL_CreateWindow") + "; ";
      return false;
    }
    c->context_ = SDL_GL_CreateContext(c->window_);
    if (!c->context_) {
      failures += SdlError("SDL_GL_CreateContext") + "; ";
      // Leave no half-made state behind: the next driver's attempt starts again with a null
      // window, and ownsWindow_ is set only on success.
      SDL_DestroyWindow(c->window_);
      c->window_ = nullptr;
      return false;
    }
    c->ownsWindow_ = true;
    return true;
  };

  bool ok = false;
  if (videoWasUp) {
    ok = attempt();
  } else {
    // Offscreen first: EGL on Mesa needs no display server. A hidden window on the default driver
    // (an X server such as Xvfb) is the fallback.
    for (const char* driver : {"offscreen", static_cast<const char*>(nullptr)}) {
      if (!TryVideo(driver)) {
        failures += SdlError("SDL video init") + "; ";
        continue;
      }
      if (attempt()) {
        ok = true;
        c->ownsVideo_ = true;
        break;
      }
      // Video has to go down before the next pass can start it with a different driver.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  if (!ok) throw std::runtime_error("GlContext: no offscreen GL context: " + failures);
  c->Init(false);
  return c;
}

void GlContext::Init(bool vsync) {
  SDL_GL_MakeCurrent(window_, context_);
  int major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  int minor = 0;
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // 3.2 gives 32 and is refused, 4.0 gives 40 and passes.
  if (major * 10 + minor < 33) {
    throw std::runtime_error("GlContext: OpenGL 3.3 needed, got " + std::to_string(major) + "." +
                             std::to_string(minor));
  }
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  // One sample is no multisampling, so 1 is reported as 0, the value for "unavailable".
  if (maxSamples_ < 2) maxSamples_ = 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  driver_ = driver ? driver : "";
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ = renderer + ", " + reinterpret_cast<const char*>(glGetString(GL_VERSION));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
    software_ = software_ || renderer.find(name) != std::string::npos;
  }
  // The result is ignored on purpose: a driver that refuses vsync still gives a usable context,
  // and Vsync() reports the setting in force.
  SetVsync(vsync);
  Log::Info("GL context: " + description_ + " (video driver " + driver_ + ")");
}

GlContext::~GlContext() {
  // Reverse order of creation: the context needs its window, and the window needs the video
  // subsystem.
  if (context_) SDL_GL_DeleteContext(context_);
  if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() {
  // Every frame asks; a context switch is only paid for when another context took over.
  if (SDL_GL_GetCurrentContext() != context_ || SDL_GL_GetCurrentWindow() != window_) {
    SDL_GL_MakeCurrent(window_, context_);
  }
}

void GlContext::Swap() { SDL_GL_SwapWindow(window_); }

bool GlContext::SetVsync(bool on) {
  // The swap interval belongs to the context current on the calling thread. On refusal the
  // interval is read back; any non-zero value counts as on, including -1 for adaptive vsync.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
    vsync_ = SDL_GL_GetSwapInterval() != 0;
    return false;
  }
  vsync_ = on;
  return true;
}

glm::ivec2 GlContext::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void GlContext::Resize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
}

}  // namespace eng::gl
