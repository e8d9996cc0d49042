/*
 * Validates capture names, queues requests and hands them to the render backend once a frame is
 * drawn. CaptureScreenshot resolves the name to a path and appends to a process-wide list; Flush
 * later walks that list and records the outcome in each entry. Finished entries stay in the list
 * until Reset, so callers can look up results.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {
std::vector<CaptureRequest>& Requests() {
  static std::vector<CaptureRequest> r;
  return r;
}
}  // namespace

std::optional<std::filesystem::path> ScreenCapture::ResolvePath(const std::filesystem::path& dataDir,
                                                                const std::string& relativeName, std::string& error) {
  if (dataDir.empty()) {
    error = "there is no persistent-data directory to capture into";
    return std::nullopt;
  }
  // Captures live in a folder of their own and take a plain .png name, so no name can reach
  // the store, its journal files or the log beside it.
  const std::string_view name = relativeName;
  // The extension test is case-sensitive: "shot 1.png" passes, while "shot.PNG", ".png" and
  // "a/b.png" are refused.
  bool plain = !name.empty() && name.front() != '.' && name.size() <= 200 && name.ends_with(kExtension) &&
               name.size() > kExtension.size();
  for (char c : name)
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == ' ' || c == '.');
  if (!plain) {
    error = "capture file \"" + relativeName + "\" must be a plain file name ending in .png (letters, digits, spaces, "
            "'-', '_', '.'); captures go to the " + std::string(kFolder) + " folder of the data directory";
    return std::nullopt;
  }
  const std::filesystem::path full = std::filesystem::absolute(dataDir).lexically_normal() / kFolder / relativeName;
  std::error_code ec;
  // symlink_status looks at the link itself rather than its target, so an existing link is refused
  // instead of written through. A missing file passes, and an existing regular file passes too.
  const auto status = std::filesystem::symlink_status(full, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "capture file \"" + relativeName + "\" exists in the " + std::string(kFolder) +
            " folder and is not a plain file (a link or a folder); it is left as it is";
    return std::nullopt;
  }
  return full;
}

bool ScreenCapture::CaptureScreenshot(const std::string& relativeName, int sizeMultiplier) {
  std::string error;
  auto path = ResolvePath(Engine::Current().config().dataDir, relativeName, error);
  if (!path) {
    Log::Error("ScreenCapture: " + error);
    return false;
  }
  // Multipliers below 1 are raised to 1; the frame number records when the request was made, not
  // when it is written.
  Requests().push_back({*path, std::max(1, sizeMultiplier), Time::frameCount(), false, false});
  return true;
}

const std::vector<CaptureRequest>& ScreenCapture::requests() { return Requests(); }

void ScreenCapture::Flush() {
  RenderBackend* backend = RenderSystem::Get().backend();
  for (CaptureRequest& r : Requests()) {
    if (r.done) continue;
    // Marked before the backend check, so a request made without a renderer is warned about once
    // and not again on later frames; it ends as done but not written.
    r.done = true;
    if (!backend) {
      Log::Warning("ScreenCapture: " + r.path.filename().string() + " not written: nothing is rendered without a renderer");
      continue;
    }
    std::error_code ec;
    std::filesystem::create_directories(r.path.parent_path(), ec);
    r.written = backend->Capture(r.path, r.sizeMultiplier);
  }
}

void ScreenCapture::Reset() { Requests().clear(); }

}  // namespace eng
