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
  if (relativeName.empty()) {
    error = "a capture needs a file name";
    return std::nullopt;
  }
  if (relativeName.find('\0') != std::string::npos) {
    error = "a capture file name cannot hold a NUL character";
    return std::nullopt;
  }
  const std::filesystem::path rel(relativeName);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
    error = "capture file \"" + relativeName + "\" must be a name inside the data directory, not an absolute path";
    return std::nullopt;
  }
  // Lexically, so a name is judged the same whether or not its folders exist yet.
  const std::filesystem::path base = std::filesystem::absolute(dataDir).lexically_normal();
  const std::filesystem::path full = (base / rel).lexically_normal();
  const std::filesystem::path inside = full.lexically_relative(base);
  if (inside.empty() || *inside.begin() == ".." || inside == "." || !full.has_filename()) {
    error = "capture file \"" + relativeName + "\" leaves the data directory";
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
  Requests().push_back({*path, std::max(1, sizeMultiplier), Time::frameCount(), false, false});
  return true;
}

const std::vector<CaptureRequest>& ScreenCapture::requests() { return Requests(); }

void ScreenCapture::Flush() {
  RenderBackend* backend = RenderSystem::Get().backend();
  for (CaptureRequest& r : Requests()) {
    if (r.done) continue;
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
