/*
 * Keeps the process-wide application record in one function-local static that every static method
 * reads or changes. A link is recorded first and only then considered for opening, so openedLinks
 * also holds refused ones. Opening needs the launch switch on, an engine that is not headless and
 * a URL that passes the check. Reset replaces the whole record and so turns the switch off; the
 * switch must be set after the platform system is constructed, which calls Reset.
 */
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
struct AppState {
  std::vector<std::string> links;
  bool quit = false;
  bool launch = false;
};
AppState& State() {
  static AppState s;
  return s;
}

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Hands the URL to the desktop. The argument vector is built before fork: after it, only
// async-signal-safe calls. The middle child exits at once so the opener is not our child and
// never becomes a zombie; its output stays off our standard output.
void Launch(const std::string& url) {
  std::string arg = url;
  char program[] = "xdg-open";
  char* argv[] = {program, arg.data(), nullptr};
  const pid_t child = fork();
  if (child < 0) {
    Log::Error(std::string("OpenURL: cannot start xdg-open: ") + std::strerror(errno));
    return;
  }
  if (child == 0) {
    const pid_t opener = fork();
    if (opener == 0) {
      setsid();
      const int devnull = open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
      }
      // Closes the remaining inherited descriptors, devnull among them, so the opener cannot hold
      // the game's files open after it exits. Descriptor 2 stays, leaving error messages visible.
      close_range(3, ~0U, 0);
      execvp(program, argv);
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  // A signal can interrupt the wait, and giving up then would leave the middle child unreaped.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}
}  // namespace

bool Application::IsLaunchableUrl(const std::string& url) {
  if (url.size() > 4096) return false;
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  const size_t hostStart = url.find("//") + 2;
  if (hostStart >= url.size()) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

void Application::OpenURL(const std::string& url) {
  State().links.push_back(url);
  if (!State().launch || Engine::Current().config().headless) return;
  if (!IsLaunchableUrl(url)) {
    Log::Warning("OpenURL: not opening \"" + url + "\": only http and https links are opened");
    return;
  }
  Launch(url);
}

void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }
const std::vector<std::string>& Application::openedLinks() { return State().links; }

std::string Application::persistentDataPath() { return Engine::Current().config().dataDir.string(); }
std::string Application::platform() { return Engine::Current().config().platform; }

void Application::SetLinksLaunchExternally(bool launch) { State().launch = launch; }
bool Application::linksLaunchExternally() { return State().launch; }

void Application::Reset() {
  State() = AppState{};
  runInBackground = true;
}

}  // namespace eng
