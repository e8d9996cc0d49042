// Every kind of callback the engine makes into game code, each one throwing (a dead reference
// dereferenced): exactly one error line naming the component, its object and the callback, and
// the game goes on.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "tests/support/RegistryFields.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace eng;

// Throws from the one callback named by `throwIn`, by reading through a reference to nothing.
class Thrower : public Behaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerEnterHandler,
                public IPointerExitHandler,
                public IPointerClickHandler {
 public:
  std::string throwIn;

  void Awake() override { Maybe("Awake"); }
  void OnEnable() override { Maybe("OnEnable"); }
  void Start() override { Maybe("Start"); }
  void Update() override { Maybe("Update"); }
  void LateUpdate() override { Maybe("LateUpdate"); }
  void FixedUpdate() override { Maybe("FixedUpdate"); }
  void OnDisable() override { Maybe("OnDisable"); }
  void OnDestroy() override { Maybe("OnDestroy"); }
  void OnTriggerEnter(Collider&) override { Maybe("OnTriggerEnter"); }
  void OnTriggerExit(Collider&) override { Maybe("OnTriggerExit"); }
  void OnCollisionEnter(const Collision&) override { Maybe("OnCollisionEnter"); }
  void OnCollisionExit(const Collision&) override { Maybe("OnCollisionExit"); }
  void OnMouseEnter() override { Maybe("OnMouseEnter"); }
  void OnMouseExit() override { Maybe("OnMouseExit"); }
  void OnPointerDown(PointerEventData&) override { Maybe("OnPointerDown"); }
  void OnPointerUp(PointerEventData&) override { Maybe("OnPointerUp"); }
  void OnPointerEnter(PointerEventData&) override { Maybe("OnPointerEnter"); }
  void OnPointerExit(PointerEventData&) override { Maybe("OnPointerExit"); }
  void OnPointerClick(PointerEventData&) override { Maybe("OnPointerClick"); }

  // Called by name: messages, scheduled calls, bindings, animation events.
  void Boom() { Crash(); }
  void BoomBool(bool) { Crash(); }

  Routine CrashNextFrame() {
    co_await NextFrame{};
    Crash();
  }
  Routine CrashAtOnce() {
    Crash();
    co_return;
  }
  Routine CrashInCondition() {
    // Asked once at the await (not yet), then by the engine in the next frame, where it throws.
    co_await WaitUntil{[asked = 0]() mutable {
      if (++asked == 2) Crash();
      return false;
    }};
  }

  static void Crash() {
    Ref<GameObject> gone;
    (void)gone->name;
  }
  static void reflect(Registry& r) {
    using Self = Thrower;
    r.Component<Self>("GuardThrower")
        .Base<Behaviour>()
        TRUCK_METHODS(Boom, BoomBool);
  }

 private:
  void Maybe(const char* callback) {
    if (throwIn == callback) Crash();
  }
};
TRUCK_REFLECT(Thrower);

// Counts its frames: the game going on after a throw.
class Ticker : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
  static void reflect(Registry& r) { r.Component<Ticker>("GuardTicker").Base<Behaviour>(); }
};
TRUCK_REFLECT(Ticker);

constexpr const char* kWhat = "reference to a destroyed or missing object";

struct Case;

struct Guard : ::testing::TestWithParam<Case> {
  testsupport::TempDir tmp;
  Engine engine{EngineConfig{.dataDir = tmp.path()}};
  GameObject* canvas = nullptr;
  GameObject* object = nullptr;  // the thrower's, hidden until a case shows it
  Thrower* thrower = nullptr;
  Ticker* ticker = nullptr;

  void Build(const std::string& throwIn, bool uiElement) {
    engine.NewScene("Test");
    canvas = &GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    ticker = &GameObject::Create("Clock").AddComponent<Ticker>();
    object = &GameObject::Create("Thrower", uiElement ? &canvas->transform() : nullptr);
    if (uiElement) Element(*object, {0, 0});
    object->SetActive(false);
    thrower = &object->AddComponent<Thrower>();
    thrower->throwIn = throwIn;
  }

  static void Element(GameObject& o, Vec2 at) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta({200, 100});
    o.AddComponent<Image>();
  }
  // A screen point from the canvas centre (the reference screen is 1280 x 720, y down).
  static Vec2 ScreenAt(Vec2 fromCentre) { return {640 + fromCentre.x, 360 - fromCentre.y}; }
  static void Pointer(PointerInput::Kind kind, Vec2 screen) {
    EventSystem::current()->ProcessPointer(PointerInput::kMouse, kind, screen);
  }
  static void Tap(Vec2 screen) {
    Pointer(PointerInput::Kind::Down, screen);
    Pointer(PointerInput::Kind::Up, screen);
  }

  void Show() { object->SetActive(true); }
  void Frame(double dt = 1.0 / 60) { engine.Frame(dt); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Frame(Time::fixedDeltaTime);
  }

  // A ball rolling through a trigger volume on the thrower's object: one enter, one exit.
  void TriggerCrossing() {
    auto& box = object->AddComponent<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    Show();
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({-3, 0, 0});
    ball.AddComponent<SphereCollider>().radius = 0.25f;
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.SetVelocity({10, 0, 0});
    Steps(60);
  }
  // A ball dropped on the thrower's box, then lifted away: one enter, one exit.
  void CollisionAndParting() {
    object->AddComponent<BoxCollider>().size = {10, 1, 10};
    Show();
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({0, 1, 0});
    ball.AddComponent<SphereCollider>().radius = 0.25f;
    ball.AddComponent<Rigidbody>();
    Steps(30);
    ball.transform().SetPosition({0, 20, 0});
    PhysicsSystem::Current()->Teleport(ball);
    Steps(3);
  }
  void Hover() {
    object->AddComponent<BoxCollider>().size = {2, 2, 2};
    Show();
    Frame();
    PhysicsSystem::Current()->UpdateHover(std::make_pair(Vec3(0, 0, -10), Vec3(0, 0, 1)));
    PhysicsSystem::Current()->UpdateHover(std::nullopt);
  }
  void ClickBoundButton() {
    Show();
    GameObject& play = GameObject::Create("Play", &canvas->transform());
    Element(play, {0, 200});
    play.AddComponent<Button>().onClick.bindings.push_back(Binding{object, "GuardThrower", "Boom", {}});
    Tap(ScreenAt({0, 200}));
  }
  void FlipBoundToggle() {
    Show();
    GameObject& sound = GameObject::Create("Sound", &canvas->transform());
    Element(sound, {0, -200});
    sound.AddComponent<Toggle>().onValueChanged.bindings.push_back(Binding{object, "GuardThrower", "BoomBool", {}});
    Tap(ScreenAt({0, -200}));
  }
  void AnimationEvent() {
    Animation& a = object->AddComponent<Animation>();
    const json clips = json::array({{{"name", "Pop"}, {"length", 0.5}, {"events", {{{"time", 0.1}, {"method", "Boom"}}}}}});
    testsupport::NoRefs refs;
    std::string error;
    ASSERT_TRUE(a.type()->Field("clips")->set(&a, clips, refs, error)) << error;
    ASSERT_TRUE(a.type()->Field("clip")->set(&a, "Pop", refs, error)) << error;
    Show();
    for (int i = 0; i < 40; ++i) Frame(0.02);
  }

  static std::vector<std::string> ErrorsSince(int64_t since) {
    std::vector<std::string> out;
    for (const LogLine& l : Log::Since(since))
      if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
  }
};

struct Case {
  const char* callback;  // the callback that throws, as the error line names it
  bool uiElement;        // the thrower is a UI element under the canvas
  void (*run)(Guard&);   // shows the thrower and makes the engine call it
  const char* throwIn = nullptr;  // what throws, when the line names something else ("routine")
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.callback; }

const Case kCases[] = {
    {"Awake", false, [](Guard& g) { g.Show(); }},
    {"OnEnable", false, [](Guard& g) { g.Show(); }},
    {"Start", false, [](Guard& g) { g.Show(), g.Frame(); }},
    {"Update", false, [](Guard& g) { g.Show(), g.Frame(); }},
    {"LateUpdate", false, [](Guard& g) { g.Show(), g.Frame(); }},
    // The first frame starts it without a fixed step; the second holds exactly one.
    {"FixedUpdate", false, [](Guard& g) { g.Show(), g.Frame(0.001), g.Frame(0.02); }},
    {"OnDisable", false, [](Guard& g) { g.Show(), g.object->SetActive(false); }},
    {"OnDestroy", false, [](Guard& g) { g.Show(), Destroy(g.object), g.Frame(); }},
    {"Boom", false, [](Guard& g) { g.Show(), g.object->SendMessage("Boom"); }},  // a message
    {"Boom", false, [](Guard& g) { g.Show(), g.thrower->Invoke("Boom", 0.1f), g.Frame(0.2); }},  // a scheduled call
    {"routine", false, [](Guard& g) { g.Show(), g.thrower->StartCoroutine(g.thrower->CrashNextFrame()), g.Frame(), g.Frame(); }},
    {"routine", false, [](Guard& g) { g.Show(), g.thrower->StartCoroutine(g.thrower->CrashAtOnce()); }},
    {"routine wait condition", false,
     [](Guard& g) { g.Show(), g.thrower->StartCoroutine(g.thrower->CrashInCondition()), g.Frame(), g.Frame(); }},
    {"OnTriggerEnter", false, [](Guard& g) { g.TriggerCrossing(); }},
    {"OnTriggerExit", false, [](Guard& g) { g.TriggerCrossing(); }},
    {"OnCollisionEnter", false, [](Guard& g) { g.CollisionAndParting(); }},
    {"OnCollisionExit", false, [](Guard& g) { g.CollisionAndParting(); }},
    {"OnMouseEnter", false, [](Guard& g) { g.Hover(); }},
    {"OnMouseExit", false, [](Guard& g) { g.Hover(); }},
    {"OnPointerEnter", true, [](Guard& g) { g.Show(), g.Pointer(PointerInput::Kind::Move, g.ScreenAt({0, 0})); }},
    {"OnPointerExit", true,
     [](Guard& g) {
       g.Show(), g.Pointer(PointerInput::Kind::Move, g.ScreenAt({0, 0}));
       g.Pointer(PointerInput::Kind::Move, {5, 5});
     }},
    {"OnPointerDown", true, [](Guard& g) { g.Show(), g.Tap(g.ScreenAt({0, 0})); }},
    {"OnPointerUp", true, [](Guard& g) { g.Show(), g.Tap(g.ScreenAt({0, 0})); }},
    {"OnPointerClick", true, [](Guard& g) { g.Show(), g.Tap(g.ScreenAt({0, 0})); }},
    {"Boom", false, [](Guard& g) { g.ClickBoundButton(); }},       // a button's click binding
    {"BoomBool", false, [](Guard& g) { g.FlipBoundToggle(); }},    // a toggle's value binding
    {"Boom", false, [](Guard& g) { g.AnimationEvent(); }},         // an animation event
};

TEST_P(Guard, OneErrorLineNamesComponentObjectAndCallbackAndTheGameGoesOn) {
  const Case& c = GetParam();
  Build(c.throwIn ? c.throwIn : c.callback, c.uiElement);
  const int64_t since = Log::Next();
  c.run(*this);
  if (HasFatalFailure()) return;
  const std::string where = c.uiElement ? "/Canvas/Thrower" : "/Thrower";
  EXPECT_EQ(ErrorsSince(since), (std::vector<std::string>{std::string(c.callback) + " of GuardThrower on " + where + ": " + kWhat}));

  const int before = ticker->updates;
  Frame();
  Frame();
  EXPECT_EQ(ticker->updates, before + 2) << "frames go on after the throw";
}

INSTANTIATE_TEST_SUITE_P(EveryCallbackKind, Guard, ::testing::ValuesIn(kCases));

}  // namespace
