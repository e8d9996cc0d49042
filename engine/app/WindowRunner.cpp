#include "engine/app/WindowRunner.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace eng {

// The window runner is being built; until then a window run says so instead of failing silently.
int RunWindowed(Engine& engine, const AppOptions&, LineChannel*) {
  std::fprintf(stderr, "truckgame: the window runner is not built yet; run with --headless\n");
  engine.Shutdown();
  return 2;
}

bool AttachOffscreenRenderer(Engine&, std::string& error) {
  error = "offscreen rendering is not built yet";
  return false;
}

}  // namespace eng
