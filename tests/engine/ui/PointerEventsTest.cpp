// Delivery of pointer events: enter and exit, press, release, click, bubbling, drags, touches.
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using Kind = eng::PointerInput::Kind;

// Events reach the elements in two ways here. Pointer sends one at once and returns whether it was
// handled, while the Input feeds wait for the next Frame. Take hands over what the probes have
// logged and empties the log, so each check sees just the events since the one before.
class PointerEventsTest : public UiTest {
 protected:
  // A pointer, because there is no canvas yet when the fixture is constructed.
  GameObject* canvas = nullptr;
  void SetUp() override {
    UiTest::SetUp();
    canvas = &MakeCanvas();
  }
};

TEST_F(PointerEventsTest, AClickNeedsThePressAndReleaseOnTheSameElement) {
  // A covers -250 to -150 across and B covers 150 to 250, which leaves a gap around zero for the
  // press on nothing.
  AddProbe(MakeImage("A", *canvas, {-200, 0}, {100, 100}), "a");
  AddProbe(MakeImage("B", *canvas, {200, 0}, {100, 100}), "b");

  EXPECT_TRUE(Pointer(Kind::Down, Screen({-200, 0})));
  // Ten units from the press but still inside A: a click needs the same element, not the same
  // point.
  EXPECT_TRUE(Pointer(Kind::Up, Screen({-190, 10})));
  EXPECT_EQ(Take(), (Strings{"a.enter", "a.down", "a.up", "a.click"}));

  // There is no second enter, since the pointer has been over A since the first click.
  Pointer(Kind::Down, Screen({-200, 0}));
  Pointer(Kind::Move, Screen({200, 0}));
  Pointer(Kind::Up, Screen({200, 0}));
  EXPECT_EQ(Take(), (Strings{"a.down", "a.exit", "b.enter", "a.up"}))
      << "the release goes where the press began, and nothing is clicked";

  // The pointer was last over B, so pressing in the gap first sends B its exit.
  Pointer(Kind::Down, Screen({0, 0}));
  Pointer(Kind::Move, Screen({200, 0}));
  Pointer(Kind::Up, Screen({200, 0}));
  EXPECT_EQ(Take(), (Strings{"b.exit", "b.enter"}))
      << "a press on nothing releases nothing and clicks nothing, though it ends on B";
}

TEST_F(PointerEventsTest, EnterAndExitFollowTheSubtreesThePointerCrosses) {
  // The panel covers -300 to 300 across, with the children at -200 to -100 and 100 to 200. Zero is
  // therefore on the panel alone, and 500 is outside everything.
  GameObject& panel = MakeImage("Panel", *canvas, {0, 0}, {600, 300});
  AddProbe(panel, "panel");
  AddProbe(MakeImage("Left", panel, {-150, 0}, {100, 100}), "left");
  AddProbe(MakeImage("Right", panel, {150, 0}, {100, 100}), "right");

  // The enter goes from the inside out: first the element hit, then its parent.
  Pointer(Kind::Move, Screen({-150, 0}));
  EXPECT_EQ(Take(), (Strings{"left.enter", "panel.enter"}));
  Pointer(Kind::Move, Screen({-140, 0}));
  EXPECT_TRUE(Take().empty()) << "moving inside an element sends nothing";
  // Left and Right share the panel as a parent, so the crossing stops there and the panel gets
  // neither an exit nor an enter.
  Pointer(Kind::Move, Screen({150, 0}));
  EXPECT_EQ(Take(), (Strings{"left.exit", "right.enter"})) << "the panel stays entered";
  Pointer(Kind::Move, Screen({0, 0}));
  EXPECT_EQ(Take(), (Strings{"right.exit"}));
  Pointer(Kind::Move, Screen({500, 0}));
  EXPECT_EQ(Take(), (Strings{"panel.exit"}));
}

TEST_F(PointerEventsTest, EventsBubbleToTheFirstObjectThatHandlesThem) {
  GameObject& card = MakeImage("Card", *canvas, {0, 0}, {300, 300});
  auto& counter = card.AddComponent<ClickCounter>();
  GameObject& picture = MakeImage("Picture", card, {0, 0}, {100, 100});
  // The icon is in front and takes the hit, but has no handler, so the click has to climb through
  // the picture to the card.
  GameObject& icon = MakeImage("Icon", picture, {0, 0}, {20, 20});
  (void)icon;

  Pointer(Kind::Down, Screen({0, 0}));
  Pointer(Kind::Up, Screen({0, 0}));
  EXPECT_EQ(counter.clicks, 1) << "the click on the icon bubbles up to the card";

  // This counter sits between the icon and the card and so takes the click first.
  auto& inner = picture.AddComponent<ClickCounter>();
  Pointer(Kind::Down, Screen({0, 0}));
  Pointer(Kind::Up, Screen({0, 0}));
  EXPECT_EQ(inner.clicks, 1);
  EXPECT_EQ(counter.clicks, 1) << "it stops at the first handler";

  inner.SetEnabled(false);
  Pointer(Kind::Down, Screen({0, 0}));
  Pointer(Kind::Up, Screen({0, 0}));
  EXPECT_EQ(counter.clicks, 2) << "a disabled handler does not stop it";
}

TEST_F(PointerEventsTest, ASelectableThatIsNotInteractableBlocksButDoesNotReact) {
  GameObject& under = MakeImage("Under", *canvas, {0, 0}, {300, 300});
  auto& underCount = under.AddComponent<ClickCounter>();
  // Made after Under, so it lies in front and takes the hit at the shared centre.
  GameObject& button = MakeButton("Button", *canvas, {0, 0}, {100, 100});
  int presses = 0;
  button.GetComponent<eng::Button>()->onClick.AddListener([&] { ++presses; });

  // Although no handler takes the press, the button is remembered as the pressed element; without
  // that the release could not become a click.
  EXPECT_FALSE(Pointer(Kind::Down, Screen({0, 0}))) << "a button takes clicks, not presses";
  EXPECT_TRUE(Pointer(Kind::Up, Screen({0, 0})));
  EXPECT_EQ(presses, 1);

  // The button stays the target of the hit and merely stops reacting, which is why the click does
  // not fall through to Under.
  button.GetComponent<eng::Button>()->SetInteractable(false);
  Pointer(Kind::Down, Screen({0, 0}));
  EXPECT_FALSE(Pointer(Kind::Up, Screen({0, 0})));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(underCount.clicks, 0) << "the element below gets nothing either";

  // The button's own flag is restored first, so the group on the canvas is all that can hold back
  // the click.
  button.GetComponent<eng::Button>()->SetInteractable(true);
  canvas->AddComponent<eng::CanvasGroup>().SetInteractable(false);
  Pointer(Kind::Down, Screen({0, 0}));
  EXPECT_FALSE(Pointer(Kind::Up, Screen({0, 0})));
  EXPECT_EQ(presses, 1) << "a group above that is not interactable has the same effect";
  EXPECT_EQ(underCount.clicks, 0);
}

TEST_F(PointerEventsTest, InputFedBetweenFramesIsDeliveredAtTheStartOfTheNextFrame) {
  AddProbe(MakeImage("A", *canvas, {0, 0}, {100, 100}), "a");
  // The press and the release are both queued before a frame runs. They are delivered one per
  // frame, so that game code polling the button can still see it go down.
  eng::Input::FeedPointer(Screen({0, 0}), true);
  eng::Input::FeedPointer(Screen({0, 0}), false);
  EXPECT_TRUE(Take().empty());
  Frame();
  EXPECT_EQ(Take(), (Strings{"a.enter", "a.down"}));
  EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
  Frame();
  EXPECT_EQ(Take(), (Strings{"a.up", "a.click"}));
  // A mouse goes on hovering after its release, unlike a finger, which leaves when it lifts.
  EXPECT_TRUE(eng::EventSystem::IsPointerOverGameObject()) << "the mouse stays over the element";
}

TEST_F(PointerEventsTest, AStillPointerSeesElementsComeAndGo) {
  GameObject& back = MakeImage("Back", *canvas, {0, 0}, {300, 300});
  AddProbe(back, "back");
  GameObject& popup = MakeImage("Popup", *canvas, {0, 0}, {100, 100});
  AddProbe(popup, "popup");
  popup.SetActive(false);
  // The pointer is fed just this once; in the later frames the system must look again at what lies
  // under the same point.
  eng::Input::FeedPointerMove(Screen({0, 0}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"back.enter"}));
  // The popup is a sibling of Back, not its child, so covering Back sends it an exit.
  popup.SetActive(true);
  Frame();
  EXPECT_EQ(Take(), (Strings{"back.exit", "popup.enter"}));
  // The popup now covers 350 to 450 across, which uncovers Back at zero.
  Rect(popup).SetAnchoredPosition({400, 0});
  Frame();
  EXPECT_EQ(Take(), (Strings{"popup.exit", "back.enter"})) << "an element that moves away is left";
}

TEST_F(PointerEventsTest, EveryFingerIsAPointerOfItsOwn) {
  AddProbe(MakeImage("Gas", *canvas, {400, -200}, {120, 120}), "gas");
  AddProbe(MakeImage("Left", *canvas, {-500, -200}, {120, 120}), "left");
  // Enter and down arrive finger by finger, in the order the touches were fed.
  eng::Input::FeedTouch(0, Screen({400, -200}), eng::TouchPhase::Began);
  eng::Input::FeedTouch(1, Screen({-500, -200}), eng::TouchPhase::Began);
  Frame();
  EXPECT_EQ(Take(), (Strings{"gas.enter", "gas.down", "left.enter", "left.down"}));
  EXPECT_TRUE(eng::EventSystem::IsPointerOverGameObject(1));
  eng::Input::FeedTouch(1, Screen({-500, -200}), eng::TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Take(), (Strings{"left.up", "left.click", "left.exit"})) << "a finger that lifts leaves";
  EXPECT_FALSE(eng::EventSystem::IsPointerOverGameObject(1));
  // Without a finger number the question covers all pointers, so it stays true until the last
  // finger lifts.
  EXPECT_TRUE(eng::EventSystem::IsPointerOverGameObject()) << "the other finger still holds the gas";
  eng::Input::FeedTouch(0, Screen({400, -200}), eng::TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Take(), (Strings{"gas.up", "gas.click", "gas.exit"}));
  EXPECT_FALSE(eng::EventSystem::IsPointerOverGameObject());
}

TEST_F(PointerEventsTest, ASliderFollowsPressAndDrag) {
  // The slider runs from -200 to 200, so the value is (x + 200) / 400 x 10: -100 gives 2.5 and 100
  // gives 7.5.
  GameObject& o = MakeImage("Slider", *canvas, {0, 0}, {400, 40});
  auto& slider = o.AddComponent<eng::Slider>();
  slider.SetMaxValue(10);
  GameObject& fill = GameObject::Create("Fill", &o.transform());
  slider.fillRect = &fill.AddComponent<eng::RectTransform>();
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  Pointer(Kind::Down, Screen({-100, 0}));
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  // A height of 30 is past the slider's edge at 20; the drag stays with the element that was
  // pressed.
  Pointer(Kind::Move, Screen({100, 30}));
  EXPECT_FLOAT_EQ(slider.value(), 7.5f) << "dragging works off the slider too";
  Pointer(Kind::Move, Screen({900, 0}));
  EXPECT_FLOAT_EQ(slider.value(), 10.0f) << "clamped at the end";
  Pointer(Kind::Up, Screen({900, 0}));
  Pointer(Kind::Move, Screen({-200, 0}));
  EXPECT_FLOAT_EQ(slider.value(), 10.0f) << "released, moving changes nothing";
  // One entry for each change of value. The release and the move after it report nothing.
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10.0f}));
  // The fill's upper anchor follows the value, and at the maximum it reaches the far corner.
  EXPECT_EQ(fill.GetComponent<eng::RectTransform>()->anchorMax(), Vec2(1, 1));

  slider.SetWholeNumbers(true);
  // 70 / 400 x 10 = 1.75, which rounds to 2.
  Pointer(Kind::Down, Screen({-130, 0}));
  EXPECT_FLOAT_EQ(slider.value(), 2.0f);
}

TEST_F(PointerEventsTest, TogglesFlipWithinTheirGroup) {
  GameObject& groupObject = GameObject::Create("Group", &canvas->transform());
  auto& group = groupObject.AddComponent<eng::ToggleGroup>();
  auto make = [&](const char* name, float x) -> eng::Toggle& {
    GameObject& o = MakeImage(name, *canvas, {x, 0}, {100, 100});
    auto& t = o.AddComponent<eng::Toggle>();
    // Turned off silently and before joining, so the group starts with none on and the listeners
    // have nothing to report.
    t.SetIsOnWithoutNotify(false);
    t.SetGroup(&group);
    return t;
  };
  eng::Toggle& low = make("Low", -200);
  eng::Toggle& high = make("High", 200);
  GameObject& check = MakeImage("Check", low.gameObject(), {0, 0}, {20, 20});
  low.graphic = check.GetComponent<eng::Image>();
  // Both toggles write to one log, so the order between them can be checked as well.
  std::vector<std::string> changes;
  low.onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("low ") + (on ? "on" : "off")); });
  high.onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("high ") + (on ? "on" : "off")); });
  auto click = [&](float x) {
    Pointer(Kind::Down, Screen({x, 0}));
    Pointer(Kind::Up, Screen({x, 0}));
  };

  click(-200);
  EXPECT_TRUE(low.isOn());
  EXPECT_TRUE(check.GetComponent<eng::Image>()->enabled()) << "the check mark shows";
  // Turning High on makes the group turn Low off, and Low reports its change before High does.
  click(200);
  EXPECT_FALSE(low.isOn());
  EXPECT_TRUE(high.isOn());
  EXPECT_FALSE(check.GetComponent<eng::Image>()->enabled());
  // The group does not allow none to be on, so this click changes nothing and adds no entry to the
  // log.
  click(200);
  EXPECT_TRUE(high.isOn()) << "the one that is on stays on";
  EXPECT_EQ(changes, (Strings{"low on", "low off", "high on"}));

  // With this set, the same click may leave the group with none on.
  group.allowSwitchOff = true;
  click(200);
  EXPECT_FALSE(high.isOn());
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(PointerEventsTest, HandlersMayHideOrDestroyWhatTheyAreOn) {
  GameObject& a = MakeImage("A", *canvas, {0, 0}, {100, 100});
  auto& trigger = a.AddComponent<eng::EventTrigger>();
  // Added before the probe, so on a press this handler runs first and the probe's own down is cut
  // off. In the other order the log would also hold "a.down".
  trigger.AddListener(eng::EventTriggerType::PointerDown, [&] { a.SetActive(false); });
  AddProbe(a, "a");
  Pointer(Kind::Down, Screen({0, 0}));
  Pointer(Kind::Up, Screen({0, 0}));
  EXPECT_EQ(Take(), (Strings{"a.enter"})) << "hidden by the first handler, it gets nothing more";
  a.SetActive(true);
  GameObject& b = MakeImage("B", *canvas, {200, 0}, {100, 100});
  // The object is destroyed from inside its own click handler, while the event is still being
  // delivered to it. The tests below therefore find it by path and no longer use b.
  b.AddComponent<eng::EventTrigger>().AddListener(eng::EventTriggerType::PointerClick, [&] { eng::Destroy(&b); });
  Pointer(Kind::Down, Screen({200, 0}));
  Pointer(Kind::Up, Screen({200, 0}));
  Frame();
  EXPECT_EQ(eng::automation::FindPath("/Canvas/B"), nullptr);
  // One more frame lets the pointer look again. B is gone and A is 150 units away, so nothing is
  // under it.
  Frame();
  EXPECT_FALSE(eng::EventSystem::IsPointerOverGameObject());
}

}  // namespace
}  // namespace uitest
