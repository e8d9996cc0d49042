// The text entry: focus by click, typing through automation's key taps and the platform's text
// stream, backspace over multi-byte characters, the limit, the caret that is drawn but not part of
// the text, on-screen keys, and focus moving between two fields.
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;

namespace {

// Each field is one object with an image to click and a child label that shows what was typed.
class InputFieldTest : public UiTest {
 protected:
  eng::InputField& MakeField(GameObject& canvas, const std::string& name, Vec2 at) {
    GameObject& o = MakeImage(name, canvas, at, {300, 60});
    GameObject& label = GameObject::Create("Text", &o.transform());
    label.AddComponent<eng::RectTransform>();
    auto& field = o.AddComponent<eng::InputField>();
    // The tests read the shown text and the caret through this pointer, so it must be set before a
    // field is used.
    field.textComponent = &label.AddComponent<eng::Text>();
    return field;
  }
  // Without an event argument the key is pressed and let go; "down" and "up" split the two, so a
  // modifier can be held across other taps.
  void Key(const std::string& key, const std::string& event = "tap") {
    Op({{"op", "key"}, {"key", key}, {"event", event}});
    Frame();
    Frame();
  }
};

TEST_F(InputFieldTest, AClickFocusesAndKeyTapsTypeWithShiftForCapitals) {
  GameObject& canvas = MakeCanvas();
  eng::InputField& field = MakeField(canvas, "Name", {0, 0});
  int changes = 0, ends = 0;
  field.onValueChanged.AddListener([&] { ++changes; });
  field.onEndEdit.AddListener([&] { ++ends; });
  Frame();
  // Were this key kept until focus arrived, the text below would come out as "aAnn".
  Key("A");
  EXPECT_EQ(field.text(), "") << "typing before focus goes nowhere";
  EXPECT_TRUE(Es().Click(field.gameObject()));
  EXPECT_TRUE(field.isFocused());
  // Shift is held for the A and let go before the two Ns, giving one capital and two small
  // letters.
  Key("LeftShift", "down");
  Key("A");
  Key("LeftShift", "up");
  Key("N");
  Key("N");
  EXPECT_EQ(field.text(), "Ann");
  EXPECT_EQ(field.textComponent->text, "Ann") << "the caret is not part of the text";
  Key("Backspace");
  EXPECT_EQ(field.text(), "An");
  Key("Return");
  EXPECT_FALSE(field.isFocused());
  // The caret is held in the suffix, apart from the text, and losing focus clears it.
  EXPECT_EQ(field.textComponent->suffix, "");
  // Three letters and one backspace make four; the A typed before focus and the Return add
  // nothing.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(ends, 1);
}

TEST_F(InputFieldTest, TextStreamBackspaceOverMultiByteAndTheLimit) {
  GameObject& canvas = MakeCanvas();
  eng::InputField& field = MakeField(canvas, "Name", {0, 0});
  // The two Chinese characters take six bytes in UTF-8 but count as two here, which leaves room
  // for "Bo" and drops the last b.
  field.characterLimit = 4;
  Frame();
  field.ActivateInputField();
  eng::Input::FeedText("司机\n");  // a control character is dropped
  Frame();
  EXPECT_EQ(field.text(), "司机");
  eng::Input::FeedText("Bob");
  Frame();
  EXPECT_EQ(field.text(), "司机Bo") << "four characters, not four bytes";
  // Backspace is released between presses so that it counts as a new press every time. Three
  // presses remove o, B and then 机, which is three bytes long.
  eng::Input::FeedKey(eng::KeyCode::Backspace, true);
  Frame();
  eng::Input::FeedKey(eng::KeyCode::Backspace, false);
  Frame();
  eng::Input::FeedKey(eng::KeyCode::Backspace, true);
  Frame();
  eng::Input::FeedKey(eng::KeyCode::Backspace, false);
  Frame();
  eng::Input::FeedKey(eng::KeyCode::Backspace, true);
  Frame();
  EXPECT_EQ(field.text(), "司") << "a backspace removes a whole character";
}

TEST_F(InputFieldTest, TheCaretBlinksWhileFocusedAndOnScreenKeysTypeWithoutFocus) {
  GameObject& canvas = MakeCanvas();
  eng::InputField& field = MakeField(canvas, "Name", {0, 0});
  Frame();
  field.ActivateInputField();
  Frame();
  EXPECT_EQ(field.textComponent->suffix, "|");
  // 36 frames make 0.6 s at a sixtieth of a second per frame, so a different frame step in the
  // fixture would land elsewhere in the blink.
  for (int i = 0; i < 36; ++i) Frame();  // 0.6 s: the off half of the blink
  EXPECT_EQ(field.textComponent->suffix, "");
  // From here on the field has no focus, yet Append and Backspace still edit it: "Zo", "Zoe",
  // "Zo". The label is checked with no frame in between, so it has to change at once.
  field.DeactivateInputField();
  field.Append("Zo");
  field.Append("e");
  field.Backspace();
  EXPECT_EQ(field.text(), "Zo");
  EXPECT_EQ(field.textComponent->text, "Zo");
}

TEST_F(InputFieldTest, FocusMovesToTheFieldClickedAndEndsTheOthersEdit) {
  GameObject& canvas = MakeCanvas();
  // The fields are 60 units tall and 200 apart, so a click at the centre of one cannot land on the
  // other.
  eng::InputField& first = MakeField(canvas, "First", {0, 100});
  eng::InputField& second = MakeField(canvas, "Second", {0, -100});
  int firstEnds = 0;
  first.onEndEdit.AddListener([&] { ++firstEnds; });
  Frame();
  ASSERT_TRUE(Es().Click(first.gameObject()));
  Key("X");
  ASSERT_TRUE(Es().Click(second.gameObject()));
  Key("Y");
  EXPECT_EQ(first.text(), "x");
  EXPECT_EQ(second.text(), "y");
  EXPECT_EQ(firstEnds, 1);
  // No frame runs before the check: hiding the object must itself drop the focus.
  second.gameObject().SetActive(false);
  EXPECT_EQ(eng::InputField::focused(), nullptr) << "a hidden field lets go of the focus";
}

}  // namespace
