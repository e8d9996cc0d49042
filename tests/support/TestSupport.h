#pragma once
// Helpers shared by the tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

/// The texts of every log line since the log mark `since`.
std::vector<std::string> LogSince(int64_t since);
/// How many log lines since `since` read exactly `text`.
int CountLines(int64_t since, const std::string& text);
/// The texts of the error lines logged since the log mark `since` (eng::Log::Next()).
std::vector<std::string> ErrorsSince(int64_t since);
/// A file's bytes ("" when it cannot be read).
std::string FileBytes(const std::filesystem::path& file);

}  // namespace testsupport
