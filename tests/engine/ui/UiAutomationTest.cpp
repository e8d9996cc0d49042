// The `click` and `pointer` requests, driven as the automation server drives them.
#include "engine/input/Input.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

// Gives each test a canvas and a "Target" object whose probe is labelled "t". Buttons made by
// BoundButton call Hit on that probe, so a fired onClick shows up as "t.Hit" in the same log as
// the pointer events, and its order among them can be checked.
class UiAutomationTest : public UiTest {
 protected:
  GameObject* canvas = nullptr;
  void SetUp() override {
    UiTest::SetUp();
    canvas = &MakeCanvas();
    AddProbe(GameObject::Create("Target"), "t");
  }
  // at() throws when the reply has no "handled" field, so a malformed reply fails the test instead
  // of passing as false.
  static bool Handled(const json& request) { return Op(request).at("handled").get<bool>(); }
  // Target must already exist in the current scene, because the binding looks up "/Target" at the
  // moment it is added.
  GameObject& BoundButton(const std::string& name, Vec2 at) {
    GameObject& b = MakeButton(name, *canvas, at, {100, 100});
    b.GetComponent<eng::Button>()->onClick.bindings.push_back(
        {eng::automation::FindPath("/Target"), "UiProbe", "Hit", {}});
    return b;
  }
};

TEST_F(UiAutomationTest, ClickIsAFullTapOnTheElementsCentre) {
  GameObject& play = BoundButton("Play", {-300, 200});
  AddProbe(play, "play");
  EXPECT_TRUE(Handled({{"op", "click"}, {"path", "/Canvas/Play"}}));
  // One request yields the whole sequence, from enter to exit. The bound call comes before the
  // probe's own click; the Button was added to the object before the probe.
  EXPECT_EQ(Take(), (Strings{"play.enter", "play.down", "play.up", "t.Hit", "play.click", "play.exit"}));
  EXPECT_FALSE(eng::EventSystem::IsPointerOverGameObject()) << "the finger is gone";
  Frame();
  EXPECT_TRUE(Take().empty()) << "nothing is delivered again in the next frame";
  EXPECT_FALSE(eng::Input::GetMouseButton(0));

  // The label is a raycast target on top of the button, but as the button's child it must not
  // count as something covering it.
  GameObject& label = GameObject::Create("Label", &play.transform());
  label.AddComponent<eng::Text>().SetRaycastTarget(true);
  EXPECT_TRUE(Handled({{"op", "click"}, {"id", play.id()}})) << "its own label does not cover it";
}

TEST_F(UiAutomationTest, ClickIsNotHandledWhenTheElementCannotBeTapped) {
  struct Case {
    const char* what;
    std::function<void(GameObject& button, GameObject& cover)> arrange;
  };
  // The arrange functions each change one thing in a scene where the tap would otherwise land, so
  // a failure points at a single condition.
  const Case cases[] = {
      {"hidden", [](GameObject& b, GameObject&) { b.SetActive(false); }},
      {"parent hidden", [](GameObject& b, GameObject&) { b.transform().parent()->gameObject().SetActive(false); }},
      {"not interactable", [](GameObject& b, GameObject&) { b.GetComponent<eng::Button>()->SetInteractable(false); }},
      {"group not interactable",
       [](GameObject& b, GameObject&) { b.AddComponent<eng::CanvasGroup>().SetInteractable(false); }},
      {"covered", [](GameObject&, GameObject& cover) { cover.SetActive(true); }},
      {"off the screen", [](GameObject& b, GameObject&) { Rect(b).SetAnchoredPosition({2000, 0}); }},
      {"no area", [](GameObject& b, GameObject&) { Rect(b).SetSizeDelta({0, 40}); }},
      {"no raycast graphic", [](GameObject& b, GameObject&) { b.GetComponent<eng::Image>()->SetRaycastTarget(false); }},
  };
  for (const Case& c : cases) {
    // The new scene replaces the previous case's objects, so canvas has to be reassigned and
    // Target created again before BoundButton looks it up.
    engine.NewScene("Case");
    canvas = &MakeCanvas();
    AddProbe(GameObject::Create("Target"), "t");
    GameObject& panel = GameObject::Create("Panel", &canvas->transform());
    panel.AddComponent<eng::RectTransform>().Stretch();
    GameObject& button = BoundButton("Pause", {0, 0});
    // BoundButton creates the button directly under the canvas. Moving it under Panel lets the
    // "parent hidden" case switch off the panel and leave the canvas active.
    button.transform().SetParent(&panel.transform(), false);
    // Made after the panel and larger than the button (500 against 100 units, same centre), so it
    // covers the button completely once active. It starts hidden and is shown in the "covered"
    // case alone.
    GameObject& cover = MakeImage("Dialog", *canvas, {0, 0}, {500, 500});
    AddProbe(cover, "cover");
    cover.SetActive(false);
    // Drops whatever the setup may have logged, so the check below sees the request's effects
    // alone.
    Take();
    c.arrange(button, cover);
    EXPECT_FALSE(Handled({{"op", "click"}, {"path", "/Canvas/Panel/Pause"}})) << c.what;
    EXPECT_TRUE(Take().empty()) << c.what << ": nothing reacts, the cover included";
  }
  // A path that finds nothing, or a request with no address, is an error, unlike an element that
  // exists but cannot be tapped, which answers handled = false.
  EXPECT_THROW(Op({{"op", "click"}, {"path", "/Canvas/Nope"}}), eng::automation::Error);
  EXPECT_THROW(Op({{"op", "click"}}), eng::automation::Error);
}

TEST_F(UiAutomationTest, PointerAtAPositionGoesThroughHitTestingAndFeedsInput) {
  // The screen is 1.5 times the 1280 × 720 reference size, so a request's position and the
  // resulting mouse position differ: (640, 360) becomes (960, 540).
  eng::Screen::SetResolution(1920, 1080, false);
  AddProbe(MakeImage("Pad", *canvas, {0, 0}, {200, 200}), "pad");
  EXPECT_TRUE(Handled({{"op", "pointer"}, {"position", {640, 360}}, {"event", "down"}}));
  EXPECT_EQ(Take(), (Strings{"pad.enter", "pad.down"})) << "delivered at once";
  EXPECT_TRUE(eng::EventSystem::IsPointerOverGameObject());
  Frame();
  EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
  EXPECT_EQ(eng::Input::mousePosition(), Vec2(960, 540)) << "reference pixels scale to the screen";
  EXPECT_TRUE(Take().empty()) << "the frame does not deliver it twice";

  // The move is (40, -20) reference pixels, or (60, -30) on the screen. The axes give a tenth of
  // that, 6 and 3, with y reversed because screen y runs downward.
  EXPECT_TRUE(Handled({{"op", "pointer"}, {"position", {680, 340}}, {"event", "move"}}));
  Frame();
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse X"), 6.0f);
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse Y"), 3.0f);
  // The axes hold one frame's movement, so they return to zero when the next frame brings no move.
  Frame();
  EXPECT_FLOAT_EQ(eng::Input::GetAxis("Mouse X"), 0.0f);

  // Still over the pad, which reaches 100 units from the centre, so the up on the element that
  // took the down makes a click.
  EXPECT_TRUE(Handled({{"op", "pointer"}, {"position", {680, 340}}, {"event", "up"}}));
  EXPECT_EQ(Take(), (Strings{"pad.up", "pad.click"}));
  Frame();
  EXPECT_TRUE(eng::Input::GetMouseButtonUp(0));
  // The point is outside the pad, so the move counts as not handled although it makes the pad
  // receive its exit.
  EXPECT_FALSE(Handled({{"op", "pointer"}, {"position", {100, 100}}, {"event", "move"}}));
  EXPECT_EQ(Take(), (Strings{"pad.exit"}));
  EXPECT_FALSE(Handled({{"op", "pointer"}, {"position", {100, 100}}, {"event", "down"}})) << "nothing there";

  // Three malformed requests: an event not accepted with a position, a position with one number,
  // and no event at all.
  EXPECT_THROW(Op({{"op", "pointer"}, {"position", {1, 2}}, {"event", "enter"}}), eng::automation::Error);
  EXPECT_THROW(Op({{"op", "pointer"}, {"position", {1}}, {"event", "down"}}), eng::automation::Error);
  EXPECT_THROW(Op({{"op", "pointer"}, {"position", {100, 100}}}), eng::automation::Error);
}

TEST_F(UiAutomationTest, PointerAtAnAddressGoesStraightToTheElement) {
  GameObject& pedal = MakeImage("Gas", *canvas, {500, -250}, {120, 120});
  AddProbe(pedal, "gas");
  // Created later at the same centre and larger, so a hit test at the pedal's position would meet
  // this image first.
  MakeImage("Cover", *canvas, {500, -250}, {300, 300});
  EXPECT_TRUE(Handled({{"op", "pointer"}, {"path", "/Canvas/Gas"}, {"event", "down"}}));
  // Down and up are separate requests, and the press has to survive the frames between them for
  // the up to become a click.
  Frame();
  Frame();
  EXPECT_TRUE(Handled({{"op", "pointer"}, {"path", "/Canvas/Gas"}, {"event", "up"}}));
  EXPECT_EQ(Take(), (Strings{"gas.down", "gas.up", "gas.click"})) << "no hit-testing: the cover does not matter";
  EXPECT_TRUE(Handled({{"op", "pointer"}, {"path", "/Canvas/Gas"}, {"event", "enter"}}));
  EXPECT_TRUE(Handled({{"op", "pointer"}, {"path", "/Canvas/Gas"}, {"event", "exit"}}));
  EXPECT_TRUE(Handled({{"op", "pointer"}, {"path", "/Canvas/Gas"}, {"event", "up"}}));
  EXPECT_EQ(Take(), (Strings{"gas.enter", "gas.exit", "gas.up"})) << "an up without a down does not click";

  EXPECT_FALSE(Handled({{"op", "pointer"}, {"path", "/Canvas/Cover"}, {"event", "down"}})) << "no handler there";
  // An inactive element is still found by its path, so the answer is handled = false and not an
  // error.
  pedal.SetActive(false);
  EXPECT_FALSE(Handled({{"op", "pointer"}, {"path", "/Canvas/Gas"}, {"event", "down"}}));
  EXPECT_TRUE(Take().empty());
  // By path, "move" is rejected with an error, while the same event with a position is accepted.
  EXPECT_THROW(Op({{"op", "pointer"}, {"path", "/Canvas/Gas"}, {"event", "move"}}), eng::automation::Error);
}

}  // namespace
}  // namespace uitest
