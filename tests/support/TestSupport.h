#pragma once
// Helpers shared by the tests.
#include <filesystem>
#include <string>

namespace testsupport {

/// A fresh, empty directory under the system temp folder, removed when this goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The source tree (for content/ and tests/fixtures/).
std::filesystem::path SourceDir();
/// The build tree that holds the game executable (build/truckgame).
std::filesystem::path BuildDir();

}  // namespace testsupport
