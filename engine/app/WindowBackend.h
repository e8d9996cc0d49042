#pragma once
// Where the runners get the backend that draws the game: the one place the GL render backend is
// attached to a context.
#include <memory>

#include "engine/render/RenderBackend.h"

namespace eng {

namespace gl {
class GlContext;
}

/// The backend that draws frames on a window's `context` (which must outlive it) and presents each one.
std::unique_ptr<RenderBackend> MakeWindowBackend(gl::GlContext& context);
/// The backend that draws frames on an offscreen `context` it keeps, for captures only.
std::unique_ptr<RenderBackend> MakeOffscreenRenderBackend(std::unique_ptr<gl::GlContext> context);

}  // namespace eng
