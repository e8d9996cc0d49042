/*
 * Settles on a display in the constructor: an existing $DISPLAY is taken as it is, otherwise Xvfb
 * is spawned and the number it chose is read back through a pipe. On failure name_ stays empty and
 * error_ gives the reason. server_ becomes a real pid just in the spawn case, which tells the
 * destructor whether there is a process to stop.
 */
#include "tests/e2e/window/XDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace testsupport {

XDisplay::XDisplay() {
  if (const char* d = std::getenv("DISPLAY"); d && *d) {
    name_ = d;
    return;
  }
  int ready[2];
  // Close-on-exec keeps both original ends out of the server; the copy that dup2 makes at
  // descriptor 3 loses the flag and survives.
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  // Xvfb writes the display number it took to this descriptor once it accepts connections.
  const int childFd = 3;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], childFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
  std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(childFd), "-screen", "0", screen,
                                "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ready[1]);
  // posix_spawnp returns the error number itself, so the message uses rc and not errno.
  if (rc != 0) {
    server_ = -1;
    ::close(ready[0]);
    error_ = std::string("cannot start Xvfb (is the xvfb package installed?): ") + std::strerror(rc);
    return;
  }
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (number.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{ready[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
    char buf[32];
    const ssize_t n = ::read(ready[0], buf, sizeof buf);
    // Zero means end of file, as when Xvfb exits early. The parent closed its own write end after
    // the spawn, or this would wait out the deadline.
    if (n <= 0) break;
    number.append(buf, size_t(n));
  }
  ::close(ready[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    error_ = "Xvfb did not report a display within 20 s";
    return;
  }
  name_ = ":" + number;
}

XDisplay::~XDisplay() {
  if (server_ <= 0) return;
  ::kill(server_, SIGTERM);
  int status = 0;
  // Reaps the child so it does not linger as a zombie, retrying when a signal interrupts the wait.
  while (::waitpid(server_, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace testsupport
