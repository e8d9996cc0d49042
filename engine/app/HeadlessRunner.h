#pragma once
// The runners without a window: free-running frames, or frames on request (automation).
namespace eng {

class Engine;
class LineChannel;
struct AppOptions;

/// Loads the scene at build position 0, then runs frames of `options.frameSeconds` until the game
/// calls Application::Quit or SIGINT/SIGTERM arrives, then shuts the engine down. Returns the exit status.
int RunHeadless(Engine& engine, const AppOptions& options);

/// Serves automation requests on `channel` until end of input, `quit` or SIGINT/SIGTERM, then shuts
/// the engine down (the store is closed). The game's own Application::Quit only shows in the
/// `platform` answer: the driver decides when the session ends. Returns the exit status.
int RunAutomation(Engine& engine, const AppOptions& options, LineChannel& channel);

/// Makes SIGINT and SIGTERM ask the runners to stop after the current frame or request.
void InstallStopSignals();
/// True once SIGINT or SIGTERM arrived.
bool StopSignalled();

}  // namespace eng
