/*
 * Builds the same GL backend both times; only ownership differs: a borrowed context reference, or
 * a unique_ptr moved in.
 */
#include "engine/app/WindowBackend.h"

#include "engine/gfx/GlRenderBackend.h"

namespace eng {

std::unique_ptr<RenderBackend> MakeWindowBackend(gl::GlContext& context) {
  return std::make_unique<GlRenderBackend>(context);
}

std::unique_ptr<RenderBackend> MakeOffscreenRenderBackend(std::unique_ptr<gl::GlContext> context) {
  return std::make_unique<GlRenderBackend>(std::move(context));
}

}  // namespace eng
