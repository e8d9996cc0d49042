// Screen captures through the backend: requests of the frame, the automation `screenshot`, and
// paths that would leave the data directory.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <fstream>

#include "engine/core/Automation.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/SkyColors.h"
#include "tests/engine/gfx/GfxFixture.h"

namespace gfxtest {
namespace {

const Color kRed(0.9f, 0.1f, 0.1f, 1.0f);

struct Png {
  int width = 0, height = 0;
  Color topLeft{0.0f}, bottomLeft{0.0f};
};

// Reads a PNG back with SDL_image; zero size when it cannot.
Png ReadPng(const std::filesystem::path& file) {
  Png out;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return out;
  // The bytes in memory are then R, G, B, A whatever the file's format or the machine's byte
  // order, which the pixel reader relies on. The conversion makes a new surface, so the loaded one
  // can be freed at once.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  out.width = s->w;
  out.height = s->h;
  const auto pixel = [&](int x, int y) {
    // pitch is the length of a row in bytes and can exceed width * 4, so rows are stepped by pitch
    // and columns by 4 bytes.
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
  };
  // The samples lie 4 pixels in from the edges, the upper one well inside the badge. With a height
  // of 200 the last row is 199 and the lower sample is row 195.
  out.topLeft = pixel(4, 4);
  out.bottomLeft = pixel(4, s->h - 5);
  SDL_FreeSurface(s);
  return out;
}

class CaptureTest : public GfxTest {
 protected:
  // Sky above ground, with a red badge in the top-left corner to tell top from bottom.
  void BuildScene() {
    AddSky(12.0f);
    AddGround();
    AddCamera(Vec3(0.0f, 2.0f, 0.0f), Vec3(0.0f, 2.0f, 10.0f));
    GameObject& canvas = AddCanvas();
    AddGraphic<Image>(canvas, "Badge", Vec2(0.0f), Vec2(60.0f)).color = kRed;
  }
  static automation::json Op(const std::string& op, const automation::json& request) {
    const automation::Handler* h = automation::Find(op);
    // Ends the one test with a clear message; dereferencing a null handler would bring down the
    // whole run.
    if (!h) throw std::runtime_error("op " + op + " is not registered");
    return (*h)(request);
  }
};

TEST_F(CaptureTest, RequestsOfAFrameAreWrittenAtOneAndTwiceTheScreenSize) {
  BuildScene();
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot("one.png", 1));
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot("two.png", 2));
  Frame();
  // The requests can still be read after the Frame that wrote them, now with their outcome in
  // written.
  ASSERT_EQ(ScreenCapture::requests().size(), 2u);
  for (const CaptureRequest& r : ScreenCapture::requests()) EXPECT_TRUE(r.written) << r.path;

  const Png one = ReadPng(dataDir() / "screenshots" / "one.png");
  EXPECT_EQ(one.width, kW);
  EXPECT_EQ(one.height, kH);
  EXPECT_LT(Diff(one.topLeft, kRed), 0.01f) << "the top of the frame at the top of the file";
  // Green above both red and blue marks the ground, so a picture stored upside down fails here as
  // well as at the badge.
  EXPECT_TRUE(one.bottomLeft.y > one.bottomLeft.x && one.bottomLeft.y > one.bottomLeft.z) << "ground at the bottom";
  const Png two = ReadPng(dataDir() / "screenshots" / "two.png");
  EXPECT_EQ(two.width, 2 * kW);
  EXPECT_EQ(two.height, 2 * kH);
  EXPECT_LT(Diff(two.topLeft, kRed), 0.01f) << "the UI scaled with the picture";
}

TEST_F(CaptureTest, TheAutomationScreenshotWritesTheCurrentFrameEvenBeforeTheFirst) {
  BuildScene();
  // No Frame has run yet, so the operation has to draw one itself for the badge to appear.
  const automation::json first = Op("screenshot", {{"file", "first.png"}});
  const std::filesystem::path file = first["file"].get<std::string>();
  EXPECT_EQ(file, std::filesystem::absolute(dataDir()).lexically_normal() / "screenshots" / "first.png");
  const Png png = ReadPng(file);
  EXPECT_EQ(png.width, kW);
  EXPECT_EQ(png.height, kH);
  EXPECT_LT(Diff(png.topLeft, kRed), 0.01f) << "a frame drawn for the request";

  Screen::SetResolution(320, 200, false);
  // Draws at the new size before the capture; the picture must follow the current resolution and
  // not the one at startup.
  Frame();
  Op("screenshot", {{"file", "resize.png"}});
  const Png resized = ReadPng(dataDir() / "screenshots" / "resize.png");
  EXPECT_EQ(resized.width, 320);
  EXPECT_EQ(resized.height, 200);
}

TEST_F(CaptureTest, PathsThatLeaveTheDataDirectoryAreRefused) {
  BuildScene();
  Frame();
  testsupport::TempDir elsewhere;
  std::error_code ec;
  // The error_code form does not throw, so a system that forbids links fails at the ASSERT with a
  // reason.
  std::filesystem::create_directory_symlink(elsewhere.path(), dataDir() / "link", ec);
  ASSERT_FALSE(ec) << ec.message();
  // Refused, in order, for climbing out, for containing .. although the result stays inside, for
  // lying elsewhere, for being relative, for passing through a link that leads out, and for having
  // no file name.
  const std::filesystem::path refused[] = {
      dataDir() / ".." / "escape.png",
      dataDir() / "shots" / ".." / "inside-but-dotted.png",
      elsewhere.path() / "outside.png",
      "relative.png",
      dataDir() / "link" / "through-a-link.png",
      dataDir() / "",
  };
  for (const auto& path : refused) {
    // Marked afresh for each path, so the count of 1 belongs to this refusal alone.
    const int64_t logStart = Log::Next();
    EXPECT_FALSE(backend().Capture(path, 1)) << path;
    EXPECT_EQ(CountLines("capture: refused", logStart), 1) << path;
  }
  // Covers both ways into the other folder, the direct path and the link.
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
  EXPECT_FALSE(std::filesystem::exists(dataDir().parent_path() / "escape.png"));
  // A plain path inside the folder still works, so the refusals above come from the paths and not
  // from a capture that fails anyway.
  EXPECT_TRUE(backend().Capture(dataDir() / "fine.png", 1));
  EXPECT_EQ(ReadPng(dataDir() / "fine.png").width, kW);
}

}  // namespace
}  // namespace gfxtest
