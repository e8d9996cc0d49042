#include "engine/app/App.h"

#include <cstdio>
#include <memory>
#include <unistd.h>

#include "engine/app/AppOptions.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/LineChannel.h"
#include "engine/app/WindowRunner.h"
#include "engine/core/DeveloperTools.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {
// Under automation standard output carries answers only: the wire keeps its own descriptor and
// descriptor 1 becomes standard error, so a stray print anywhere (a library, a driver) cannot
// corrupt it. Returns the wire's descriptor, or -1.
int TakeStdoutForWire() {
  std::fflush(stdout);
  const int wire = ::dup(STDOUT_FILENO);
  if (wire < 0) return -1;
  if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    ::close(wire);
    return -1;
  }
  return wire;
}
}  // namespace

int RunApp(int argc, const char* const* argv) {
  int exitCode = 0;
  const std::optional<AppOptions> parsed = ParseAppOptions(argc, argv, exitCode);
  if (!parsed) return exitCode;
  const AppOptions& options = *parsed;
  // A wrong registration (a type name used twice, an unregistered base) would load scenes with
  // missing or wrong fields: stop before any of that, naming each place to fix.
  if (const auto& errors = Registry::Get().errors(); !errors.empty()) {
    // The engine (and the log's echo) does not exist yet: straight to standard error.
    for (const std::string& e : errors) std::fprintf(stderr, "truckgame: type registry: %s\n", e.c_str());
    return 1;
  }

  int wire = -1;
  if (options.automation) {
    wire = TakeStdoutForWire();
    if (wire < 0) {
      std::perror("truckgame: cannot keep standard output for automation");
      return 1;
    }
  }
  InstallStopSignals();

  SetDeveloperToolsEnabled(options.developerTools);
  Engine engine(MakeEngineConfig(options));
  engine.SetSceneSource(std::make_unique<JsonSceneSource>(options.contentDir));
  Log::Info("truckgame: data in " + options.dataDir.string() + ", content in " + options.contentDir.string());

  if (!options.headless) {
    if (!options.automation) return RunWindowed(engine, options);
    LineChannel channel(STDIN_FILENO, wire);
    const int status = RunWindowed(engine, options, &channel);
    ::close(wire);
    return status;
  }
  if (options.renderOffscreen) {
    std::string error;
    if (!AttachOffscreenRenderer(engine, error)) {
      Log::Error("truckgame: --render offscreen: " + error);
      engine.Shutdown();
      return 1;
    }
  }
  if (options.automation) {
    LineChannel channel(STDIN_FILENO, wire);
    const int status = RunAutomation(engine, options, channel);
    ::close(wire);
    return status;
  }
  return RunHeadless(engine, options);
}

}  // namespace eng
