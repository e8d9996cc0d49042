#pragma once
// The game's command line and the engine configuration it gives.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace eng {

struct AppOptions {
  bool headless = false;
  bool automation = false;
  std::filesystem::path dataDir;     // persistent data: preference store, log file, screenshots
  std::filesystem::path contentDir;  // content/ with build.json
  std::optional<uint64_t> seed;      // none: seeded from the clock
  double frameSeconds = 1.0 / 60;    // unscaled duration of one frame (--dt)
  std::string platform = "desktop";  // or "android-sim"
  bool renderOffscreen = false;      // --render offscreen
  bool developerTools = false;       // --dev-tools
};

/// Reads the command line. Returns nullopt when the process should end at once with `exitCode`
/// (help was asked for, or a flag is wrong: the message is already printed).
std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, int& exitCode);

/// ($XDG_DATA_HOME, or ~/.local/share)/truckgame.
std::filesystem::path DefaultDataDir();
/// $TRUCK_CONTENT_DIR when set, else content/ of the source tree the game was built from.
std::filesystem::path DefaultContentDir();

EngineConfig MakeEngineConfig(const AppOptions& options);

}  // namespace eng
