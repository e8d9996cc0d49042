#include "engine/app/WindowRunner.h"

#include <SDL2/SDL.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/app/AppOptions.h"
#include "engine/app/AutomationServer.h"
#include "engine/app/GameWindow.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/LineChannel.h"
#include "engine/app/SdlInputMapper.h"
#include "engine/app/WindowBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/device/SdlMixerDevice.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlContext.h"

namespace eng {

namespace {

// Runs the window's end-of-frame work after every frame, stepped ones included.
class WindowFrameHook final : public System {
 public:
  explicit WindowFrameHook(Engine&) {}
  std::function<void()> afterFrame;
  void OnFrameEnd() override {
    if (afterFrame) afterFrame();
  }
};
TRUCK_SYSTEM(WindowFrameHook, 1000);

// Seconds since the kernel started this process, for the start-up figure in the log.
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // The fields after the name start at field 3; starttime is field 22.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  timespec now{};
  if (!(fields >> field) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started;
}

// The window opens the boot scene (build position 0). Only when that scene cannot load (its file
// missing or broken) does it fall back to free drive in the gameplay scene, with a warning.
bool LoadFirstScene(Engine& engine) {
  std::string error;
  if (engine.LoadSceneNow(0, error)) return true;
  SceneSource* source = engine.sceneSource();
  const int gameplay = source ? source->IndexOf("GamePlay") : -1;
  if (gameplay < 0) {
    Log::Error("truckgame: the first scene of the build list did not load: " + error);
    return false;
  }
  Log::Warning("truckgame: the first scene of the build list did not load (" + error +
               "); starting free drive in GamePlay");
  if (PlayerPrefs::Store() && PlayerPrefs::Store()->KindOf("SelectedTask") == PrefStore::Kind::Absent)
    PlayerPrefs::SetInt("FreeMode", 1);
  if (engine.LoadSceneNow(gameplay, error)) return true;
  Log::Error("truckgame: GamePlay did not load: " + error);
  return false;
}

class WindowSession {
 public:
  WindowSession(Engine& engine, GameWindow& window, SdlMixerDevice* audio, const AppOptions& options)
      : engine_(engine), window_(window), audio_(audio), options_(options) {
    hook_ = engine.GetSystem<WindowFrameHook>();
    if (hook_) hook_->afterFrame = [this] { AfterFrame(); };
    input_.SetWindowSize(window.windowSize(), window.drawableSize());
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window.sdlWindow(), &mode) == 0 && mode.refresh_rate > 0)
      period_ = 1.0 / mode.refresh_rate;
  }
  ~WindowSession() {
    if (hook_) hook_->afterFrame = nullptr;
  }

  int Play() {
    automation_ = false;
    Application::SetLinksLaunchExternally(true);
    if (!LoadFirstScene(engine_)) return 1;
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double dt = options_.frameSeconds;
    for (;;) {
      PumpEvents(true);
      if (window_.closeRequested() || StopSignalled() || Application::quitRequested()) break;
      if (!window_.focused() && !Application::runInBackground) {
        SDL_WaitEventTimeout(nullptr, 100);
        last = SDL_GetPerformanceCounter();
        continue;
      }
      RunFrame(dt);
      Uint64 now = SDL_GetPerformanceCounter();
      // When the swap does not wait for the display (no vsync, or a virtual display), wait here
      // so the game runs at the display's rate instead of spinning.
      const double busy = double(now - last) / frequency;
      if (busy < 0.9 * period_) {
        SDL_Delay(Uint32((period_ - busy) * 1000.0));
        now = SDL_GetPerformanceCounter();
      }
      dt = double(now - last) / frequency;
      last = now;
    }
    return 0;
  }

  int Serve(LineChannel& channel) {
    automation_ = true;
    std::signal(SIGPIPE, SIG_IGN);
    AutomationServer server(engine_, options_.frameSeconds);
    // Short waits between requests keep the window answering its events.
    server.Serve(
        channel,
        [this] {
          PumpEvents(false);
          return window_.closeRequested() || StopSignalled();
        },
        10);
    return 0;
  }

 private:
  // Game code is guarded where the engine calls it; this catches whatever still gets out of a
  // frame (an engine system), so the player sees an error line instead of the game vanishing.
  void RunFrame(double dt) {
    try {
      engine_.Frame(dt);
    } catch (...) {
      ReportCallbackError("truckgame: a frame ended early", std::current_exception());
    }
  }

  // Under automation only the window's own events count: the driver is the only input.
  void PumpEvents(bool feedInput) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      const bool wasFocused = window_.focused();
      if (window_.HandleEvent(e)) {
        if (window_.focused() != wasFocused) FocusChanged(window_.focused());
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          input_.SetWindowSize(window_.windowSize(), window_.drawableSize());
        continue;
      }
      if (feedInput) input_.Handle(e);
    }
  }

  void FocusChanged(bool focused) {
    if (audio_) audio_->SetSuspended(!focused);
    // Keys released while another window has focus never reach us: let go of them now.
    if (!focused && !automation_) input_.ReleaseAll();
  }

  void AfterFrame() {
    // F5 switches full screen unless game code already answered it with a Screen change.
    if (Input::GetKeyDown(KeyCode::F5) && !window_.ScreenRequestPending()) window_.ToggleFullScreen();
    else window_.ApplyScreenRequests();
    window_.ApplyCursor();
    input_.SetRelativeMouse(window_.cursorLocked());
    if (firstFrame_) {
      firstFrame_ = false;
      Log::Info("window: first frame on screen " + std::to_string(int(SecondsSinceProcessStart() * 1000)) +
                " ms after the process started");
    }
    if (automation_) PumpEvents(false);
  }

  Engine& engine_;
  GameWindow& window_;
  SdlMixerDevice* audio_;
  const AppOptions& options_;
  WindowFrameHook* hook_ = nullptr;
  SdlInputMapper input_;
  bool automation_ = false;
  bool firstFrame_ = true;
  double period_ = 1.0 / 60;
};

}  // namespace

int RunWindowed(Engine& engine, const AppOptions& options, LineChannel* automation) {
  std::string error;
  WindowSettings settings;
  // Stepped frames are not real time: a driver wants them as fast as they draw.
  settings.vsync = automation == nullptr;
  std::unique_ptr<GameWindow> window = GameWindow::Open(settings, error);
  if (!window) {
    Log::Error("truckgame: cannot open the game window: " + error +
               " (on a machine without a display, run with --headless)");
    engine.Shutdown();
    return 1;
  }
  RenderSystem::Get().SetBackend(MakeWindowBackend(window->context()));
  SdlMixerDevice* audio = nullptr;
  if (std::unique_ptr<SdlMixerDevice> device = SdlMixerDevice::Open(error)) {
    audio = device.get();
    AudioSystem::Get().SetDevice(std::move(device));
  } else {
    Log::Warning("truckgame: playing without sound: " + error);
  }
  int status = 0;
  {
    WindowSession session(engine, *window, audio, options);
    status = automation ? session.Serve(*automation) : session.Play();
  }
  // The backend and the audio device go with the engine, before the window and its context.
  engine.Shutdown();
  return status;
}

bool AttachOffscreenRenderer(Engine& engine, std::string& error) {
  RenderSystem* render = engine.GetSystem<RenderSystem>();
  if (!render) {
    error = "the engine has no render system";
    return false;
  }
  try {
    render->SetBackend(MakeOffscreenRenderBackend(gl::GlContext::CreateOffscreen(Screen::width(), Screen::height())));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace eng
