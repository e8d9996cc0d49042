#include "engine/app/HeadlessRunner.h"

#include <signal.h>

#include <csignal>

#include "engine/app/AppOptions.h"
#include "engine/app/AutomationServer.h"
#include "engine/app/LineChannel.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace eng {

namespace {
volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int) { g_stop = 1; }
}  // namespace

void InstallStopSignals() {
  struct sigaction sa{};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read returns, so the loop sees the flag
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool StopSignalled() { return g_stop != 0; }

int RunHeadless(Engine& engine, const AppOptions& options) {
  std::string error;
  if (!engine.LoadSceneNow(0, error)) {
    Log::Error("truckgame: the first scene of the build list did not load: " + error);
    engine.Shutdown();
    return 1;
  }
  while (!StopSignalled() && !Application::quitRequested()) {
    try {
      engine.Frame(options.frameSeconds);
    } catch (...) {
      // Game code is guarded where it is called; this keeps an engine fault from ending the run.
      ReportCallbackError("truckgame: a frame ended early", std::current_exception());
    }
  }
  engine.Shutdown();
  return 0;
}

int RunAutomation(Engine& engine, const AppOptions& options, LineChannel& channel) {
  // A driver that goes away must end the session, not kill the process before the store closes.
  std::signal(SIGPIPE, SIG_IGN);
  {
    AutomationServer server(engine, options.frameSeconds);
    server.Serve(channel, [] { return StopSignalled(); });
  }
  engine.Shutdown();
  return 0;
}

}  // namespace eng
