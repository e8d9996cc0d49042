#include "tests/support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("truckgame-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDir() { return TRUCK_SOURCE_DIR; }

std::filesystem::path BuildDir() {
  if (const char* b = std::getenv("TRUCK_BUILD_DIR")) return b;
  return SourceDir() / "build";
}

}  // namespace testsupport
