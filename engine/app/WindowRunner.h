#pragma once
// The runner that plays the game in a window, and the offscreen renderer of `--headless --render
// offscreen`.
#include <string>

namespace eng {

class Engine;
class LineChannel;
struct AppOptions;

/// Runs the game in a window until the window closes, the game calls Application::Quit or
/// SIGINT/SIGTERM arrives; with `automation`, serves its requests instead and frames run only on
/// `step`. Shuts the engine down (closing the store) before the window goes; returns the exit status.
int RunWindowed(Engine& engine, const AppOptions& options, LineChannel* automation = nullptr);

/// Gives a headless engine real GL frames with no window: an offscreen context (SDL's offscreen
/// driver first, else a hidden window) and the render backend on it, at Screen's size. False with
/// `error` set when no GL context can be made.
bool AttachOffscreenRenderer(Engine& engine, std::string& error);

}  // namespace eng
