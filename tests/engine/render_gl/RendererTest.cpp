// Real GL frames on an offscreen context, read back and checked pixel by pixel.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/SkyColors.h"
#include "tests/support/alloc/AllocationCounter.h"
#include "tests/support/TestSupport.h"

namespace eng::gl {
namespace {

// Draws small scenes with a real renderer on an offscreen GL context, then checks colours, pixel
// counts and the renderer's statistics. A typical test calls BeginFrame, submits meshes, quads or
// text, calls EndFrame and only then reads the picture back. The tests of a suite share one
// context and one renderer, so cached meshes and glyphs outlive a single test, and tests of those
// caches use their own keys or compare with a count taken beforehand. The closing tests create
// contexts from a window instead.
constexpr int kW = 320;
constexpr int kH = 180;
const Color kSky(0.40f, 0.60f, 0.90f, 1.0f);
const Color kGround(0.20f, 0.60f, 0.20f, 1.0f);
const Color kRed(0.90f, 0.10f, 0.10f, 1.0f);
const Color kBlue(0.10f, 0.20f, 0.95f, 1.0f);

// The largest difference over red, green and blue; the conversion to Vec3 drops alpha. For kRed
// against kSky the channels differ by 0.5, 0.5 and 0.8, so the result is 0.8.
float Diff(const Color& a, const Color& b) {
  const Vec3 d = Vec3(a) - Vec3(b);
  return std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
}

// Scale applies first and translation second, so the position stays in world units: a unit box
// scaled by 3 and placed at y = 1.5 stands on y = 0. Callers that wrap the result in glm::rotate
// turn the mesh before it is scaled, which keeps its shape only because they scale evenly on all
// axes.
Mat4 Trs(Vec3 position, Vec3 scale) {
  return glm::scale(glm::translate(Mat4(1.0f), position), scale);
}

// Flat light: white sky light on upward faces and no sun, so an up-facing surface shows exactly
// its material colour.
FrameParams FlatFrame() {
  FrameParams p;
  p.width = kW;
  p.height = kH;
  // With no rotation set, the view runs along +Z from 10 m in front of the origin. Tests that need
  // the view axis to pass through the origin override this with y = 0.
  p.camera.position = Vec3(0.0f, 2.0f, -10.0f);
  p.camera.fieldOfView = 60.0f;
  p.clearColor = kSky;
  p.ambient = Color(1.0f);
  p.sun.intensity = 0.0f;
  // The tests below expect neither shadows nor multisampling at this level, which keeps the
  // colours plain enough to compare directly.
  p.quality = 0;
  return p;
}

// Fixtures derived from this one inherit the suite setup, and googletest runs it once for each
// suite. The static pointers are therefore filled and cleared again several times in one run.
class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The final 0 keeps a driver that the environment already names. This has to come before the
    // context is created, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Ownership leaves the smart pointer here, and TearDownTestSuite deletes the context.
    context_ = GlContext::CreateOffscreen(kW, kH).release();
    renderer_ = new Renderer(*context_);
  }
  static void TearDownTestSuite() {
    // The renderer goes first, since it was constructed on a reference to the context.
    delete renderer_;
    delete context_;
    renderer_ = nullptr;
    context_ = nullptr;
  }

  // Another test may have made its own context current.
  void SetUp() override { context_->MakeCurrent(); }

  Renderer& R() { return *renderer_; }

  // A failed read marks the test as failed but does not stop it, so the caller still receives the
  // image and goes on to sample it.
  Image Frame() {
    Image img;
    EXPECT_TRUE(R().ReadLastFrame(img));
    return img;
  }

  // The ground under a sky: a 400 m plane at y = 0.
  void DrawGround(const Color& c = kGround) {
    Material m;
    m.color = c;
    // The shadow caster test draws this ground too and still expects a count of 0 or 1 for its box
    // alone, so the ground must not be submitted as a caster.
    R().DrawMesh("plane", Trs(Vec3(0.0f), Vec3(400.0f, 1.0f, 400.0f)), m, false);
  }

  // Counts pixels inside a rect that differ from a colour by more than a tolerance.
  static int CountDiffering(const Image& img, int x0, int y0, int x1, int y1, const Color& c,
                            float tol = 0.08f) {
    // The right and bottom limits are exclusive, so (0, 0, kW, kH) covers the whole picture.
    // Nothing is clipped here; callers have to pass a rect that lies inside the image.
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += Diff(img.At(x, y), c) > tol;
    }
    return n;
  }

  static GlContext* context_;
  static Renderer* renderer_;
};

GlContext* RendererTest::context_ = nullptr;
Renderer* RendererTest::renderer_ = nullptr;

TEST_F(RendererTest, SkyAboveGroundBelowBoxAndUiOnTop) {
  R().BeginFrame(FlatFrame());
  DrawGround();
  Material red;
  red.color = kRed;
  R().DrawMesh("box", Trs(Vec3(0.0f, 1.5f, 0.0f), Vec3(3.0f)), red);
  UiQuad quad;
  quad.rect = {10.0f, 10.0f, 60.0f, 30.0f};
  quad.color = kBlue;
  R().DrawUiQuad(quad);
  UiText label;
  label.rect = {200.0f, 10.0f, 110.0f, 30.0f};
  label.color = Color(1.0f);
  R().DrawText("Level 下一个", label);
  R().EndFrame();
  const Image img = Frame();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);

  EXPECT_LT(Diff(img.At(kW - 5, 2), kSky), 0.01f) << "sky at the top";
  EXPECT_LT(Diff(img.At(kW / 2, kH - 3), kGround), 0.02f) << "ground at the bottom";
  // The box's top is lit like the ground; its front faces the camera sideways and gets the
  // blend of sky and ground light, so it is red but darker.
  const Color box = img.At(kW / 2, kH / 2);
  EXPECT_GT(box.x, 0.4f);
  EXPECT_LT(box.y, 0.15f);
  EXPECT_LT(box.z, 0.15f);
  EXPECT_LT(Diff(img.At(40, 25), kBlue), 0.01f) << "quad inside its rect";
  // The quad covers x from 10 to 70 and y from 10 to 40, so this sample and the next lie five
  // pixels past its right and bottom edges.
  EXPECT_LT(Diff(img.At(75, 25), kSky), 0.01f) << "sky just right of the quad";
  EXPECT_LT(Diff(img.At(40, 45), kSky), 0.01f) << "sky just below the quad";
  // White differs from the sky by 0.6 in red, so a tolerance of 0.3 counts well covered glyph
  // pixels and leaves out faint edges.
  EXPECT_GT(CountDiffering(img, 200, 10, 310, 40, kSky, 0.3f), 60) << "label glyphs";
}

TEST_F(RendererTest, XIsRightAndYIsUpOnScreen) {
  // The camera looks along +Z, so +X must land on the right half of the picture and +Y on the top.
  FrameParams p = FlatFrame();
  p.camera.position = Vec3(0.0f, 0.0f, -10.0f);
  R().BeginFrame(p);
  Material red;
  red.color = kRed;
  Material blue;
  blue.color = kBlue;
  // At a distance of 10 m the 60° view is about 11.5 m high over 180 rows, or roughly 15.6 pixels
  // per metre. The red sphere therefore centres near x = 207 and the blue one near y = 51.
  R().DrawMesh("sphere", Trs(Vec3(3.0f, 0.0f, 0.0f), Vec3(1.0f)), red);
  R().DrawMesh("sphere", Trs(Vec3(0.0f, 2.5f, 0.0f), Vec3(1.0f)), blue);
  R().EndFrame();
  const Image img = Frame();
  EXPECT_GT(CountDiffering(img, kW / 2, kH / 3, kW, 2 * kH / 3, kSky), 50)
      << "red sphere on the right";
  EXPECT_EQ(CountDiffering(img, 0, 0, kW / 3, kH, kSky), 0) << "nothing on the left";
  EXPECT_GT(CountDiffering(img, kW / 3, 0, 2 * kW / 3, kH / 2, kSky), 50)
      << "blue sphere at the top";
  EXPECT_EQ(CountDiffering(img, kW / 3, kH / 2, kW / 2, kH, kSky), 0) << "nothing below the middle";
}

TEST_F(RendererTest, SurfacesAreCulledFromBehind) {
  // The ground plane faces up: from below it is culled and the sky shows through.
  FrameParams p = FlatFrame();
  p.camera.position = Vec3(0.0f, -2.0f, -10.0f);
  R().BeginFrame(p);
  DrawGround();
  R().EndFrame();
  EXPECT_EQ(CountDiffering(Frame(), 0, 0, kW, kH, kSky), 0);
}

TEST_F(RendererTest, SunLightsFacesTurnedTowardsIt) {
  FrameParams p = FlatFrame();
  // Dim sky light leaves room for the sun to show: at full ambient, a face turned away would
  // already be bright.
  p.ambient = Color(0.2f, 0.2f, 0.2f, 1.0f);
  p.sun.direction = Vec3(-1.0f, 0.0f, 0.0f);  // light travels towards -X: it hits the +X face
  p.sun.color = Color(1.0f);
  p.sun.intensity = 1.0f;
  p.camera.position = Vec3(0.0f, 0.0f, -10.0f);
  // Turned 45° about Y, the box shows two faces side by side: the one on the right is turned
  // towards +X and the sun, the one on the left away from it.
  R().BeginFrame(p);
  Material white;
  R().DrawMesh("box", glm::rotate(Trs(Vec3(0.0f), Vec3(4.0f)), glm::radians(-45.0f), Vec3(0, 1, 0)),
               white);
  R().EndFrame();
  const Image img = Frame();
  // The box turns one edge towards the camera at the centre column, so fifteen pixels to either
  // side land on the two visible faces.
  const Color left = img.At(kW / 2 - 15, kH / 2);
  const Color right = img.At(kW / 2 + 15, kH / 2);
  EXPECT_GT(right.x, left.x + 0.3f) << "left " << left.x << " right " << right.x;
}

TEST_F(RendererTest, SkyHourGivesTheClearColourAndDarkNights) {
  FrameParams p = FlatFrame();
  // Setting an hour takes over from clearColor, so the corner pixel has to match SkyColors for
  // noon and not kSky.
  p.skyHours = 12.0f;
  R().BeginFrame(p);
  R().EndFrame();
  EXPECT_LT(Diff(Frame().At(5, 5), SkyColors(12.0f).sky), 0.01f);
  EXPECT_NEAR(R().Resolved().sun.intensity, 0.0f, 1e-6f) << "the frame asked for no sun";

  p.skyHours = 23.0f;
  // Full sun is requested this time, so that the 0 read from Resolved() below comes from the hour
  // and not from the request.
  p.sun.intensity = 1.0f;
  R().BeginFrame(p);
  R().EndFrame();
  const Color night = Frame().At(5, 5);
  EXPECT_LT(Diff(night, SkyColors(23.0f).sky), 0.01f);
  EXPECT_LT(night.x + night.y + night.z, 0.5f);
  EXPECT_EQ(R().Resolved().sun.intensity, 0.0f) << "no sunlight at night";
}

TEST_F(RendererTest, TextureTimesColourTimesTint) {
  R().BeginFrame(FlatFrame());
  Material m;
  m.mainTexture = R().Textures().Find("checker");
  ASSERT_NE(m.mainTexture, 0u);
  // Colour and tint multiply to (1, 0.5, 0). A grey texel of value g therefore comes out as (g, g
  // / 2, 0), which is what the loop checks on each pixel.
  m.color = Color(1.0f, 1.0f, 0.0f, 1.0f);
  m.tint = Color(1.0f, 0.5f, 1.0f, 1.0f);
  m.textureScale = Vec2(8.0f);
  R().DrawMesh("plane", Trs(Vec3(0.0f, 0.0f, 0.0f), Vec3(20.0f, 1.0f, 20.0f)), m);
  R().EndFrame();
  const Image img = Frame();
  float lo = 1.0f, hi = 0.0f;
  // Row 170 meets the ground about 3.9 m ahead of the camera. The 200 columns span about 5 m
  // there, so the scan stays on the 20 m plane.
  for (int x = 60; x < 260; ++x) {
    const Color c = img.At(x, kH - 10);
    lo = std::min(lo, c.x);
    hi = std::max(hi, c.x);
    EXPECT_LT(c.z, 0.02f) << "colour removes blue";
    EXPECT_NEAR(c.y, c.x * 0.5f, 0.03f) << "tint halves green";
  }
  EXPECT_GT(hi - lo, 0.5f) << "both checker colours show";
}

TEST_F(RendererTest, BlendedMaterialsShowWhatIsBehind) {
  FrameParams p = FlatFrame();
  p.camera.position = Vec3(0.0f, 0.0f, -10.0f);
  R().BeginFrame(p);
  Material red;
  red.color = kRed;
  Material glass;
  // The plane's normal points up, and the turn of −90° about X below takes it to −Z, towards the
  // camera. Turned the other way, the plane would be culled.
  glass.color = Color(0.0f, 0.0f, 1.0f, 0.5f);
  // Submitted before the box behind it: blended draws still come last.
  R().DrawMesh(
      "plane",
      glm::rotate(Trs(Vec3(0.0f, 0.0f, -2.0f), Vec3(4.0f)), glm::radians(-90.0f), Vec3(1, 0, 0)),
      glass);
  R().DrawMesh("box", Trs(Vec3(0.0f), Vec3(3.0f)), red);
  R().EndFrame();
  const Color c = Frame().At(kW / 2, kH / 2);
  // Of the two surfaces only the box brings red, and only the glass brings blue above 0.1, so the
  // two limits look for a share of each.
  EXPECT_GT(c.x, 0.15f);
  EXPECT_GT(c.z, 0.3f);
}

TEST_F(RendererTest, FogPullsFarObjectsTowardsTheFogColour) {
  const Color fogColor(0.8f, 0.8f, 0.8f, 1.0f);
  const auto render = [&](FogParams fog, float distance) {
    FrameParams p = FlatFrame();
    p.camera.position = Vec3(0.0f);
    p.fog = fog;
    p.fog.color = fogColor;
    R().BeginFrame(p);
    Material red;
    red.color = kRed;
    // Big enough to fill the middle of the screen at any distance tried.
    const float size = distance * 0.3f;
    // Half the size is added so that the near face, not the centre, sits at the tried distance:
    // for 100 m the box is 30 m wide and centred at 115 m.
    R().DrawMesh("box", Trs(Vec3(0.0f, 0.0f, distance + size * 0.5f), Vec3(size)), red);
    R().EndFrame();
    return Frame().At(kW / 2, kH / 2);
  };
  struct Case {
    FogMode mode;
    float density, start, end, distance;
    float expectedVisible;  // share of the object's own colour left
  };
  // The exponential share is exp(−density × distance), so 0.01 at 200 m gives exp(−2), about 0.14.
  // The squared mode squares that product first. The linear share is (end − distance) / (end −
  // start): at 100 m it is (150 − 100) / 100 = 0.5, and at 200 m it would be negative and is held
  // at 0.
  const Case cases[] = {
      {FogMode::Off, 0.01f, 0.0f, 0.0f, 200.0f, 1.0f},
      {FogMode::Exponential, 0.01f, 0.0f, 0.0f, 200.0f, std::exp(-2.0f)},
      {FogMode::Exponential, 0.01f, 0.0f, 0.0f, 20.0f, std::exp(-0.2f)},
      {FogMode::ExponentialSquared, 0.01f, 0.0f, 0.0f, 100.0f, std::exp(-1.0f)},
      {FogMode::Linear, 0.0f, 50.0f, 150.0f, 100.0f, 0.5f},
      {FogMode::Linear, 0.0f, 50.0f, 150.0f, 200.0f, 0.0f},
  };
  // Default fog settings give the reference colour. The first case, with fog off at 200 m, has to
  // come back to it, which also shows that distance alone changes nothing.
  const Color own = render({}, 20.0f);
  for (const Case& c : cases) {
    FogParams fog;
    fog.mode = c.mode;
    fog.density = c.density;
    fog.start = c.start;
    fog.end = c.end;
    const Color got = render(fog, c.distance);
    // mix returns its first argument at 0 and its second at 1, so the visible share weights the
    // object's own colour and the fog takes the rest.
    const Color want = glm::mix(fogColor, own, c.expectedVisible);
    // Fog is worked out per vertex, so the centre pixel sits a little off the face's corners.
    EXPECT_LT(Diff(got, want), 0.06f) << "mode " << static_cast<int>(c.mode) << " at " << c.distance
                                      << " m: got " << got.x << "," << got.y << "," << got.z;
  }
}

TEST_F(RendererTest, ShadowsDarkenTheGroundUnderABoxFromQualityTwo) {
  const auto groundUnderAndBeside = [&](int quality) {
    FrameParams p = FlatFrame();
    p.quality = quality;
    p.ambient = Color(0.3f, 0.3f, 0.3f, 1.0f);
    // Nearly straight down: the 0.05 tilt shifts the shadow of a point 3 m up by only 0.15 m along
    // Z, so (6, 0, 0) stays well inside the shadow of the 2 m box.
    p.sun.direction = Vec3(0.0f, -1.0f, 0.05f);
    p.sun.color = Color(1.0f);
    p.sun.intensity = 1.0f;
    p.camera.position = Vec3(0.0f, 12.0f, -12.0f);
    p.camera.rotation = QuatFromEuler(Vec3(45.0f, 0.0f, 0.0f));  // looking down at the origin
    R().BeginFrame(p);
    DrawGround(Color(1.0f));
    Material red;
    red.color = kRed;
    R().DrawMesh("box", Trs(Vec3(6.0f, 3.0f, 0.0f), Vec3(2.0f)), red);
    R().EndFrame();
    const Image img = Frame();
    // The box floats over (6, 0, 0); its shadow falls straight down. Sample the ground at the
    // screen position of that point and of its mirror image at x = -6.
    const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) *
                      glm::inverse(glm::translate(Mat4(1.0f), p.camera.position) *
                                   glm::mat4_cast(p.camera.rotation));
    // The field of view and aspect ratio have to match the frame, or the samples land beside the
    // intended points. Near and far planes affect only depth here. The view matrix above mirrors Z
    // because glm::perspective looks along −Z while this camera looks along +Z.
    const Mat4 proj = glm::perspective(glm::radians(60.0f), float(kW) / kH, 0.3f, 250.0f);
    // After the division by w, x and y run from −1 to 1 with y up, while image rows count from the
    // top, hence the subtraction for y. A point on the view axis lands on (160, 90).
    const auto screen = [&](Vec3 w) {
      const Vec4 c = proj * view * Vec4(w, 1.0f);
      return glm::ivec2(int((c.x / c.w * 0.5f + 0.5f) * kW), int((0.5f - c.y / c.w * 0.5f) * kH));
    };
    const glm::ivec2 a = screen(Vec3(6.0f, 0.0f, 0.0f)), b = screen(Vec3(-6.0f, 0.0f, 0.0f));
    return std::pair(img.At(a.x, a.y).x, img.At(b.x, b.y).x);
  };
  const auto [shadowed, lit] = groundUnderAndBeside(2);
  EXPECT_TRUE(R().Stats().shadows);
  EXPECT_LT(shadowed, lit - 0.3f) << "shadow " << shadowed << " lit " << lit;
  // The same scene without shadows has to show both points equally bright, which rules out viewing
  // angle or sunlight as the cause of the difference above.
  const auto [noShadow, lit0] = groundUnderAndBeside(0);
  EXPECT_FALSE(R().Stats().shadows);
  EXPECT_NEAR(noShadow, lit0, 0.02f);
}

// The shadow map holds only casters whose shadow can fall where the camera looks: one beside the
// view under a high sun is left out, one behind the camera counts while a low sun behind it throws
// its shadow forward into the view, and not once the sun is ahead of the camera.
TEST_F(RendererTest, ShadowCastersAreThoseWhoseShadowCanReachTheView) {
  struct Case {
    const char* what;
    Vec3 box;
    Vec3 sun;
    int casters;
  };
  // The camera stands at (0, 2, −10) and looks along +Z. The box at (25, 1, −5) is 5 m ahead of
  // it, where the view reaches only about 5 m to each side. The boxes at z = −16 are 6 m behind
  // it.
  const Case cases[] = {
      {"ahead, high sun", {0.0f, 1.0f, 10.0f}, {0.0f, -1.0f, 0.05f}, 1},
      {"beside the view, high sun", {25.0f, 1.0f, -5.0f}, {0.0f, -1.0f, 0.05f}, 0},
      {"behind, low sun behind", {0.0f, 1.0f, -16.0f}, {0.0f, -0.4f, 1.0f}, 1},
      {"behind, low sun ahead", {0.0f, 1.0f, -16.0f}, {0.0f, -0.4f, -1.0f}, 0},
  };
  for (const Case& c : cases) {
    FrameParams p = FlatFrame();
    p.quality = 2;
    p.sun.direction = glm::normalize(c.sun);
    p.sun.color = Color(1.0f);
    p.sun.intensity = 1.0f;
    R().BeginFrame(p);
    DrawGround();
    Material m;
    m.color = kRed;
    R().DrawMesh("box", Trs(c.box, Vec3(2.0f)), m);
    R().EndFrame();
    EXPECT_EQ(R().Stats().shadowCasters, c.casters) << c.what;
    // Without any caster the flag has to stay off, even at quality 2 with the sun up.
    EXPECT_EQ(R().Stats().shadows, c.casters > 0) << c.what;
  }
}

// A vehicle close-up under a low sun: the cab's sunlit sides are each one flat colour (no acne
// stripes, even where the sun grazes them), and its shadow on the ground starts right at its base
// (no gap under it).
TEST_F(RendererTest, ShadowedCloseUpHasCleanLitFacesAndAttachedShadows) {
  struct Sun {
    Vec3 direction;
    bool shadowInView;  // falls towards the camera, in front of the cab
  };
  // The cab's left side faces −X, so the first sun meets it with a cosine of about 0.8 and the
  // second with only about 0.3, the grazing case. The front faces −Z and gets direct light from
  // the second sun alone.
  for (const Sun& sun : {Sun{{0.8f, -0.45f, -0.4f}, true}, Sun{{0.3f, -0.35f, 0.9f}, false}}) {
    for (int quality : {2, 3, 4}) {
      const std::string what = "quality " + std::to_string(quality) + (sun.shadowInView ? ", sun behind" : ", sun grazing");
      FrameParams p = FlatFrame();
      p.quality = quality;
      p.ambient = Color(0.35f, 0.35f, 0.35f, 1.0f);
      p.sun.direction = glm::normalize(sun.direction);
      p.sun.color = Color(1.0f);
      p.sun.intensity = 1.0f;
      p.camera.position = Vec3(-5.0f, 1.6f, -6.0f);
      p.camera.rotation = QuatFromEuler(Vec3(8.0f, 40.0f, 0.0f));
      R().BeginFrame(p);
      DrawGround(Color(1.0f));
      Material body;
      body.color = Color(0.8f, 0.8f, 0.8f, 1.0f);
      R().DrawMesh("box", Trs(Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 4.0f)), body);
      R().EndFrame();
      const Image img = Frame();
      ASSERT_TRUE(R().Stats().shadows);

      const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) *
                        glm::inverse(glm::translate(Mat4(1.0f), p.camera.position) * glm::mat4_cast(p.camera.rotation));
      const Mat4 proj = glm::perspective(glm::radians(60.0f), float(kW) / kH, 0.3f, 1000.0f);
      const auto at = [&](Vec3 w) {
        const Vec4 c = proj * view * Vec4(w, 1.0f);
        const glm::ivec2 s(int((c.x / c.w * 0.5f + 0.5f) * kW), int((0.5f - c.y / c.w * 0.5f) * kH));
        // A point that projects outside the picture fails the test here, and the clamp below keeps
        // the read itself inside the image.
        EXPECT_TRUE(s.x >= 0 && s.x < kW && s.y >= 0 && s.y < kH) << "in view";
        return img.At(std::clamp(s.x, 0, kW - 1), std::clamp(s.y, 0, kH - 1)).x;
      };
      // Brightness spread over the inner part of a face, sampled on a grid.
      const auto spread = [&](auto point) {
        double sum = 0, sum2 = 0;
        int n = 0;
        // Stopping short of 0 and 1 keeps the samples off the face's rim, where smoothed edges
        // would mix in other colours and add to the spread.
        for (float a = 0.15f; a <= 0.85f; a += 0.05f) {
          for (float b = 0.15f; b <= 0.85f; b += 0.05f) {
            const double v = at(point(a, b));
            sum += v;
            sum2 += v * v;
            ++n;
          }
        }
        const double mean = sum / n;
        // The variance is the mean of the squares minus the square of the mean. On a flat face
        // rounding can push it just below zero, and the max keeps the square root from returning
        // NaN.
        return std::pair(mean, std::sqrt(std::max(0.0, sum2 / n - mean * mean)));
      };
      // Here a runs along the cab's 4 m length and b up its 2 m height: a = 0.15 and b = 0.5 give
      // the point (−1, 1, −1.4).
      const auto [leftMean, left] = spread([](float a, float b) { return Vec3(-1.0f, 2.0f * b, 4.0f * a - 2.0f); });
      EXPECT_GT(leftMean, 0.45) << what << ": the left side faces the sun";
      EXPECT_LT(left, 0.01) << what << ": stripes on the left side";
      if (sun.shadowInView) {
        // Going back towards the sun from (0.5, 0, −2.15), the line meets the front at about x =
        // 0.2, y = 0.17, low on the cab, so a gap at the base would light this point. From (−1.6,
        // 0, −2.6) the same line moves away from the cab, so that ground is lit.
        EXPECT_LT(at(Vec3(0.5f, 0.0f, -2.15f)), at(Vec3(-1.6f, 0.0f, -2.6f)) - 0.25f)
            << what << ": the ground a hand's width from the base lies in the cab's shadow";
      } else {
        const auto [frontMean, front] = spread([](float a, float b) { return Vec3(2.0f * a - 1.0f, 2.0f * b, -2.0f); });
        EXPECT_GT(frontMean, 0.45) << what << ": the front faces the sun";
        EXPECT_LT(front, 0.01) << what << ": stripes on the front";
      }
    }
  }
}

// A tilted box's silhouette against the sky: without anti-aliasing every pixel is sky or box;
// FXAA (from quality 3, with no multisampling on a software rasteriser) blends the stair steps.
TEST_F(RendererTest, EdgesAreSmoothedFromQualityThree) {
  const auto blended = [&](int quality) {
    FrameParams p = FlatFrame();
    p.quality = quality;
    R().BeginFrame(p);
    Material red;
    red.color = kRed;
    R().DrawMesh("box", glm::rotate(Trs(Vec3(0.0f, 2.0f, 0.0f), Vec3(3.0f)), 0.4f, Vec3(0, 0, 1)), red, false);
    R().EndFrame();
    const Image img = Frame();
    const Color face = img.At(kW / 2, kH / 2);  // the one face the camera sees, evenly lit
    int between = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Color c = img.At(x, y);
        // A pixel counts only when it differs from both the sky and the face, which leaves the
        // blended ones along the outline.
        between += Diff(c, kSky) > 0.1f && Diff(c, face) > 0.1f;
      }
    return between;
  };
  const int sharp = blended(2);
  // Stats() describes the latest frame, so this flag has to be read before the next render
  // replaces it.
  EXPECT_FALSE(R().Stats().fxaa);
  const int smooth = blended(3);
  EXPECT_TRUE(R().Stats().fxaa);
  EXPECT_EQ(R().Stats().msaaSamples, 0);
  EXPECT_LT(sharp, 10);
  EXPECT_GT(smooth, 60) << "blended edge pixels";
}

TEST_F(RendererTest, DrawDistanceFollowsQuality) {
  for (int quality : {0, 4}) {
    FrameParams p = FlatFrame();
    p.quality = quality;
    // Far beyond the box, so that the quality level's draw distance sets the limit and not the
    // camera.
    p.camera.farPlane = 5000.0f;
    R().BeginFrame(p);
    Material red;
    red.color = kRed;
    R().DrawMesh("box", Trs(Vec3(0.0f, 2.0f, 500.0f), Vec3(60.0f)), red);
    R().EndFrame();
    const bool visible = CountDiffering(Frame(), 0, 0, kW, kH, kSky) > 0;
    // The box reaches from 480 m to 540 m ahead of the camera, so a draw distance above 560 holds
    // all of it. A level changed to somewhere between 480 and 560 could show part of the box and
    // break this expectation.
    EXPECT_EQ(visible, QualityFor(quality).drawDistance > 560.0f) << "quality " << quality;
    EXPECT_EQ(R().Stats().meshesDrawn, visible ? 1 : 0);
  }
}

TEST_F(RendererTest, MultisamplingFollowsQualityAndTheRasteriser) {
  const auto frame = [&](int quality) {
    FrameParams p = FlatFrame();
    p.quality = quality;
    R().BeginFrame(p);
    Material red;
    red.color = kRed;
    R().DrawMesh("box", Trs(Vec3(0.0f, 1.5f, 0.0f), Vec3(3.0f)), red);
    R().EndFrame();
    return Frame();
  };
  // The context may support fewer samples than quality 4 asks for, so the lower number is the one
  // to expect.
  const int most = std::min(QualityFor(4).msaaSamples, context_->MaxSamples());
  R().SetSoftwareMsaa(true);
  Image img = frame(4);
  // Switched back before any check, because the renderer is shared and later tests count on the
  // default.
  R().SetSoftwareMsaa(false);
  EXPECT_EQ(R().Stats().msaaSamples, most);
  // The multisampled picture is resolved into the frame that is read back.
  EXPECT_LT(Diff(img.At(5, 5), kSky), 0.01f);
  EXPECT_GT(img.At(kW / 2, kH / 2).x, 0.4f);

  // With the override off again, the same quality gets no multisampling on a software rasteriser
  // and the full number elsewhere.
  frame(4);
  EXPECT_EQ(R().Stats().msaaSamples, context_->SoftwareRenderer() ? 0 : most);
  frame(0);
  EXPECT_EQ(R().Stats().msaaSamples, 0);
}

TEST_F(RendererTest, InstancesOfOneMeshAndTextureShareADrawCall) {
  R().BeginFrame(FlatFrame());
  Material a;
  a.color = kRed;
  Material b;
  b.mainTexture = R().Textures().Find("grass");
  for (int i = 0; i < 20; ++i) {
    R().DrawMesh("box", Trs(Vec3(float(i % 5) - 2.0f, 1.0f, float(i / 5)), Vec3(0.4f)),
                 i % 2 ? a : b);
  }
  R().EndFrame();
  EXPECT_EQ(R().Stats().meshesDrawn, 20);
  // The two materials alternate from box to box, so two calls are possible only if the renderer
  // groups instances regardless of the order in which they were submitted.
  EXPECT_EQ(R().Stats().drawCalls, 2);
}

TEST_F(RendererTest, NoAllocationsPerFrameAfterWarmUp) {
  const auto frame = [&] {
    FrameParams p = FlatFrame();
    p.quality = 4;  // shadows and multisampling too
    p.sun.intensity = 1.0f;
    R().BeginFrame(p);
    DrawGround();
    Material m;
    m.mainTexture = R().Textures().Find("road");
    for (int i = 0; i < 50; ++i) {
      // Every tenth mesh is half transparent, so the frame covers blended draws as well as opaque
      // ones.
      m.color = Color(float(i) / 50.0f, 0.5f, 0.5f, i % 10 == 0 ? 0.5f : 1.0f);
      R().DrawMesh(i % 2 ? "box" : "cylinder",
                   Trs(Vec3(float(i % 10) - 5.0f, 1.0f, float(i / 10) * 3.0f), Vec3(1.0f)), m);
    }
    UiQuad q;
    q.rect = {10.0f, 10.0f, 50.0f, 50.0f};
    q.fill = FillMethod::Radial360;
    q.fillAmount = 0.7f;
    R().DrawUiQuad(q);
    UiText t;
    t.rect = {10.0f, 100.0f, 300.0f, 40.0f};
    t.wrap = true;
    R().DrawText("Speed 88 km/h 你确定要买这个用", t);
    R().EndFrame();
  };
  // The first frames may grow buffers and rasterise glyphs. The counted frames submit exactly the
  // same content, so nothing new should be needed; content that changed from frame to frame would
  // spoil the measurement.
  for (int i = 0; i < 3; ++i) frame();
  testsupport_alloc::Begin();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(testsupport_alloc::End(), 0);
}

// The expected share is kept apart from the amount because a quad without a fill method ignores
// its amount: the "Full" case passes 0.3 and expects the whole rect.
struct FillCase {
  const char* name;
  FillMethod method;
  FillOrigin origin;
  bool clockwise;
  float amount;
  float expectedShare;
};

// RendererTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class UiFillTest : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, CoversItsShareOfTheRect) {
  const FillCase& c = GetParam();
  R().BeginFrame(FlatFrame());
  UiQuad q;
  q.rect = {40.0f, 20.0f, 160.0f, 120.0f};
  q.color = kRed;
  q.fill = c.method;
  q.fillOrigin = c.origin;
  q.clockwise = c.clockwise;
  q.fillAmount = c.amount;
  R().DrawUiQuad(q);
  R().EndFrame();
  const Image img = Frame();
  const int covered = CountDiffering(img, 0, 0, kW, kH, kSky, 0.2f);
  const int inRect = CountDiffering(img, 40, 20, 200, 140, kSky, 0.2f);
  EXPECT_EQ(covered, inRect) << "nothing outside the rect";
  // The rect holds 19,200 pixels, so the tolerance of 0.015 allows 288 of them for slanted or
  // partly covered edges.
  EXPECT_NEAR(float(inRect) / (160.0f * 120.0f), c.expectedShare, 0.015f);
}

// The names become part of the googletest names, so each has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Fills, UiFillTest,
    ::testing::Values(
        FillCase{"Full", FillMethod::None, FillOrigin::Left, true, 0.3f, 1.0f},
        FillCase{"HorizontalHalf", FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, 0.5f},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, FillOrigin::Right, true, 0.25f,
                 0.25f},
        FillCase{"VerticalHalf", FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, 0.5f},
        FillCase{"RadialHalf", FillMethod::Radial360, FillOrigin::Top, true, 0.5f, 0.5f},
        FillCase{"RadialQuarterAnticlockwise", FillMethod::Radial360, FillOrigin::Bottom, false,
                 0.25f, 0.25f},
        FillCase{"RadialMost", FillMethod::Radial360, FillOrigin::Left, true, 0.9f, 0.9f},
        FillCase{"Empty", FillMethod::Horizontal, FillOrigin::Left, true, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, HorizontalFillGrowsFromItsOrigin) {
  for (FillOrigin origin : {FillOrigin::Left, FillOrigin::Right}) {
    R().BeginFrame(FlatFrame());
    UiQuad q;
    q.rect = {0.0f, 0.0f, 100.0f, 40.0f};
    q.color = kRed;
    q.fill = FillMethod::Horizontal;
    q.fillOrigin = origin;
    // Three tenths of 100 pixels is 30: from the left the fill covers x from 0 to 30, from the
    // right x from 70 to 100. The samples at 5 and 95 each fall in just one of these.
    q.fillAmount = 0.3f;
    R().DrawUiQuad(q);
    R().EndFrame();
    const Image img = Frame();
    const bool leftCovered = Diff(img.At(5, 20), kRed) < 0.01f;
    const bool rightCovered = Diff(img.At(95, 20), kRed) < 0.01f;
    EXPECT_EQ(leftCovered, origin == FillOrigin::Left);
    EXPECT_EQ(rightCovered, origin == FillOrigin::Right);
  }
}

TEST_F(RendererTest, RadialFillStartsAtTopAndGoesClockwise) {
  R().BeginFrame(FlatFrame());
  UiQuad q;
  q.rect = {100.0f, 40.0f, 100.0f, 100.0f};
  q.color = kRed;
  q.fill = FillMethod::Radial360;
  q.fillOrigin = FillOrigin::Top;
  // A quarter turn from the top covers the part right of and above the centre at (150, 90). The
  // clockwise flag is left at its default, so this test also pins that default down.
  q.fillAmount = 0.25f;
  R().DrawUiQuad(q);
  R().EndFrame();
  const Image img = Frame();
  EXPECT_LT(Diff(img.At(180, 60), kRed), 0.01f) << "top-right quarter filled";
  EXPECT_LT(Diff(img.At(120, 60), kSky), 0.01f) << "top-left quarter empty";
  EXPECT_LT(Diff(img.At(180, 120), kSky), 0.01f) << "bottom-right quarter empty";
}

TEST_F(RendererTest, QuadAlphaBlendsAndRotationTurnsAntiClockwise) {
  R().BeginFrame(FlatFrame());
  UiQuad q;
  q.rect = {10.0f, 10.0f, 40.0f, 40.0f};
  q.color = Color(1.0f, 0.0f, 0.0f, 1.0f);
  q.alpha = 0.5f;
  R().DrawUiQuad(q);
  UiQuad bar;
  bar.rect = {100.0f, 80.0f, 100.0f, 10.0f};  // a flat bar turned upright about its centre
  bar.color = kBlue;
  // The bar lies over x 100 to 200 and y 80 to 90, with its centre at (150, 85). Upright it covers
  // x 145 to 155 and y 35 to 135, which takes in (150, 45) and leaves (110, 85) bare.
  bar.rotationDegrees = 90.0f;
  R().DrawUiQuad(bar);
  R().EndFrame();
  const Image img = Frame();
  // Half of each colour: the sky (0.4, 0.6, 0.9) and pure red give (0.7, 0.3, 0.45).
  EXPECT_LT(Diff(img.At(30, 30), glm::mix(kSky, Color(1, 0, 0, 1), 0.5f)), 0.01f);
  EXPECT_LT(Diff(img.At(150, 45), kBlue), 0.01f) << "upright now";
  EXPECT_LT(Diff(img.At(110, 85), kSky), 0.01f) << "no longer lying flat";
}

TEST_F(RendererTest, ClipRectCutsUiDraws) {
  R().BeginFrame(FlatFrame());
  UiQuad q;
  q.rect = {0.0f, 0.0f, 200.0f, 100.0f};
  q.color = kRed;
  q.clip = Rect{50.0f, 20.0f, 50.0f, 30.0f};
  R().DrawUiQuad(q);
  R().EndFrame();
  const Image img = Frame();
  // The clip lies wholly inside the quad and on whole pixels, so the count can be exact: 1,500.
  EXPECT_EQ(CountDiffering(img, 0, 0, kW, kH, kSky, 0.2f), 50 * 30);
  EXPECT_LT(Diff(img.At(60, 30), kRed), 0.01f);
}

TEST_F(RendererTest, FindsAFontThatCoversChinese) {
  EXPECT_TRUE(R().Fonts().Ok());
  EXPECT_TRUE(R().Fonts().CoversChinese()) << R().Fonts().FontFile();
}

TEST_F(RendererTest, GlyphsAreRasterisedOncePerSizeAndCharacter) {
  const auto draw = [&](const char* text, float size) {
    R().BeginFrame(FlatFrame());
    UiText t;
    t.rect = {0.0f, 0.0f, 300.0f, 100.0f};
    t.fontSize = size;
    R().DrawText(text, t);
    R().EndFrame();
    return R().Fonts().GlyphCount();
  };
  // Earlier tests may have filled the shared atlas already, so growth is measured from here. The
  // sums below hold only while no other test in this suite draws these characters at sizes 21 or
  // 23.
  const size_t before = R().Fonts().GlyphCount();
  const size_t first = draw("确定确定用", 21.0f);
  EXPECT_EQ(first, before + 3) << "three distinct characters";
  EXPECT_EQ(draw("用确定", 21.0f), first) << "already in the atlas";
  EXPECT_EQ(draw("用确定", 23.0f), first + 3) << "another size is another glyph";
}

struct TextCase {
  const char* name;
  const char* text;
};

class TextGlyphTest : public RendererTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextGlyphTest, DrawsGlyphPixelsInsideItsRect) {
  R().BeginFrame(FlatFrame());
  UiText t;
  t.rect = {20.0f, 40.0f, 280.0f, 60.0f};
  t.fontSize = 32.0f;
  t.color = Color(1.0f);
  t.align = HAlign::Center;
  t.valign = VAlign::Middle;
  R().DrawText(GetParam().text, t);
  R().EndFrame();
  const Image img = Frame();
  const int inside = CountDiffering(img, 20, 40, 300, 100, kSky, 0.15f);
  EXPECT_GT(inside, 100) << "glyph pixels";
  EXPECT_EQ(CountDiffering(img, 0, 0, kW, kH, kSky, 0.15f), inside) << "nothing outside the rect";
  // Some pixels are fully covered by a glyph (white), not just antialiased edges.
  EXPECT_GT(CountDiffering(img, 20, 40, 300, 100, Color(1.0f), 0.1f), 0);
  // The rect holds 16,800 pixels. A count below that means at least one is white, and the check
  // before it means that not all are.
  EXPECT_LT(CountDiffering(img, 20, 40, 300, 100, Color(1.0f), 0.1f), 280 * 60);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextGlyphTest,
                         ::testing::Values(TextCase{"Latin", "Next Level 42"},
                                           TextCase{"Chinese", "下一个"},
                                           TextCase{"ChineseLong", "你确定要买这个用"},
                                           TextCase{"QualityNames", "低 中 高"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, DifferentChineseCharactersDrawDifferently) {
  // A font without these characters draws the same "missing" box for each.
  const auto render = [&](const char* text) {
    R().BeginFrame(FlatFrame());
    UiText t;
    t.rect = {0.0f, 0.0f, 100.0f, 100.0f};
    t.fontSize = 48.0f;
    R().DrawText(text, t);
    R().EndFrame();
    return Frame();
  };
  const Image low = render("低");
  const Image high = render("高");
  int differing = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) differing += Diff(low.At(x, y), high.At(x, y)) > 0.3f;
  }
  EXPECT_GT(differing, 100);
}

struct AlignCase {
  const char* name;
  HAlign h;
  VAlign v;
};

class TextAlignTest : public RendererTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheTextInItsRect) {
  const AlignCase& c = GetParam();
  R().BeginFrame(FlatFrame());
  UiText t;
  t.rect = {10.0f, 10.0f, 300.0f, 160.0f};
  t.fontSize = 24.0f;
  t.align = c.h;
  t.valign = c.v;
  R().DrawText("MMMM", t);
  R().EndFrame();
  const Image img = Frame();
  float sx = 0, sy = 0;
  // The minima start at the far edge and the maxima at 0, so the first ink pixel sets all four.
  // They mean nothing without ink, hence the assertion on n before they are used.
  int n = 0, minX = kW, maxX = 0, minY = kH, maxY = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (Diff(img.At(x, y), kSky) > 0.3f) {
        sx += float(x);
        sy += float(y);
        ++n;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  ASSERT_GT(n, 0);
  const Vec2 size = R().MeasureText("MMMM", 24.0f);
  EXPECT_NEAR(float(maxX - minX), size.x, 6.0f) << "measured width matches the ink";
  // Ink sits within a line height, so compare its centre with a tolerance of a few pixels.
  const float cx = (float(minX + maxX) * 0.5f - 10.0f) / 300.0f;
  const float cy = (float(minY + maxY) * 0.5f - 10.0f) / 160.0f;
  const float halfW = size.x * 0.5f / 300.0f, halfH = size.y * 0.5f / 160.0f;
  // Aligned text has its centre half a text width from the edge it touches. For a width of 90
  // pixels halfW is 0.15, so left alignment expects 0.15, centred 0.5 and right 0.85.
  const float wantX = c.h == HAlign::Left ? halfW : c.h == HAlign::Right ? 1.0f - halfW : 0.5f;
  const float wantY = c.v == VAlign::Top ? halfH : c.v == VAlign::Bottom ? 1.0f - halfH : 0.5f;
  EXPECT_NEAR(cx, wantX, 0.03f);
  EXPECT_NEAR(cy, wantY, 0.06f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         ::testing::Values(AlignCase{"TopLeft", HAlign::Left, VAlign::Top},
                                           AlignCase{"MiddleCenter", HAlign::Center,
                                                     VAlign::Middle},
                                           AlignCase{"BottomRight", HAlign::Right, VAlign::Bottom}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, WrapBreaksLinesAtTheRectWidth) {
  const Vec2 one = R().MeasureText("alpha beta gamma", 20.0f);
  // The limit is 60 % of the width on one line, so the text cannot fit without a break.
  const Vec2 wrapped = R().MeasureText("alpha beta gamma", 20.0f, one.x * 0.6f);
  EXPECT_LE(wrapped.x, one.x * 0.6f);
  EXPECT_GT(wrapped.y, one.y * 1.5f);
  // These eight characters contain no spaces. At about 20 pixels each, three fit into 70, which
  // makes three lines, so at least 2.5 line heights are expected.
  const Vec2 chinese = R().MeasureText("你确定要买这个用", 20.0f, 70.0f);
  EXPECT_LE(chinese.x, 70.0f);
  EXPECT_GE(chinese.y, one.y * 2.5f) << "breaks between Chinese characters";
  const Vec2 twoLines = R().MeasureText("a\nb", 20.0f);
  EXPECT_NEAR(twoLines.y, 2.0f * one.y, 1.0f);
}

TEST_F(RendererTest, CapturePngAtOneAndTwoTimesTheSize) {
  testsupport::TempDir dir;
  R().BeginFrame(FlatFrame());
  DrawGround();
  UiQuad q;
  q.rect = {10.0f, 10.0f, 60.0f, 30.0f};
  q.color = kBlue;
  R().DrawUiQuad(q);
  UiText t;
  t.rect = {100.0f, 10.0f, 200.0f, 40.0f};
  R().DrawText("下一个", t);
  R().EndFrame();

  for (int n : {1, 2}) {
    const auto path = dir.path() / ("Image " + std::to_string(n) + ".png");
    ASSERT_TRUE(R().CaptureToPng(path, n));
    SDL_Surface* s = IMG_Load(path.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, kW * n);
    EXPECT_EQ(s->h, kH * n);
    // The loaded surface may have another pixel layout. After this conversion the four bytes of a
    // pixel are red, green, blue and alpha in that order, as px reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto px = [&](int x, int y) {
      // Rows are stepped by pitch and not by width × 4, since SDL may pad them.
      const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
      return Color(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    // Rows come out top first and the UI scales with the picture.
    EXPECT_LT(Diff(px(40 * n, 25 * n), kBlue), 0.02f);
    EXPECT_LT(Diff(px(5 * n, 2 * n), kSky), 0.02f);
    EXPECT_LT(Diff(px(160 * n, (kH - 3) * n), kGround), 0.03f);
    EXPECT_EQ(px(5, 5).w, 1.0f);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
  }
  // The frame itself is untouched by the larger capture.
  EXPECT_EQ(Frame().width, kW);
}

TEST_F(RendererTest, CaptureWhileRecordingGivesTheLastDrawnFrame) {
  // A capture asked for by game code runs before that frame is drawn.
  FrameParams p = FlatFrame();
  R().BeginFrame(p);
  UiQuad q;
  q.rect = {0.0f, 0.0f, 40.0f, 40.0f};
  q.color = kBlue;
  R().DrawUiQuad(q);
  R().EndFrame();

  p.clearColor = kRed;
  R().BeginFrame(p);
  q.rect = {200.0f, 100.0f, 40.0f, 40.0f};
  R().DrawUiQuad(q);
  testsupport::TempDir dir;
  const auto path = dir.path() / "shot.png";
  // Called between BeginFrame and EndFrame on purpose: the recorded quad must stay out of the
  // picture, and the recording must survive the capture so that EndFrame can still draw it.
  ASSERT_TRUE(R().CaptureToPng(path, 2));
  R().EndFrame();

  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  const auto px = [&](int x, int y) {
    const uint8_t* c = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return Color(c[0], c[1], c[2], c[3]) / 255.0f;
  };
  // At twice the size, (40, 40) is frame pixel (20, 20), inside the first quad. The next sample,
  // (440, 240), is frame pixel (220, 120), inside the second quad's place, which must still show
  // sky.
  EXPECT_LT(Diff(px(40, 40), kBlue), 0.02f) << "the drawn frame's quad";
  EXPECT_LT(Diff(px(440, 240), kSky), 0.02f) << "not the recorded frame's quad";
  SDL_FreeSurface(s);
  SDL_FreeSurface(loaded);
  EXPECT_LT(Diff(Frame().At(5, 100), kRed), 0.01f) << "the new frame once drawn";
}

TEST_F(RendererTest, CaptureToAMissingFolderFailsWithALogLine) {
  R().BeginFrame(FlatFrame());
  R().EndFrame();
  // Marks the log position before the call, so that errors from earlier tests cannot satisfy the
  // check.
  const int64_t since = Log::Next();
  EXPECT_FALSE(R().CaptureToPng("/nonexistent-folder/x/shot.png", 1));
  bool logged = false;
  for (const LogLine& l : Log::Since(since)) logged |= l.level == LogLevel::Error;
  EXPECT_TRUE(logged);
}

TEST_F(RendererTest, LargeHeightFieldsAreDrawnOnlyWhereTheyAreSeen) {
  // A row of samples has one more entry than it has cells, hence the + 1 that makes the tiles come
  // out whole.
  const int n = 8 * MeshData::kHeightFieldTile + 1;  // 8 × 8 tiles of 64 m
  const std::vector<float> flat(n * n, 0.0f);
  const MeshId terrain = R().Meshes().Upload(
      "test-big-terrain",
      MeshData::HeightField({flat, n, n, Vec3(512.0f, 1.0f, 512.0f), Vec2(1.0f)}));
  FrameParams p = FlatFrame();
  p.quality = 4;                                     // far plane past the whole field
  p.camera.position = Vec3(-250.0f, 2.0f, -250.0f);  // a corner, looking along +Z
  R().BeginFrame(p);
  Material m;
  m.color = kGround;
  // The height field starts at its own origin and extends 512 m along X and Z, so this offset
  // centres it and leaves the camera 6 m inside two of its edges.
  R().DrawMesh(terrain, Trs(Vec3(-256.0f, 0.0f, -256.0f), Vec3(1.0f)), m, false);
  R().EndFrame();
  // From a corner, looking along one edge, the view takes in about half of the field.
  EXPECT_EQ(R().Stats().meshesSubmitted, 64);
  EXPECT_GT(R().Stats().meshesDrawn, 8);
  EXPECT_LT(R().Stats().meshesDrawn, 48) << "tiles beside the camera are skipped";
  const Image img = Frame();
  for (int x = 0; x < kW; x += 20) {
    EXPECT_LT(Diff(img.At(x, kH - 2), kGround), 0.02f) << "ground all along the bottom at " << x;
  }
}

TEST_F(RendererTest, MeshesReplacedUnderTheirKeyKeepTheirId) {
  const std::vector<float> flat(16, 0.0f);
  MeshCache& meshes = R().Meshes();
  const MeshId id =
      meshes.Upload("test-terrain", MeshData::HeightField({flat, 4, 4, Vec3(10.0f), Vec2(1.0f)}));
  const std::vector<float> bumpy = {0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0};
  // Uploading under an existing key replaces the mesh but returns the same id, so ids kept by
  // callers still refer to that key's mesh.
  EXPECT_EQ(
      meshes.Upload("test-terrain", MeshData::HeightField({bumpy, 4, 4, Vec3(10.0f), Vec2(1.0f)})),
      id);
  EXPECT_EQ(meshes.Find("test-terrain"), id);
  EXPECT_EQ(meshes.Find("no-such-mesh"), 0u);
  int made = 0;
  const auto make = [&] {
    ++made;
    return MeshData::Sphere(8, 4);
  };
  const MeshId a = meshes.GetOrCreate("test-ball", make);
  EXPECT_EQ(meshes.GetOrCreate("test-ball", make), a);
  EXPECT_EQ(made, 1) << "generated once, then cached";
  for (const char* key : {"box", "cylinder", "sphere", "plane", "capsule"})
    EXPECT_NE(meshes.Find(key), 0u) << key;
}

TEST(GlContextTest, RendersIntoAnExistingWindowAndFollowsItsSize) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // SDL applies GL attributes when a window is created, so this call has to come before
  // SDL_CreateWindow.
  GlContext::PrepareWindowAttributes();
  SDL_Window* window =
      SDL_CreateWindow("test", 0, 0, 200, 100, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    std::unique_ptr<GlContext> context = GlContext::CreateForWindow(window, false);
    EXPECT_EQ(context->Window(), window);
    EXPECT_FALSE(context->Offscreen());
    EXPECT_FALSE(context->Vsync());
    EXPECT_EQ(context->DrawableSize(), glm::ivec2(200, 100));
    context->Resize(300, 150);
    EXPECT_EQ(context->DrawableSize(), glm::ivec2(300, 150));

    // Declared after the context and so destroyed before it, at the end of the inner block.
    Renderer renderer(*context);
    FrameParams p;
    p.width = 300;
    p.height = 150;
    p.clearColor = kRed;
    renderer.BeginFrame(p);
    renderer.EndFrame(true);
    Image img;
    ASSERT_TRUE(renderer.ReadLastFrame(img));
    EXPECT_EQ(img.width, 300);
    EXPECT_LT(Diff(img.At(150, 75), kRed), 0.01f);
  }
  // The window outlives the context that was made for it, which is why the context lives in a
  // block of its own.
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(GlContextTest, CreateForWindowNeedsAWindow) {
  EXPECT_THROW(GlContext::CreateForWindow(nullptr, false), std::runtime_error);
}

}  // namespace
}  // namespace eng::gl
