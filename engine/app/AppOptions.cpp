/*
 * Turns the command line and a few environment variables into AppOptions, and those into the
 * EngineConfig the engine starts from. ParseAppOptions lets CLI11 fill the fields, rejects a frame
 * time that is not finite, then works out the paths, the seed and the offscreen flag from local
 * variables. MakeEngineConfig copies the result and settles the flag that depends on another.
 */
#include "engine/app/AppOptions.h"

#include <cmath>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

namespace eng {

namespace {
// An empty HOME counts as unset: joined with ".local" it would give a path relative to the working
// directory. The user's password entry comes next, then the temporary directory.
std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return std::filesystem::temp_directory_path();
}
}  // namespace

std::filesystem::path DefaultDataDir() {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "truckgame";
  return HomeDir() / ".local" / "share" / "truckgame";
}

std::filesystem::path DefaultContentDir() {
  if (const char* dir = std::getenv("TRUCK_CONTENT_DIR"); dir && *dir) return dir;
  return std::filesystem::path(TRUCK_SOURCE_DIR) / "content";
}

std::optional<AppOptions> ParseAppOptions(int argc, const char* const* argv, int& exitCode) {
  AppOptions o;
  CLI::App app{"The truck game. Runs in a window, or with --headless without one (for tests, benchmarks and bots).",
               "truckgame"};
  app.add_flag("--headless", o.headless, "No window, no audio device, no GL context; everything else runs");
  app.add_flag("--automation", o.automation,
               "Serve JSON-line requests on standard input (see docs/automation.md); frames run only on `step`");
  app.add_flag("--dev-tools", o.developerTools,
               "Run the scenes' developer tools (the screenshot and frame-sequence capture on the driving camera)");
  // Stays empty unless the flag is given: default_str only sets the text shown in the help, not
  // the variable.
  std::string dataDir;
  app.add_option("--data-dir", dataDir, "Directory of the preference store, the log file and screenshots")
      ->default_str(DefaultDataDir().string());
  uint64_t seed = 0;
  // The option is kept because the value alone cannot tell `--seed 0` from no seed at all.
  auto* seedOpt = app.add_option("--seed", seed, "Seed of the engine's random generator (default: from the clock)")
                      ->check(CLI::NonNegativeNumber);
  // The default stays out of CLI11: its text round trip would shorten 1/60.
  app.add_option("--dt", o.frameSeconds, "Unscaled duration of one frame in seconds")
      ->default_str("1/60")
      ->check(CLI::PositiveNumber);
  app.add_option("--platform", o.platform, "Platform the publisher SDK bridge behaves as")
      ->default_val("desktop")
      ->check(CLI::IsMember({"desktop", "android-sim"}));
  std::string render;
  app.add_option("--render", render, "With --headless: render real GL frames with no window (SDL offscreen driver)")
      ->check(CLI::IsMember({"offscreen"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Prints the help or the error and returns the matching status, 0 for help.
    exitCode = app.exit(e);
    return std::nullopt;
  }
  // NaN fails no ordering test, so a range check alone can let it through.
  if (!std::isfinite(o.frameSeconds)) {
    std::fprintf(stderr, "--dt: expected a finite number of seconds\n");
    exitCode = 106;  // CLI11's code for a failed validation
    return std::nullopt;
  }
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  o.contentDir = DefaultContentDir();
  if (*seedOpt) o.seed = seed;
  o.renderOffscreen = render == "offscreen";
  exitCode = 0;
  return o;
}

EngineConfig MakeEngineConfig(const AppOptions& options) {
  EngineConfig c;
  c.dataDir = options.dataDir;
  c.contentDir = options.contentDir;
  // A seed of 0 counts only when `seeded` is true; otherwise it is a filler.
  c.seeded = options.seed.has_value();
  c.seed = options.seed.value_or(0);
  c.headless = options.headless;
  c.renderOffscreen = options.headless && options.renderOffscreen;  // a window renders anyway
  c.platform = options.platform;
  c.logToStderr = true;
  return c;
}

}  // namespace eng
