// Which element the pointer hits: topmost first, skipping what cannot catch it.
#include <functional>

#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

// Checks which element a screen point reaches. Each test lays out overlapping images around the
// screen centre, asks through Hit or the event system, changes something and asks again. Positions
// are offsets from the centre that Screen converts for the ray cast. Comparisons use object names,
// with "nothing" for a miss, so a failure says what was hit instead.
class HitTest : public UiTest {
 protected:
  GameObject* Hit(Vec2 fromCentre) {
    eng::UiSystem& ui = *eng::UiSystem::Current();
    // Tests move, hide and add elements without running a frame, so the UI is brought up to date
    // before the ray is cast.
    ui.Refresh();
    return ui.Raycast(Screen(fromCentre));
  }
  static std::string NameOf(GameObject* o) { return o ? o->name : "nothing"; }
};

TEST_F(HitTest, LaterSiblingsAndDeeperChildrenAreOnTop) {
  GameObject& canvas = MakeCanvas();
  GameObject& a = MakeImage("A", canvas, {0, 0}, {400, 200});
  MakeImage("AChild", a, {-150, 0}, {60, 60});
  MakeImage("B", canvas, {100, 0}, {400, 200});
  // Images are centred on their position: A covers x -200 to 200, its child -180 to -120 and B
  // -100 to 300. So (-150, 0) meets the child over A, (-190, 90) only A, and (0, 0) both A and B,
  // where the later sibling B wins.
  EXPECT_EQ(NameOf(Hit({-150, 0})), "AChild");
  EXPECT_EQ(NameOf(Hit({-190, 90})), "A");
  EXPECT_EQ(NameOf(Hit({0, 0})), "B");
  EXPECT_EQ(NameOf(Hit({290, 0})), "B");
  EXPECT_EQ(NameOf(Hit({0, 200})), "nothing");
  std::vector<GameObject*> all;
  // RaycastAll lists every element under the point, topmost first, so its first entry agrees with
  // the single hit.
  eng::UiSystem::Current()->RaycastAll(Screen({0, 0}), all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->name, "B");
  EXPECT_EQ(all[1]->name, "A");
}

TEST_F(HitTest, CanvasesStackBySortOrderThenSceneOrder) {
  GameObject& front = MakeCanvas("Front", 5);
  GameObject& back = MakeCanvas("Back", 0);
  GameObject& later = MakeCanvas("Later", 0);
  MakeImage("OnFront", front, {0, 0}, {100, 100});
  MakeImage("OnBack", back, {100, 0}, {100, 100});
  MakeImage("OnLater", later, {100, 0}, {100, 100});
  MakeImage("OnBackAlone", back, {-200, 0}, {100, 100});
  later.SetActive(false);
  // Added while its canvas is hidden, so the checks at the centre also cover an element that
  // appears when the canvas is shown again.
  GameObject& onLater2 = MakeImage("OnLater2", later, {0, 0}, {100, 100});
  (void)onLater2;
  EXPECT_EQ(NameOf(Hit({0, 0})), "OnFront");
  EXPECT_EQ(NameOf(Hit({100, 0})), "OnBack") << "a hidden canvas catches nothing";
  later.SetActive(true);
  EXPECT_EQ(NameOf(Hit({100, 0})), "OnLater") << "equal sort orders: the later canvas is on top";
  EXPECT_EQ(NameOf(Hit({0, 0})), "OnFront") << "the higher sort order wins over scene order";
  // Raising the order to 9 puts Back above Front at 5, but an order counts only where the canvas
  // has an element under the point.
  back.GetComponent<eng::Canvas>()->SetSortingOrder(9);
  EXPECT_EQ(NameOf(Hit({0, 0})), "OnFront") << "the back canvas has nothing there";
  EXPECT_EQ(NameOf(Hit({100, 0})), "OnBack");
  later.GetComponent<eng::Canvas>()->SetEnabled(false);
  EXPECT_EQ(NameOf(Hit({-200, 0})), "OnBackAlone");
}

TEST_F(HitTest, WhatDoesNotCatchThePointerLetsItThrough) {
  struct Case {
    const char* what;
    std::function<void(GameObject& top)> change;
    const char* expected;
  };
  // A transparent group and a button that is not interactable still catch the pointer; only the
  // other changes let it through to the image beneath.
  const Case cases[] = {
      {"nothing changed", [](GameObject&) {}, "Top"},
      {"image not a raycast target", [](GameObject& t) { t.GetComponent<eng::Image>()->SetRaycastTarget(false); }, "Bottom"},
      {"image disabled", [](GameObject& t) { t.GetComponent<eng::Image>()->SetEnabled(false); }, "Bottom"},
      {"object hidden", [](GameObject& t) { t.SetActive(false); }, "Bottom"},
      {"parent hidden", [](GameObject& t) { t.transform().parent()->gameObject().SetActive(false); }, "Bottom"},
      {"group not blocking",
       [](GameObject& t) { t.transform().parent()->gameObject().AddComponent<eng::CanvasGroup>().SetBlocksRaycasts(false); },
       "Bottom"},
      {"group blocking, transparent",
       [](GameObject& t) { t.transform().parent()->gameObject().AddComponent<eng::CanvasGroup>().SetAlpha(0); }, "Top"},
      {"not interactable", [](GameObject& t) { t.AddComponent<eng::Button>().SetInteractable(false); }, "Top"},
      {"destroyed", [](GameObject& t) { eng::DestroyImmediate(&t); }, "Bottom"},
      {"zero size", [](GameObject& t) { Rect(t).SetSizeDelta({0, 0}); }, "Bottom"},
  };
  for (const Case& c : cases) {
    // A new scene for each case keeps one change, such as a hidden parent, from leaking into the
    // next.
    engine.NewScene("Case");
    GameObject& canvas = MakeCanvas();
    MakeImage("Bottom", canvas, {0, 0}, {300, 300});
    // Parent changes are applied to this holder, so they affect Top alone and leave Bottom, which
    // sits directly on the canvas, able to catch.
    GameObject& holder = GameObject::Create("Holder", &canvas.transform());
    holder.AddComponent<eng::RectTransform>().Stretch();
    GameObject& top = MakeImage("Top", holder, {0, 0}, {100, 100});
    // Confirms that Top is hit beforehand, so a later "Bottom" can only come from the change.
    EXPECT_EQ(NameOf(Hit({0, 0})), "Top") << c.what << " (before)";
    c.change(top);
    EXPECT_EQ(NameOf(Hit({0, 0})), c.expected) << c.what;
  }
}

TEST_F(HitTest, TextsCatchThePointerOnlyWhenAsked) {
  GameObject& canvas = MakeCanvas();
  MakeImage("Back", canvas, {0, 0}, {300, 300});
  GameObject& label = GameObject::Create("Label", &canvas.transform());
  auto& text = label.AddComponent<eng::Text>();
  text.text = "Play";
  EXPECT_EQ(NameOf(Hit({0, 0})), "Back");
  // Raycast catching is off for a new text, unlike an image, so a label does not block what lies
  // behind it until this is set.
  text.SetRaycastTarget(true);
  EXPECT_EQ(NameOf(Hit({0, 0})), "Label");
}

TEST_F(HitTest, ThePointerIsOverUiOnlyAboveACatchingElement) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeImage("Panel", canvas, {0, 0}, {200, 200});
  EXPECT_FALSE(eng::EventSystem::IsPointerOverGameObject()) << "no pointer yet";
  Pointer(eng::PointerInput::Kind::Move, Screen({0, 0}));
  EXPECT_TRUE(eng::EventSystem::IsPointerOverGameObject());
  Pointer(eng::PointerInput::Kind::Move, Screen({300, 0}));
  EXPECT_FALSE(eng::EventSystem::IsPointerOverGameObject());
  Pointer(eng::PointerInput::Kind::Move, Screen({0, 0}));
  panel.SetActive(false);
  // No pointer input is sent after the panel is hidden; the frame alone must update the answer.
  Frame();
  EXPECT_FALSE(eng::EventSystem::IsPointerOverGameObject()) << "a still pointer is tested again every frame";
}

}  // namespace
}  // namespace uitest
