/*
 * Gives tests scratch directories, project paths, log queries and raw file contents. The log
 * helpers share one pattern: the caller takes a mark first, runs the code under test, then passes
 * the mark in to copy, count or filter the later lines.
 */
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace testsupport {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, and the counter separates directories
  // within one: process 812 gets 812-0, then 812-1.
  path_ = std::filesystem::temp_directory_path() /
          ("truckgame-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids get reused, so a killed run may have left this name behind with files in it.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDir() { return TRUCK_SOURCE_DIR; }

std::filesystem::path BuildDir() {
  if (const char* b = std::getenv("TRUCK_BUILD_DIR")) return b;
  return SourceDir() / "build";
}

std::vector<std::string> LogSince(int64_t since) {
  std::vector<std::string> out;
  for (const auto& line : eng::Log::Since(since)) out.push_back(line.text);
  return out;
}

int CountLines(int64_t since, const std::string& text) {
  int n = 0;
  for (const auto& line : eng::Log::Since(since)) n += line.text == text;
  return n;
}

std::vector<std::string> ErrorsSince(int64_t since) {
  std::vector<std::string> errors;
  for (const auto& line : eng::Log::Since(since))
    if (line.level == eng::LogLevel::Error) errors.push_back(line.text);
  return errors;
}

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testsupport
