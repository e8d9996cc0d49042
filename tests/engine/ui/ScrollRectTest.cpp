// Scroll views: the mask clips drawing and pointer hits to the viewport; the content moves by
// drag, wheel and keys and never leaves a gap.
#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using Kind = eng::PointerInput::Kind;

// A 400 × 200 viewport at the canvas centre holding a 400 × 600 list of six 100-unit rows.
class ScrollView : public UiTest {
 protected:
  // SetUp fills these four in; the tests change the scene through them.
  GameObject* canvas = nullptr;
  GameObject* viewport = nullptr;
  GameObject* content = nullptr;
  eng::ScrollRect* scroll = nullptr;

  void SetUp() override {
    UiTest::SetUp();
    canvas = &MakeCanvas();
    viewport = &MakeImage("Viewport", *canvas, {0, 0}, {400, 200});
    viewport->AddComponent<eng::RectMask>();
    content = &GameObject::Create("Content", &viewport->transform());
    auto& rt = content->AddComponent<eng::RectTransform>();
    // Anchors and pivot are at the middle of the top edge, so the list hangs from the top of the
    // viewport: offset zero shows the first row, and a larger offset moves the list up.
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({400, 600});
    for (int i = 0; i < 6; ++i) {
      GameObject& row = MakeButton("Row" + std::to_string(i), *content, {0, 0}, {400, 100});
      Rect(row).SetAnchors({0.5f, 1}, {0.5f, 1});
      // A row's centre lies half a row below its top edge: Row0 at -50, Row1 at -150, and Row5 at
      // -550.
      Rect(row).SetAnchoredPosition({0, -50.0f - 100.0f * float(i)});
    }
    scroll = &viewport->AddComponent<eng::ScrollRect>();
    scroll->content = &rt;
    scroll->viewport = &Rect(*viewport);
    // One frame settles the layout before a test reads offsets or casts rays.
    Frame();
  }
  // Gives the rows in drawing order; the viewport and other elements are filtered out by name.
  std::vector<std::string> Drawn() {
    std::vector<std::string> out;
    for (const auto& item : eng::UiSystem::Current()->DrawList())
      if (item.object->name.starts_with("Row")) out.push_back(item.object->name);
    return out;
  }
  // An empty result means the element is drawn without a clip. One that is not drawn throws, so
  // the two cannot be confused.
  std::optional<eng::UiRect> ClipOf(const std::string& name) {
    for (const auto& item : eng::UiSystem::Current()->DrawList())
      if (item.object->name == name) return item.clip;
    throw std::runtime_error(name + " is not drawn");
  }
  // The wheel acts on what is under the pointer, so the pointer is first put at the centre of the
  // viewport. Negative notches move toward the end of the list.
  void Wheel(float notches) {
    eng::Input::FeedPointerMove(Screen({0, 0}));
    eng::Input::FeedScroll(notches);
    Frame();
  }
  // The key is released again so that the next call is a new press.
  void Key(eng::KeyCode k) {
    eng::Input::FeedKey(k, true);
    Frame();
    eng::Input::FeedKey(k, false);
    Frame();
  }
};

TEST_F(ScrollView, OnlyRowsInsideTheViewportAreDrawnAndEachIsClippedToIt) {
  // Offset zero shows units 0 to 200 of the list. Row2 starts at exactly 200 and merely touches
  // the edge, which is not enough to be drawn.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Row0", "Row1"}));
  const eng::UiRect viewportOnScreen{440, 260, 400, 200};
  EXPECT_EQ(ClipOf("Row0"), viewportOnScreen);
  EXPECT_FALSE(ClipOf("Viewport")) << "the mask clips what is inside it, not itself";

  // The window is now 150 to 350: half of Row1, the whole of Row2 and half of Row3.
  scroll->SetOffset({0, 150});
  Frame();
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"Row1", "Row2", "Row3"}));
  EXPECT_EQ(ClipOf("Row1"), viewportOnScreen) << "half of row 1 still shows, clipped";
}

TEST_F(ScrollView, ThePointerReachesARowOnlyInsideTheViewport) {
  // Row 2 lies just under the viewport: its own rect holds the point, the mask does not.
  EXPECT_EQ(eng::UiSystem::Current()->Raycast(Screen({0, -150})), nullptr);
  // 50 above the centre is 50 below the viewport's top edge, inside Row0. With an offset of 200
  // the same point is 250 into the list, inside Row2.
  EXPECT_EQ(eng::UiSystem::Current()->Raycast(Screen({0, 50})), &content->transform().GetChild(0)->gameObject());
  scroll->SetOffset({0, 200});
  eng::UiSystem::Current()->Refresh();
  EXPECT_EQ(eng::UiSystem::Current()->Raycast(Screen({0, 50})), &content->transform().GetChild(2)->gameObject());
}

TEST_F(ScrollView, WheelAndKeysScrollWithinTheContent) {
  // The steps run in order on one view, so each expected offset builds on the one before it.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"wheel toward the player", [&] { Wheel(-1); }},
      {"down arrow", [&] { Key(eng::KeyCode::DownArrow); }},
      {"page down", [&] { Key(eng::KeyCode::PageDown); }},
      {"end", [&] { Key(eng::KeyCode::End); }},
      {"page down at the end", [&] { Key(eng::KeyCode::PageDown); }},
      {"wheel away", [&] { Wheel(2); }},
      {"home", [&] { Key(eng::KeyCode::Home); }},
      {"up arrow at the top", [&] { Key(eng::KeyCode::UpArrow); }},
  };
  // A notch is 60, an arrow 90 and a page the viewport's 200. The furthest offset is 600 - 200 =
  // 400, so the second page down stays there. Two notches back give 400 - 120 = 280.
  const float expected[] = {60, 150, 350, 400, 400, 280, 0, 0};
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].second();
    EXPECT_FLOAT_EQ(scroll->offset().y, expected[i]) << steps[i].first;
  }
  EXPECT_FLOAT_EQ(scroll->offset().x, 0) << "a vertical view never moves sideways";
}

TEST_F(ScrollView, TheWheelOutsideTheViewportAndAHiddenViewScrollNothing) {
  // 300 above the centre is well past the viewport's edge at 100; inside it, three notches would
  // have scrolled by 180.
  eng::Input::FeedPointerMove(Screen({0, 300}));
  eng::Input::FeedScroll(-3);
  Frame();
  EXPECT_FLOAT_EQ(scroll->offset().y, 0);
  viewport->SetActive(false);
  // On a visible view this key would move the offset to 400.
  Key(eng::KeyCode::End);
  EXPECT_FLOAT_EQ(scroll->offset().y, 0);
}

TEST_F(ScrollView, DraggingARowMovesTheListWithTheFinger) {
  // The press lands on a row, which is a button, and the drag still reaches the scroll view above
  // it.
  Pointer(Kind::Down, Screen({0, 50}));
  Pointer(Kind::Move, Screen({0, 130}));  // 80 px up
  EXPECT_FLOAT_EQ(scroll->offset().y, 80);
  Pointer(Kind::Move, Screen({0, 1000}));  // far past the end
  EXPECT_FLOAT_EQ(scroll->offset().y, 400);
  Pointer(Kind::Up, Screen({0, 1000}));
}

// A bar beside the viewport, 200 units tall like it, with a handle.
TEST_F(ScrollView, TheScrollbarFollowsTheListAndMovingItScrollsTheList) {
  // The bar covers 240 to 260 across, clear of the viewport's edge at 200, so a press on it does
  // not hit the list.
  GameObject& barObject = MakeImage("Bar", *canvas, {250, 0}, {20, 200});
  auto& bar = barObject.AddComponent<eng::Scrollbar>();
  // With this direction value zero is at the top, matching offset zero.
  bar.direction = eng::SliderDirection::TopToBottom;
  GameObject& handle = GameObject::Create("Handle", &barObject.transform());
  bar.handleRect = &handle.AddComponent<eng::RectTransform>();
  scroll->verticalScrollbar = &bar;
  Frame();
  EXPECT_NEAR(bar.size(), 1.0f / 3, 1e-5) << "a third of the list is in view";
  EXPECT_FLOAT_EQ(bar.value(), 0);

  Key(eng::KeyCode::End);
  EXPECT_FLOAT_EQ(bar.value(), 1) << "the bar follows the keys";
  Wheel(2);
  EXPECT_FLOAT_EQ(bar.value(), 0.7f) << "and the wheel (280 of 400)";
  // The offset falls from 280 to 240, and 240 / 400 = 0.6.
  Pointer(Kind::Down, Screen({0, 50}));
  Pointer(Kind::Move, Screen({0, 10}));  // 40 px down: the list moves back toward its top
  Pointer(Kind::Up, Screen({0, 10}));
  EXPECT_FLOAT_EQ(bar.value(), 0.6f) << "and a drag on the list";
  // The handle fills a third of the bar and can travel the other two thirds: 0.6 x 2/3 = 0.4 down
  // from the top, which is 0.6 measured from the bottom.
  EXPECT_NEAR(Rect(handle).anchorMax().y, 0.6f, 1e-5) << "the handle's top sits 40% down the bar";

  // Pressing the bar at its middle puts the handle's middle there: half way down the list.
  Pointer(Kind::Down, Screen({250, 0}));
  Pointer(Kind::Up, Screen({250, 0}));
  Frame();
  // Half of 400 is 200. The handle's size is a third, which floats cannot hold exactly, hence the
  // tolerance.
  EXPECT_NEAR(scroll->offset().y, 200, 1e-3);
  // Dragging the bar to its bottom shows the end of the list.
  Pointer(Kind::Down, Screen({250, 0}));
  // The bar ends at -100, so this drag runs past it and the value stops at one.
  Pointer(Kind::Move, Screen({250, -120}));
  Pointer(Kind::Up, Screen({250, -120}));
  Frame();
  EXPECT_FLOAT_EQ(scroll->offset().y, 400);
  EXPECT_FLOAT_EQ(bar.value(), 1);
}

}  // namespace
}  // namespace uitest
