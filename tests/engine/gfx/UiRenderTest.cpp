// Canvases drawn through the backend: fills, sort order, canvas-group alpha, text alignment,
// sprites by name.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/gfx/ContentTextures.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/gfx/GfxFixture.h"

namespace gfxtest {
namespace {

const Color kRed(0.9f, 0.1f, 0.1f, 1.0f);
const Color kBlue(0.1f, 0.2f, 0.9f, 1.0f);
// Black is what the frame holds where nothing is drawn when the scene has no camera, so the tests
// without one use it as their empty colour.
const Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// The meaning of `origin` depends on the method: 1 is the right edge for Horizontal but the top
// for Vertical and the left for Radial180. `amount` is both what the image is given and the share
// of the area expected to be filled.
struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  Vec2 covered;  // points in the rect, 0..1 from its top-left corner
  Vec2 empty;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public GfxTest, public ::testing::WithParamInterface<FillCase> {};

// Two sample points tell where the fill lies, and the area tells how much there is. Either alone
// would let a wrong origin or a wrong amount pass.
TEST_P(FillTest, TheFillStartsWhereTheImageSays) {
  const FillCase& c = GetParam();
  GameObject& canvas = AddCanvas();
  Image& ring = AddGraphic<Image>(canvas, "Ring", Vec2(200.0f), Vec2(400.0f));
  ring.color = kRed;
  ring.fillMethod = c.method;
  ring.fillOrigin = c.origin;
  ring.fillClockwise = c.clockwise;
  ring.SetFillAmount(c.amount);
  const gl::Image img = Frame();
  const UiRect r = ScreenRect(ring);
  // Fractions of the rect become pixels: the ring covers 100 to 300 both ways, so 0.75 lands on
  // pixel 250.
  const auto at = [&](Vec2 f) { return At(img, Vec2(r.x, r.y) + f * Vec2(r.width, r.height)); };
  EXPECT_LT(Diff(at(c.covered), kRed), 0.01f);
  EXPECT_LT(Diff(at(c.empty), kBlack), 0.01f);
  const int area = int(r.width) * int(r.height);
  // For radial fills the amount is a share of the angle, which equals the share of the area only
  // at symmetric amounts like those used here. A Radial90 fill of 0.25 would cover about 0.5 *
  // tan(22.5°) = 0.21 and miss the tolerance.
  EXPECT_NEAR(float(area - CountDiffering(img, r, kRed, 0.02f)) / float(area), c.amount, 0.03f);
}

// A quarter turn clockwise from the top sweeps from twelve to three o'clock, so the upper right
// point (0.75, 0.25) is covered. Half of a clockwise half turn about the bottom middle covers the
// left half. Origin 7 is out of range and must fill from the left, like origin 0.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"HorizontalFromTheRight", FillMethod::Horizontal, 1, true, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        FillCase{"VerticalFromTheBottom", FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        FillCase{"VerticalFromTheTop", FillMethod::Vertical, 1, true, 0.3f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        FillCase{"TurnFromTheTop", FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        FillCase{"TurnFromTheBottomAnticlockwise", FillMethod::Radial360, 0, false, 0.25f, {0.75f, 0.75f},
                 {0.25f, 0.75f}},
        FillCase{"HalfTurnFromTheBottom", FillMethod::Radial180, 0, true, 0.5f, {0.25f, 0.2f}, {0.75f, 0.5f}},
        FillCase{"HalfTurnFromTheLeftAnticlockwise", FillMethod::Radial180, 1, false, 0.5f, {0.5f, 0.75f},
                 {0.5f, 0.25f}},
        FillCase{"QuarterTurnFromBottomLeft", FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.2f}, {0.8f, 0.8f}},
        FillCase{"QuarterTurnFromTopRight", FillMethod::Radial90, 2, true, 0.5f, {0.8f, 0.8f}, {0.2f, 0.2f}},
        FillCase{"UnknownOriginCountsAsTheFirst", FillMethod::Horizontal, 7, true, 0.5f, {0.25f, 0.5f},
                 {0.75f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GfxTest, CanvasesDrawInSortOrderAndGroupsFadeWhatIsUnderThem) {
  GameObject& front = AddCanvas("Front", 1);  // made first: its order, not its place, puts it on top
  GameObject& back = AddCanvas("Back", 0);
  AddGraphic<Image>(back, "Backdrop", Vec2(0.0f), Vec2(1280.0f, 720.0f)).color = kBlue;
  // In pixels the panel spans 200 to 400 across and 100 to 250 down, so the screen centre is
  // inside it and (20, 20) sees only the backdrop, which fills the screen.
  Image& panel = AddGraphic<Image>(front, "Panel", Vec2(400.0f, 200.0f), Vec2(400.0f, 300.0f));
  panel.color = kRed;
  const Vec2 inside(kW / 2.0f, kH / 2.0f), outside(20.0f, 20.0f);

  gl::Image img = Frame();
  EXPECT_LT(Diff(At(img, inside), kRed), 0.01f);
  EXPECT_LT(Diff(At(img, outside), kBlue), 0.01f);

  // The group sits on the canvas object and fades the panel below it. Half of kRed over kBlue
  // gives (0.5, 0.15, 0.5).
  front.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  img = Frame();
  EXPECT_LT(Diff(At(img, inside), glm::mix(kBlue, kRed, 0.5f)), 0.02f) << "half see-through";

  front.SetActive(false);
  img = Frame();
  EXPECT_LT(Diff(At(img, inside), kBlue), 0.01f);
  EXPECT_EQ(backend().Stats().uiItems, 1);
}

// The label is 540 pixels wide, so each third is 180 and the short word fits well inside one.
TEST_F(GfxTest, TextSitsWhereItsAlignmentSays) {
  GameObject& canvas = AddCanvas();
  Text& label = AddGraphic<Text>(canvas, "Label", Vec2(60.0f, 300.0f), Vec2(1080.0f, 120.0f));
  label.text = "Go";
  label.fontSize = 48;
  label.color = Color(1.0f);
  const struct {
    TextAnchor anchor;
    int column;  // the third of the rect that holds the ink
  } cases[] = {{TextAnchor::MiddleLeft, 0}, {TextAnchor::MiddleCenter, 1}, {TextAnchor::MiddleRight, 2}};
  // The same label is reused with only its alignment changed, so its layout has to follow the
  // field from one frame to the next.
  for (const auto& c : cases) {
    label.alignment = c.anchor;
    const gl::Image img = Frame();
    const UiRect r = ScreenRect(label);
    for (int third = 0; third < 3; ++third) {
      const UiRect part{r.x + r.width * float(third) / 3.0f, r.y, r.width / 3.0f, r.height};
      const int ink = CountDiffering(img, part, kBlack, 0.3f);
      if (third == c.column) {
        EXPECT_GT(ink, 30) << "anchor " << int(c.anchor) << ", third " << third;
      } else {
        // The other thirds must hold no ink at all, which rules out text that is merely shifted
        // towards the right place.
        EXPECT_EQ(ink, 0) << "anchor " << int(c.anchor) << ", third " << third;
      }
    }
  }
}

TEST_F(GfxTest, ImageSpritesAreTexturesByNameAndUnknownOnesDrawPlain) {
  GameObject& canvas = AddCanvas();
  Image& checked = AddGraphic<Image>(canvas, "Checked", Vec2(40.0f), Vec2(400.0f));
  checked.sprite = "checker";
  Image& unknown = AddGraphic<Image>(canvas, "Unknown", Vec2(600.0f, 40.0f), Vec2(400.0f));
  unknown.sprite = "no-such-sprite";
  unknown.color = kRed;
  // The log position is taken before the first frame because the texture is looked up while
  // drawing.
  const int64_t logStart = Log::Next();
  const gl::Image img = Frame();
  const UiRect c = ScreenRect(checked);
  // One pixel in from the corner gives the colour of one part of the pattern. At least a fifth of
  // the 200 by 200 pixels must differ from it.
  const Color first = At(img, Vec2(c.x + 1, c.y + 1));
  EXPECT_GT(CountDiffering(img, c, first, 0.2f), int(c.width * c.height) / 5) << "a pattern, not a plain colour";
  const UiRect u = ScreenRect(unknown);
  EXPECT_EQ(CountDiffering(img, u, kRed, 0.01f), 0);
  EXPECT_EQ(CountLines("texture \"no-such-sprite\" not found", logStart), 1);
  // A failed lookup has to be remembered, or the log would gain a line with each frame.
  Frame();
  EXPECT_EQ(CountLines("no-such-sprite", logStart), 1) << "looked up once";
}

// A content folder of its own, with an image under textures/.
class ContentTextureTest : public GfxTest {
 protected:
  // SetUp calls this before it constructs the engine, so the image is already on disk and the
  // folder set when the engine starts. The single fill colour makes samples independent of texture
  // filtering.
  void Configure(EngineConfig& config) override {
    std::filesystem::create_directories(content_.path() / "textures" / "ui");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 200, 40, 255));
    IMG_SavePNG(s, (content_.path() / "textures" / "ui" / "badge.png").string().c_str());
    SDL_FreeSurface(s);
    config.contentDir = content_.path();
  }
  // The folder is a member of the fixture and so outlives the engine, which TearDown destroys
  // first.
  testsupport::TempDir content_;
};

TEST_F(ContentTextureTest, ASpriteNameFindsItsImageUnderTheContentTextures) {
  const int64_t logStart = Log::Next();
  FlatLight();
  GameObject& canvas = AddCanvas();
  Image& badge = AddGraphic<Image>(canvas, "Badge", Vec2(40.0f), Vec2(200.0f));
  badge.sprite = "ui/badge";
  Image& escape = AddGraphic<Image>(canvas, "Escape", Vec2(400.0f, 40.0f), Vec2(200.0f));
  // This path leads back to the very file that "ui/badge" finds, so a missing file cannot explain
  // the result: the name itself is refused and the image is drawn in its plain colour.
  escape.sprite = "../textures/ui/badge";
  escape.color = kRed;
  auto paint = MakeMaterial("Paint", Color(1.0f));
  // The material gives the extension and the badge leaves it out; both must reach the same file.
  paint->mainTexture = "ui/badge.png";
  AddMesh("Box", MeshKind::Box, Vec3(0.0f, -1.0f, 6.0f), Vec3(1.5f), paint);
  AddCamera(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));

  const gl::Image img = Frame();
  const Color green(20 / 255.0f, 200 / 255.0f, 40 / 255.0f, 1.0f);
  const UiRect b = ScreenRect(badge);
  EXPECT_LT(Diff(At(img, Vec2(b.x + b.width / 2, b.y + b.height / 2)), green), 0.01f);
  const Color box = At(img, ScreenOf(Vec3(0.0f, -1.0f, 5.2f)));
  // Light scales the box's colour, so only the dominance of green is checked, while the unlit
  // badge is compared with the exact file colour.
  EXPECT_TRUE(box.y > box.x + 0.2f && box.y > box.z + 0.2f) << "the material's texture from the file";
  const UiRect e = ScreenRect(escape);
  EXPECT_LT(Diff(At(img, Vec2(e.x + e.width / 2, e.y + e.height / 2)), kRed), 0.01f) << "a name that leaves the folder";
  EXPECT_EQ(CountLines("\"../textures/ui/badge\" is not a texture name", logStart), 1);
}

// The check looks at the name alone, so it needs no engine or files. Spaces and non-ASCII letters
// pass. Absolute paths, dot segments, doubled or trailing slashes, backslashes, colons and control
// characters are refused.
TEST(ContentTexturesNames, OnlyNamesThatStayInsideTheFolder) {
  for (const char* ok : {"badge", "ui/badge", "ui/badge.png", "a b", "高"})
    EXPECT_TRUE(ContentTextures::IsSafeName(ok)) << ok;
  for (const char* bad : {"", "/etc/passwd", "../x", "ui/../../x", "ui//x", "./x", "ui/", "a\\b", "C:x", "a\nb"})
    EXPECT_FALSE(ContentTextures::IsSafeName(bad)) << bad;
}

}  // namespace
}  // namespace gfxtest
