/*
 * Picks the Java bridge when the engine starts, makes it reachable through a process-wide pointer,
 * and registers the automation operations that inspect and drive it. JavaBridge::Get goes through
 * that pointer, so it throws outside the system's lifetime. The sdk operations work only on the
 * simulator: one lists the recorded calls, one answers a call by its number, and one sets what int
 * calls return. Failures reach the automation client as automation::Error.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/core/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/DesktopJavaBridge.h"
#include "engine/platform/SimulatedJavaBridge.h"
#ifdef __ANDROID__
#include "engine/platform/android/AndroidJavaBridge.h"
#endif

namespace eng {

namespace {
PlatformSystem* g_platform = nullptr;
}

// The platform name is read once, so the bridge stays the same for the life of the system.
// Clearing the application and cursor state here keeps one engine's links or quit request from
// leaking into the next.
PlatformSystem::PlatformSystem(Engine& engine) {
  g_platform = this;
  Application::Reset();
  Cursor::Reset();
  const std::string& platform = engine.config().platform;
  if (platform == "android-sim") {
    auto sim = std::make_unique<SimulatedJavaBridge>();
    // The raw pointer is taken before ownership moves to bridge_. Moving a unique_ptr leaves the
    // object where it is, so simulator_ stays valid as long as bridge_ holds it.
    simulator_ = sim.get();
    bridge_ = std::move(sim);
    return;
  }
#ifdef __ANDROID__
  bridge_ = std::make_unique<AndroidJavaBridge>();
#else
  // An empty name means desktop and is accepted silently; another unknown name is logged but does
  // not stop the start.
  if (platform != "desktop" && !platform.empty())
    Log::Error("unknown platform \"" + platform + "\" (desktop or android-sim); running as desktop");
  bridge_ = std::make_unique<DesktopJavaBridge>();
#endif
}

PlatformSystem::~PlatformSystem() {
  // Clears the pointer only if it is still this system's, so destroying an older system after a
  // newer one has started leaves the newer one reachable.
  if (g_platform == this) g_platform = nullptr;
}

PlatformSystem& PlatformSystem::Get() {
  if (!g_platform) throw std::logic_error("no engine with a platform system is running");
  return *g_platform;
}

JavaBridge& JavaBridge::Get() { return PlatformSystem::Get().bridge(); }

TRUCK_SYSTEM(PlatformSystem, 100);

namespace {
using automation::json;

// The render and audio answers are merged over these fields, so a part that returns a key already
// present replaces its value. A part with no registered handler is skipped.
json PlatformReport(const json& request) {
  json out{{"opened_links", Application::openedLinks()},
           {"quit_requested", Application::quitRequested()},
           {"cursor_locked", Cursor::locked()},
           {"time_scale", Time::timeScale()}};
  // Rendering and audio answer their own parts; they are linked into every full build.
  for (const char* part : {"platform.render", "platform.audio"})
    if (const automation::Handler* h = automation::Find(part)) out.update((*h)(request));
  return out;
}

SimulatedJavaBridge& Simulator(const char* op) {
  SimulatedJavaBridge* sim = PlatformSystem::Get().simulator();
  if (!sim)
    throw automation::Error(std::string(op) +
                            " needs --platform android-sim: on the desktop there is no publisher SDK to simulate");
  return *sim;
}

// Reads 64 bits so that callers can check the range before narrowing: 3000000000 arrives intact
// and is refused, where a direct int read would not keep it. A value written as 3.0 is not an
// integer here.
int64_t IntField(const json& request, const char* field) {
  const json& v = automation::Require(request, field);
  if (!v.is_number_integer()) throw automation::Error(std::string("\"") + field + "\" must be an integer");
  return v.get<int64_t>();
}

// Delivery removes nothing from the list, so answered requests still appear. The "n" shown is the
// number sdk.result expects as "request".
json SdkPending(const json&) {
  json list = json::array();
  for (const JavaRequest& r : Simulator("sdk.pending").requests())
    list.push_back({{"n", r.n}, {"method", r.method}, {"has_callback", r.hasCallback()}});
  return json{{"requests", list}};
}

json SdkResult(const json& request) {
  SimulatedJavaBridge& sim = Simulator("sdk.result");
  const int64_t n = IntField(request, "request");
  const int64_t state = IntField(request, "state");
  if (state < INT32_MIN || state > INT32_MAX) throw automation::Error("\"state\" is out of the int range");
  std::string error;
  // Blocks until the game's callback has returned, so work the callback did itself is finished
  // when the operation answers; work it posted elsewhere may not be.
  if (!sim.Deliver(n, int(state), error)) throw automation::Error(error);
  return json::object();
}

json SdkChannel(const json& request) {
  SimulatedJavaBridge& sim = Simulator("sdk.channel");
  const int64_t value = IntField(request, "value");
  if (value < INT32_MIN || value > INT32_MAX) throw automation::Error("\"value\" is out of the int range");
  sim.SetIntResult(int(value));
  return json::object();
}
}  // namespace

TRUCK_AUTOMATION_OP(platform, "platform", PlatformReport);
TRUCK_AUTOMATION_OP(sdk_pending, "sdk.pending", SdkPending);
TRUCK_AUTOMATION_OP(sdk_result, "sdk.result", SdkResult);
TRUCK_AUTOMATION_OP(sdk_channel, "sdk.channel", SdkChannel);

}  // namespace eng
