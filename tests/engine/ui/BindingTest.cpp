// Bindings as scene data: read through the registry's field codecs, checked against the registry,
// and invoked through it.
#include "engine/core/Log.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

// Checks how UI events call methods named in scene data. JSON bindings are read by SetField
// through the registry's field codec, with paths resolved by refs, and are then fired by clicks,
// value changes, pointer moves or a direct Invoke. Probe components record the calls as text lines
// starting with their label, and Take hands over the lines gathered so far, so each check sees
// what happened since the last one. Reading validates everything up front, which is why most wrong
// bindings are tested at load and only vanished targets at the call.
class BindingTest : public UiTest {
 protected:
  GameObject* canvas = nullptr;
  GameObject* target = nullptr;
  PathResolver refs;

  void SetUp() override {
    UiTest::SetUp();
    // The base SetUp has to run first, since objects are created in what it prepares. "Other" sits
    // at x 275 to 325, clear of the 100-wide buttons the tests put at the centre, so it cannot
    // catch their clicks.
    canvas = &MakeCanvas();
    target = &GameObject::Create("Target");
    AddProbe(*target, "t");
    MakeImage("Other", *canvas, {300, 0}, {50, 50});
  }
  /// Sets a field of a component from JSON the way the scene loader does.
  bool SetField(eng::Component& c, const char* field, const json& value, std::string& error) {
    // An unknown field name is a mistake in the test and throws; a value the field does not accept
    // is an expected outcome, returned as false with the reason in error.
    const eng::FieldInfo* f = c.type()->Field(field);
    if (!f) throw std::runtime_error(std::string("no field ") + field);
    return f->set(&c, value, refs, error);
  }
  static json Bind(json extra) {
    json b = {{"target", "/Target"}, {"component", "UiProbe"}};
    // The merge lets extra replace the defaults as well as add to them: passing {"target",
    // nullptr} yields a binding whose target is null, not "/Target".
    b.update(extra);
    return b;
  }
};

TEST_F(BindingTest, EveryArgumentKindReachesTheMethod) {
  // Each pair holds a binding and the line the probe should record. A whole number under "float"
  // is accepted, so 2 arrives as 2.000000, and a null object is a legal argument.
  const std::pair<json, std::string> cases[] = {
      {Bind({{"method", "Hit"}}), "t.Hit"},
      {Bind({{"method", "TakeInt"}, {"int", 3}}), "t.TakeInt 3"},
      {Bind({{"method", "TakeFloat"}, {"float", 0.5}}), "t.TakeFloat 0.500000"},
      {Bind({{"method", "TakeFloat"}, {"float", 2}}), "t.TakeFloat 2.000000"},
      {Bind({{"method", "TakeText"}, {"string", "GamePlay"}}), "t.TakeText GamePlay"},
      {Bind({{"method", "TakeBool"}, {"bool", true}}), "t.TakeBool True"},
      {Bind({{"method", "TakeObject"}, {"object", "/Canvas/Other"}}), "t.TakeObject Other"},
      {Bind({{"method", "TakeObject"}, {"object", nullptr}}), "t.TakeObject null"},
      {Bind({{"method", "TakeImage"}, {"object", "/Canvas/Other"}}), "t.TakeImage Other"},
  };
  GameObject& button = MakeButton("Button", *canvas, {0, 0}, {100, 100});
  eng::Button& b = *button.GetComponent<eng::Button>();
  for (const auto& [binding, expected] : cases) {
    std::string error;
    // Setting the field replaces the whole list, so each click runs only the binding under test
    // and leaves one line.
    ASSERT_TRUE(SetField(b, "onClick", json::array({binding}), error)) << binding.dump() << ": " << error;
    EXPECT_TRUE(Op({{"op", "click"}, {"path", "/Canvas/Button"}})["handled"].get<bool>());
    EXPECT_EQ(Take(), (Strings{expected})) << binding.dump();
  }
  std::string error;
  // Entries 1 and 4 are TakeInt 3 and TakeText GamePlay; two different methods make the running
  // order visible.
  ASSERT_TRUE(SetField(b, "onClick", json::array({cases[1].first, cases[4].first}), error)) << error;
  eng::EventSystem::current()->Click(button);
  EXPECT_EQ(Take(), (Strings{"t.TakeInt 3", "t.TakeText GamePlay"})) << "bindings run in order";
}

TEST_F(BindingTest, AWrongBindingFailsToLoadWithAClearError) {
  // Exists but carries no probe, so cases using it get past the path lookup and fail on the
  // missing component.
  GameObject& plain = GameObject::Create("Plain");
  (void)plain;
  // Each case breaks one thing, so its message can be matched in full. The integer cases cover a
  // fraction and an overflow: 1 << 40 is far above the 32-bit maximum of 2147483647.
  const std::pair<json, std::string> cases[] = {
      {"/Target", "a binding is an object with \"target\", \"component\" and \"method\""},
      {Bind({{"component", "NoSuchType"}, {"method", "Hit"}}), "unknown component type NoSuchType"},
      {Bind({{"component", "Vec3"}, {"method", "Hit"}}), "unknown component type Vec3"},
      {Bind({{"method", "Nope"}}), "UiProbe has no method Nope"},
      {Bind({{"method", "TakeInt"}}), "UiProbe.TakeInt takes an int; give it as \"int\": ..."},
      {Bind({{"method", "TakeInt"}, {"float", 1.5}}), "UiProbe.TakeInt takes an int, not a float"},
      {Bind({{"method", "TakeFloat"}, {"int", 1}}), "UiProbe.TakeFloat takes a float, not an int"},
      {Bind({{"method", "TakeObject"}, {"string", "/Canvas"}}), "UiProbe.TakeObject takes an object, not a text"},
      {Bind({{"method", "Hit"}, {"int", 1}}), "UiProbe.Hit takes no argument, not an int"},
      {Bind({{"method", "TakeBool"}}), "UiProbe.TakeBool takes a bool; give it as \"bool\": ..."},
      {Bind({{"method", "TakeInt"}, {"int", 1.5}}), "\"int\" must be a 32-bit integer"},
      {Bind({{"method", "TakeInt"}, {"int", 1LL << 40}}), "\"int\" must be a 32-bit integer"},
      {Bind({{"method", "TakeInt"}, {"int", 1}, {"float", 2}}), "a binding takes at most one argument; it has \"float\" and \"int\""},
      {Bind({{"method", "TakeInt"}, {"arg", 1}}), "unknown binding key \"arg\" (target, component, method, int, float, string, bool, object)"},
      {json{{"component", "UiProbe"}, {"method", "Hit"}}, "a binding needs \"target\""},
      {Bind({{"target", nullptr}, {"method", "Hit"}}), "the binding to UiProbe.Hit has no target"},
      {Bind({{"target", "/Missing"}, {"method", "Hit"}}), "target: no object at /Missing"},
      {Bind({{"target", "/Plain"}, {"method", "Hit"}}), "object /Plain has no UiProbe"},
      {Bind({{"method", "TakeObject"}, {"object", "/Nowhere"}}), "object: no object at /Nowhere"},
      {Bind({{"method", "TakeImage"}, {"object", "/Plain"}}), "UiProbe.TakeImage takes a Image; object /Plain has none"},
  };
  GameObject& button = MakeButton("Button", *canvas, {0, 0}, {100, 100});
  eng::Button& b = *button.GetComponent<eng::Button>();
  std::string error;
  // A good binding is installed first so that the click at the end can show whether any failed
  // read disturbed it.
  ASSERT_TRUE(SetField(b, "onClick", json::array({Bind({{"method", "Hit"}})}), error));
  for (const auto& [binding, expected] : cases) {
    // Cleared so that a message left over from the previous case cannot satisfy the comparison.
    error.clear();
    // The faulty binding comes second, after a valid one. The error must therefore name index 1,
    // and the valid first entry must not be installed on its own.
    EXPECT_FALSE(SetField(b, "onClick", json::array({Bind({{"method", "Hit"}}), binding}), error)) << binding.dump();
    EXPECT_EQ(error, "binding 1: " + expected) << binding.dump();
  }
  EXPECT_FALSE(SetField(b, "onClick", Bind({{"method", "Hit"}}), error));
  EXPECT_EQ(error, "expected an array of bindings");
  eng::EventSystem::current()->Click(button);
  EXPECT_EQ(Take(), (Strings{"t.Hit"})) << "a failed read leaves the old bindings";
}

TEST_F(BindingTest, ValueEventsPassTheirValueToBindingsWithoutAnArgument) {
  GameObject& t = MakeImage("Toggle", *canvas, {0, 0}, {100, 100});
  eng::Toggle& toggle = t.AddComponent<eng::Toggle>();
  std::string error;
  // Three ways to get an argument: the first binding has none and receives the event's value, Hit
  // takes nothing, and the third keeps its own true. The click turns the toggle off, so the lines
  // differ: False, then True.
  ASSERT_TRUE(SetField(toggle, "onValueChanged",
                       json::array({Bind({{"method", "TakeBool"}}), Bind({{"method", "Hit"}}),
                                    Bind({{"method", "TakeBool"}, {"bool", true}})}),
                       error))
      << error;
  // A toggle's event carries a bool, which cannot stand in for a float, so the missing argument is
  // an error here, although the TakeBool binding above may leave its own out.
  EXPECT_FALSE(SetField(toggle, "onValueChanged", json::array({Bind({{"method", "TakeFloat"}})}), error));
  EXPECT_EQ(error, "binding 0: UiProbe.TakeFloat takes a float; give it as \"float\": ...");
  Op({{"op", "click"}, {"path", "/Canvas/Toggle"}});
  EXPECT_EQ(Take(), (Strings{"t.TakeBool False", "t.Hit", "t.TakeBool True"})) << "its own argument wins";

  GameObject& s = MakeImage("Slider", *canvas, {0, -200}, {400, 40});
  eng::Slider& slider = s.AddComponent<eng::Slider>();
  ASSERT_TRUE(SetField(slider, "onValueChanged", json::array({Bind({{"method", "TakeFloat"}})}), error)) << error;
  // The refused read leaves the TakeFloat binding in place, and the SetValue calls below rely on
  // it.
  EXPECT_FALSE(SetField(slider, "onValueChanged", json::array({Bind({{"method", "TakeBool"}})}), error));
  slider.SetValue(0.25f);
  slider.SetValue(0.25f);
  EXPECT_EQ(Take(), (Strings{"t.TakeFloat 0.250000"})) << "only a change fires";
}

TEST_F(BindingTest, CallsToWhatIsGoneFailWithAnErrorLine) {
  // Built directly instead of being read from JSON, so nothing has checked it and Invoke alone
  // must deal with what is missing.
  eng::Binding b{target, "UiProbe", "Hit", {}};
  EXPECT_TRUE(b.Invoke());
  EXPECT_EQ(Take(), (Strings{"t.Hit"}));
  eng::DestroyImmediate(target->GetComponent<Probe>());
  // The mark is taken again before each failing call, so a line from an earlier one cannot be
  // mistaken for the new one.
  int64_t since = eng::Log::Next();
  EXPECT_FALSE(b.Invoke());
  EXPECT_TRUE(eng::Log::Contains("UI binding /Target UiProbe.Hit: the object has no UiProbe", since));
  // The binding notices that its target is gone instead of using a stale pointer. The path can no
  // longer be worked out, so the log line says "(no target)".
  eng::DestroyImmediate(target);
  since = eng::Log::Next();
  EXPECT_FALSE(b.Invoke());
  EXPECT_TRUE(eng::Log::Contains("UI binding (no target) UiProbe.Hit: the target object is gone", since));
  EXPECT_TRUE(Take().empty());
}

TEST_F(BindingTest, BindingsWriteAsTheyRead) {
  json list = json::array({Bind({{"method", "TakeInt"}, {"int", 7}}),
                           Bind({{"method", "TakeObject"}, {"object", "/Canvas/Other"}})});
  eng::UiEvent e;
  std::string error;
  ASSERT_TRUE(eng::Codec<eng::UiEvent>::Read(list, e, refs, error)) << error;
  // The written form is not identical to the input: a plain path comes back as an object with a
  // "ref" key. The test therefore reads the output once more and compares the two written forms.
  const json written = eng::Codec<eng::UiEvent>::Write(e);
  EXPECT_EQ(written[0]["target"]["ref"], "/Target");
  EXPECT_EQ(written[0]["int"], 7);
  EXPECT_EQ(written[1]["object"]["ref"], "/Canvas/Other");
  eng::UiEvent again;
  ASSERT_TRUE(eng::Codec<eng::UiEvent>::Read(written, again, refs, error)) << error;
  EXPECT_EQ(eng::Codec<eng::UiEvent>::Write(again), written);
}

TEST_F(BindingTest, InstantiatedBindingsPointIntoTheCopy) {
  // The template carries its own probe and button, so one binding points inside the copied tree
  // and the other, to /Target, points outside it.
  GameObject& menu = GameObject::Create("Menu", &canvas->transform());
  menu.AddComponent<eng::RectTransform>().Stretch();
  AddProbe(menu, "menu");
  GameObject& button = MakeButton("Button", menu, {0, 0}, {100, 100});
  std::string error;
  ASSERT_TRUE(SetField(*button.GetComponent<eng::Button>(), "onClick",
                       json::array({json{{"target", "/Canvas/Menu"},
                                         {"component", "UiProbe"},
                                         {"method", "TakeObject"},
                                         {"object", "/Canvas/Menu/Button"}},
                                    json{{"target", "/Target"}, {"component", "UiProbe"}, {"method", "Hit"}}}),
                       error))
      << error;
  GameObject& copy = eng::Instantiate(menu, &canvas->transform());
  // The copied probe has the same label as the template's; renaming it shows which of the two was
  // called. The new object name gives the copy a path of its own.
  copy.GetComponent<Probe>()->label = "copy";
  copy.name = "Copy";
  // The copy has the same rectangle as the template, so the template is hidden to leave the click
  // only one possible button.
  menu.SetActive(false);
  EXPECT_TRUE(Op({{"op", "click"}, {"path", "/Canvas/Copy/Button"}})["handled"].get<bool>());
  // The probe on the copied menu also records the pointer entering, pressing, releasing and
  // leaving over its child, which is why the two bindings appear between up and exit.
  EXPECT_EQ(Take(), (Strings{"copy.enter", "copy.down", "copy.up", "copy.TakeObject Button", "t.Hit", "copy.exit"}))
      << "inside the template: the copy's own objects; outside it: the same object";
  const eng::Binding& b = copy.transform().GetChild(0)->gameObject().GetComponent<eng::Button>()->onClick.bindings[0];
  EXPECT_EQ(b.target.get(), &copy);
  EXPECT_EQ(std::get<eng::Ref<GameObject>>(b.argument).get(), &copy.transform().GetChild(0)->gameObject());
}

TEST_F(BindingTest, EventTriggerEntriesAreSceneData) {
  GameObject& play = MakeImage("Play", *canvas, {0, 0}, {100, 100});
  auto& trigger = play.AddComponent<eng::EventTrigger>();
  std::string error;
  // The callback lists nested in the entries use the same binding format as a button's onClick.
  ASSERT_TRUE(SetField(trigger, "triggers",
                       json::array({json{{"eventID", "PointerEnter"},
                                         {"callback", json::array({Bind({{"method", "TakeObject"}, {"object", "/Canvas/Play"}})})}},
                                    json{{"eventID", "PointerExit"}, {"callback", json::array({Bind({{"method", "Hit"}})})}}}),
                       error))
      << error;
  // Both later reads fail, one on an unknown event name and one on an error inside a nested
  // callback list. The pointer moves below show that the first triggers survived.
  EXPECT_FALSE(SetField(trigger, "triggers", json::array({json{{"eventID", "PointerHover"}, {"callback", json::array()}}}),
                        error));
  EXPECT_FALSE(SetField(trigger, "triggers",
                        json::array({json{{"eventID", "PointerUp"}, {"callback", json::array({Bind({{"method", "Nope"}})})}}}),
                        error));
  EXPECT_NE(error.find("UiProbe has no method Nope"), std::string::npos) << error;
  // "Play" covers x -50 to 50, so the first move enters it and the second, to 400, leaves it.
  Pointer(eng::PointerInput::Kind::Move, Screen({0, 0}));
  Pointer(eng::PointerInput::Kind::Move, Screen({400, 0}));
  EXPECT_EQ(Take(), (Strings{"t.TakeObject Play", "t.Hit"}));
}

}  // namespace
}  // namespace uitest
