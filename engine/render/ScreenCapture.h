#pragma once
// Screen capture into the persistent-data directory. A request made during a frame is written
// after that frame is drawn; without a renderer nothing is drawn, so nothing is written.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct CaptureRequest {
  std::filesystem::path path;  // inside the persistent-data directory
  int sizeMultiplier = 1;
  int64_t frame = 0;           // the frame it was asked in
  bool done = false;           // the frame was drawn and handed to the renderer
  bool written = false;        // the renderer wrote the file
};

class ScreenCapture {
 public:
  /// Where captures go inside the persistent-data directory, and the one extension they take.
  static constexpr std::string_view kFolder = "screenshots";
  static constexpr std::string_view kExtension = ".png";

  /// Captures the current frame to `relativeName` in the screenshots folder of the
  /// persistent-data directory at `sizeMultiplier` times the screen size. Anything but a plain
  /// name ending in .png (a folder, "..", an absolute path) is refused with an error line;
  /// returns whether the request was taken.
  static bool CaptureScreenshot(const std::string& relativeName, int sizeMultiplier = 1);

  /// The file a capture name stands for (<dataDir>/screenshots/<name>), or nothing with `error` set.
  static std::optional<std::filesystem::path> ResolvePath(const std::filesystem::path& dataDir,
                                                          const std::string& relativeName, std::string& error);

  /// Every request of this engine's run, oldest first.
  static const std::vector<CaptureRequest>& requests();
  /// Engine side: hands the requests still waiting to the renderer (after the frame is drawn).
  static void Flush();
  static void Reset();
};

}  // namespace eng
