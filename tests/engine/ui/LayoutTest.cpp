// Rect layout under a canvas scaled to the screen.
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

// The inputs are in canvas units with y pointing up, while the expected rectangle is in pixels
// measured down from the top-left of the screen.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, size, at;
  eng::UiRect expected;  // screen pixels on a 1920 × 1080 screen (canvas scale 1.5)
};

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Set after the base set-up, so this is the size the tests start with. Against the 1280 x 720
    // canvas it gives 1920 / 1280 = 1080 / 720 = 1.5.
    eng::Screen::SetResolution(1920, 1080, false);
  }
  // The size is added to the span between the anchors, and the position is the offset of the pivot
  // from them. For "left half" the span is 640 units, so the width is 640 - 20 = 620, or 930
  // pixels, starting 10 units, or 15 pixels, from the left.
  static void Place(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 at) {
    auto& rt = Rect(o);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
  }
};

// Compares to a thousandth of a pixel, since scaling in floats need not give exact values; the
// label tells which case failed.
void ExpectRect(const eng::UiRect& got, const eng::UiRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

TEST_F(LayoutTest, AnchorsPivotAndSizeUnderAScaledCanvas) {
  // The first row, traced: the centre is at (640 + 100, 360 + 50) = (740, 410) units, so the left
  // edge is 640 and the top edge 460. The top is then 720 - 460 = 260 units down the screen, and
  // times 1.5 that gives (960, 390).
  const LayoutCase cases[] = {
      {"centred, offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, 50}, {960, 390, 300, 150}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 40}, {-20, -20}, {1740, 30, 150, 60}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {0, 960, 1920, 120}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {-20, 0}, {10, 0}, {15, 0, 930, 1080}},
      {"pivot at a corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0, 0}, {960, 390, 150, 150}},
  };
  GameObject& canvas = MakeCanvas();
  EXPECT_FLOAT_EQ(canvas.GetComponent<eng::Canvas>()->scaleFactor(), 1.5f);
  for (const LayoutCase& c : cases) {
    // Made with no size or position, because Place sets both.
    GameObject& o = MakeImage(c.name, canvas, {}, {});
    Place(o, c.anchorMin, c.anchorMax, c.pivot, c.size, c.at);
    ExpectRect(Rect(o).GetScreenRect(), c.expected, c.name);
  }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentsRect) {
  GameObject& canvas = MakeCanvas();
  // In canvas units the panel's lower-left corner is (640, 360), so the child starts at (650,
  // 370): 975 pixels across, with its top at (720 - 420) x 1.5 = 450.
  GameObject& panel = MakeImage("Panel", canvas, {100, 50}, {200, 100});
  GameObject& child = MakeImage("Child", panel, {}, {});
  Place(child, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 10});
  ExpectRect(Rect(child).GetScreenRect(), {975, 450, 75, 75}, "lower-left of the panel");
  ExpectRect(Rect(child).rect(), {0, 0, 50, 50}, "own space: the pivot at the origin");

  // The pivot stays put while the width doubles, so the left edge moves 100 units, or 150 pixels,
  // and takes the child from 975 to 825.
  Rect(panel).SetSizeDelta({400, 100});  // the panel grows to the left and right
  ExpectRect(Rect(child).GetScreenRect(), {825, 450, 75, 75}, "after the parent changed");

  GameObject& stretched = MakeImage("Fill", panel, {}, {});
  // An inset of 10 on every side leaves 380 x 80 of the 400 x 100 panel, or 570 x 120 pixels.
  Rect(stretched).Stretch(10);
  ExpectRect(Rect(stretched).GetScreenRect(), {825, 405, 570, 120}, "stretched with an inset");

  // With false the child keeps its local anchors and offset rather than its place on the screen,
  // so it now sits 10 units from the canvas's lower-left corner.
  child.transform().SetParent(&canvas.transform(), false);
  ExpectRect(Rect(child).GetScreenRect(), {15, 990, 75, 75}, "moved to the canvas");
}

TEST_F(LayoutTest, TheCanvasFollowsTheScreen) {
  GameObject& canvas = MakeCanvas();
  GameObject& right = MakeImage("Right", canvas, {}, {});
  Place(right, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 100}, {0, 0});
  ExpectRect(Rect(right).GetScreenRect(), {1770, 465, 150, 150}, "1920 x 1080");

  // The scale stays 1080 / 720 = 1.5 and the canvas becomes wider in units, so the box keeps its
  // 150 pixels and follows the right edge: 2560 - 150 = 2410.
  eng::Screen::SetResolution(2560, 1080, false);  // wider: height still decides the scale
  ExpectRect(Rect(right).GetScreenRect(), {2410, 465, 150, 150}, "2560 x 1080, matching height");

  // 2560 / 1280 = 2, so the box is 200 pixels wide and, centred on 540, starts at 440.
  canvas.GetComponent<eng::Canvas>()->SetMatchWidthOrHeight(0);  // now the width decides: 2
  EXPECT_FLOAT_EQ(canvas.GetComponent<eng::Canvas>()->scaleFactor(), 2.0f);
  ExpectRect(Rect(right).GetScreenRect(), {2360, 440, 200, 200}, "2560 x 1080, matching width");
}

TEST_F(LayoutTest, ScaleAndRotationActAboutThePivot) {
  GameObject& canvas = MakeCanvas();
  // The pivot lands on pixel (1110, 465). Both transforms below must leave that point where it is.
  GameObject& o = MakeImage("Box", canvas, {100, 50}, {200, 100});
  o.transform().SetLocalScale({2, 2, 1});
  ExpectRect(Rect(o).GetScreenRect(), {810, 315, 600, 300}, "scaled twice");

  // The scale goes back to one so that the turn is measured alone.
  o.transform().SetLocalScale({1, 1, 1});
  o.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(Rect(o).GetScreenRect(), {1035, 315, 150, 300}, "quarter turn");
  eng::UiSystem& ui = *eng::UiSystem::Current();
  // No frame has run since the box was made and turned, so the system is refreshed before it is
  // asked for hits.
  ui.Refresh();
  // The turned box covers 1035 to 1185 across and 315 to 615 down; upright it would cover 960 to
  // 1260 and 390 to 540. The two points each lie in just one of these.
  EXPECT_EQ(ui.Raycast({1110, 340}), &o) << "inside the turned shape, outside the upright one";
  EXPECT_EQ(ui.Raycast({1000, 465}), nullptr) << "inside the upright shape, outside the turned one";

  // The child is centred on the pivot, and a square keeps its bounds through a quarter turn: 30
  // pixels wide, starting 15 before 1110 and 465.
  GameObject& child = MakeImage("Child", o, {0, 0}, {20, 20});
  ExpectRect(Rect(child).GetScreenRect(), {1095, 450, 30, 30}, "children turn with their parent");
}

TEST_F(LayoutTest, HiddenElementsStillHaveALayout) {
  GameObject& canvas = MakeCanvas();
  GameObject& o = MakeImage("Box", canvas, {0, 0}, {200, 100});
  // The box is moved after it is hidden, so the result cannot be a layout left over from when it
  // was visible.
  o.SetActive(false);
  Rect(o).SetAnchoredPosition({100, 50});
  ExpectRect(Rect(o).GetScreenRect(), {960, 390, 300, 150}, "hidden");
  EXPECT_EQ(eng::UiSystem::Current()->elementCount(), 1u) << "only the canvas is a visible element";
}

TEST_F(LayoutTest, DrawListIsBackToFrontWithGroupAlpha) {
  // At this size the scale is one, so pixels equal canvas units and the font size comes through as
  // 20.
  eng::Screen::SetResolution(1280, 720, false);
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeImage("Panel", canvas, {0, 0}, {400, 300});
  panel.GetComponent<eng::Image>()->color = {1, 0, 0, 0.8f};
  // The group sits on the panel itself and covers the panel as well as its children: 0.8 x 0.5 =
  // 0.4.
  auto& group = panel.AddComponent<eng::CanvasGroup>();
  group.SetAlpha(0.5f);
  GameObject& label = GameObject::Create("Label", &panel.transform());
  auto& text = label.AddComponent<eng::Text>();
  text.text = "下一个";
  text.fontSize = 20;
  text.alignment = eng::TextAnchor::MiddleCenter;
  GameObject& icon = MakeImage("Icon", panel, {0, 0}, {10, 10});
  icon.GetComponent<eng::Image>()->sprite = "coin";
  icon.GetComponent<eng::Image>()->fillMethod = eng::FillMethod::Radial360;
  icon.GetComponent<eng::Image>()->SetFillAmount(1.5f);
  GameObject& gone = MakeImage("Hidden", panel, {0, 0}, {10, 10});
  gone.SetActive(false);

  // A parent comes before its children, and siblings come in the order they were made: panel,
  // label, icon. The canvas and the inactive image add no item.
  const auto& items = eng::UiSystem::Current()->DrawList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].object, &panel);
  EXPECT_FLOAT_EQ(items[0].color.w, 0.4f) << "colour alpha times group alpha";
  ExpectRect(items[0].rect, {440, 210, 400, 300}, "panel");
  EXPECT_EQ(items[1].kind, eng::UiDrawItem::Kind::Text);
  EXPECT_EQ(items[1].text, "下一个");
  EXPECT_FLOAT_EQ(items[1].fontSize, 20);
  EXPECT_EQ(items[1].alignment, eng::TextAnchor::MiddleCenter);
  EXPECT_EQ(items[2].sprite, "coin");
  EXPECT_EQ(items[2].fillMethod, eng::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(items[2].fillAmount, 1.0f) << "fill amount is clamped";

  // At zero alpha the items are left out of the list, children included, rather than listed as
  // transparent.
  group.SetAlpha(0);
  EXPECT_TRUE(eng::UiSystem::Current()->DrawList().empty()) << "a transparent group draws nothing";
}

}  // namespace
}  // namespace uitest
