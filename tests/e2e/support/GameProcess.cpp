/*
 * Runs one child process with pipes on its standard input and output and a file behind its
 * standard error, and exchanges text lines with it. The constructor spawns the child; after that a
 * request is one Write followed by one ReadLine, so answers are matched to requests by their order
 * alone. ReadLine keeps the bytes after a line break in buffer_ for the next call, and
 * RemainingOutput empties what is left there. Wait stores the exit in status_, which Signal and
 * Kill check before they touch the pid.
 */
#include "tests/e2e/support/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {
std::runtime_error Failure(const std::string& what) { return std::runtime_error(what + ": " + std::strerror(errno)); }
}  // namespace

std::filesystem::path GameProcess::Executable() { return BuildDir() / "truckgame"; }

std::vector<std::string> GameProcess::AutomationArgs(const std::filesystem::path& dataDir, std::vector<std::string> extra) {
  std::vector<std::string> args{"--headless", "--automation", "--data-dir", dataDir.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

GameProcess::GameProcess(std::vector<std::string> args, Env env) {
  // A game that dies must fail the test, not kill it with SIGPIPE on the next write.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string exe = Executable().string();
  int inPipe[2], outPipe[2];
  // O_CLOEXEC keeps the test's own pipe ends out of the child. If the child inherited inPipe[1],
  // closing in_ would never give it end of input. The dup2 copies on descriptors 0 and 1 do not
  // carry the flag, so they survive the exec.
  if (::pipe2(inPipe, O_CLOEXEC) != 0) throw Failure("pipe");
  if (::pipe2(outPipe, O_CLOEXEC) != 0) throw Failure("pipe");
  const std::string errFile = (dir_.path() / "stderr.txt").string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> argStore{exe};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken only once argStore has stopped growing, because a reallocation would
  // leave them dangling.
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // An overridden name drops the inherited entry, so the child never sees both. An inherited
    // DISPLAY=:0 with {"DISPLAY", ":99"} leaves just DISPLAY=:99.
    for (auto& [k, v] : env) replaced = replaced || k == name;
    if (!replaced) envStore.push_back(entry);
  }
  for (auto& [k, v] : env) envStore.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The child's pipe ends are closed here right after the spawn. While this process held
  // outPipe[1], reading out_ would not report end of output even after the child had died.
  const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  in_ = inPipe[1];
  out_ = outPipe[0];
  if (rc != 0) {
    // The destructor does not run when a constructor throws, so both pipe ends are closed by hand.
    pid_ = -1;
    ::close(in_);
    ::close(out_);
    // posix_spawn returns its error number instead of setting errno, which is where Failure looks
    // for it.
    errno = rc;
    throw Failure("cannot start " + exe);
  }
}

GameProcess::~GameProcess() {
  Kill();
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
}

void GameProcess::Write(const std::string& text) {
  if (in_ < 0) throw std::runtime_error("the game's input is closed");
  // A pipe may accept only part of the text, so the loop goes on from `done`. With SIGPIPE
  // ignored, a dead game shows up as a write error and becomes an exception.
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Failure("writing to the game");
    done += size_t(n);
  }
}

std::optional<std::string> GameProcess::ReadLine(std::chrono::milliseconds timeout) {
  // One fixed deadline covers all rounds, so interrupted polls and partial lines do not extend the
  // timeout.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    // Tested after the buffer search, so complete lines that arrived before the end are still
    // handed out. An unfinished last line stays in buffer_ for RemainingOutput.
    if (outEnded_) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    const int ready = ::poll(&p, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[65536];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) outEnded_ = true;
    else buffer_.append(chunk, size_t(n));
  }
}

std::string GameProcess::RequestLine(const std::string& line) {
  Write(line + "\n");
  std::optional<std::string> answer = ReadLine(answerTimeout);
  if (!answer)
    throw std::runtime_error("no answer from the game to " + line + (outEnded_ ? " (it closed its output)" : " (timed out)") +
                             "; its standard error ends with:\n" + Stderr().substr(Stderr().size() > 4000 ? Stderr().size() - 4000 : 0));
  return *answer;
}

// An answer line that is not valid JSON makes parse throw its own exception type, which is not a
// std::runtime_error.
GameProcess::json GameProcess::Request(const json& request) { return json::parse(RequestLine(request.dump())); }

void GameProcess::CloseInput() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

std::optional<int> GameProcess::Wait(std::chrono::milliseconds timeout) {
  // A process can be reaped only once, so later calls return the stored status.
  if (status_) return status_;
  if (pid_ < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int st = 0;
    // WNOHANG makes a zero timeout a single check that does not block.
    const pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      // An exit code is kept as it is; an end by SIGKILL (9) gives 128 + 9 = 137.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return status_;
    }
    if (r < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string GameProcess::RemainingOutput() {
  std::string out;
  while (std::optional<std::string> line = ReadLine(std::chrono::milliseconds(5000))) out += *line + "\n";
  // Adds the text after the last line break, which ReadLine does not return as a line.
  out += buffer_;
  buffer_.clear();
  return out;
}

std::string GameProcess::Stderr() const {
  std::ifstream f(dir_.path() / "stderr.txt", std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void GameProcess::Signal(int sig) {
  // Once the process is reaped the system may give its pid to another one, so nothing is sent
  // after status_ is set.
  if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

void GameProcess::Kill() {
  if (pid_ <= 0 || status_) return;
  ::kill(pid_, SIGKILL);
  // Reaps the child and sets status_, which makes a later Kill, such as the destructor's, return
  // at once.
  Wait(std::chrono::milliseconds(10000));
}

}  // namespace testsupport
