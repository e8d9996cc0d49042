/*
 * Edits one line of UTF-8 text held in text_, with at most one field focused at a time through the
 * static focused_. Typed input arrives in Update and goes through Append and Backspace, which
 * on-screen keys can call too; both change text_, refresh the view with Show and then notify
 * listeners. Show is the one place that writes the Text and the placeholder, so every change of
 * text or focus ends there.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"

namespace eng {

Ref<InputField> InputField::focused_;

namespace {
constexpr double kBlinkPeriod = 1.0;  // caret on for the first half of each second
// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Counts lead bytes only: "é" is the bytes C3 A9, and A9 is skipped, giving 1.
int InputField::CodePoints(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += !IsContinuation(c);
  return n;
}

InputField* InputField::focused() { return focused_.get(); }
bool InputField::isFocused() const { return focused_.get() == this; }

void InputField::SetTextWithoutNotify(const std::string& text) {
  text_.clear();
  // Through Append's rules, so the limit and the dropped control characters hold here too.
  for (size_t i = 0; i < text.size();) {
    // Take the lead byte with its continuation bytes, so a character is kept or dropped whole and
    // never split.
    size_t len = 1;
    while (i + len < text.size() && IsContinuation(static_cast<unsigned char>(text[i + len]))) ++len;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // With a limit of 3, "abcd" keeps "abc". A limit of zero or below lets everything through.
    if (c >= 0x20 && c != 0x7F && (characterLimit <= 0 || CodePoints(text_) < characterLimit))
      text_.append(text, i, len);
    i += len;
  }
  Show();
}

// The whole entry is filtered again, so a characterLimit lowered since also cuts the old text.
// Listeners run only if the result differs: typing into a full field is silent.
void InputField::Append(const std::string& text) {
  if (!IsInteractable()) return;
  const std::string before = text_;
  SetTextWithoutNotify(text_ + text);
  if (text_ != before) onValueChanged.Invoke();
}

void InputField::Backspace() {
  if (!IsInteractable() || text_.empty()) return;
  // Step back to the lead byte, so a multi-byte character goes in one press.
  size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  text_.erase(end);
  Show();
  onValueChanged.Invoke();
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || isFocused()) return;
  // The previous field ends its edit first, so its onEndEdit runs before this one holds the focus.
  if (InputField* other = focused_.get()) other->DeactivateInputField();
  focused_ = this;
  focusedAt_ = Time::unscaledTime();
  Show();
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Focus is released before onEndEdit, so a listener sees the field unfocused and may activate it
  // again.
  focused_ = nullptr;
  Show();
  onEndEdit.Invoke();
}

void InputField::Submit() {
  // An unfocused field still reports onEndEdit, and a focused one reports it once, through
  // DeactivateInputField.
  if (isFocused()) DeactivateInputField();
  else onEndEdit.Invoke();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Start() {
  // A field written in the scene starts from its Text's string.
  if (text_.empty() && textComponent) SetTextWithoutNotify(textComponent->text);
  Show();
}

void InputField::Update() {
  if (!isFocused()) return;
  if (!Input::inputString().empty()) Append(Input::inputString());
  if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
  // Checked after the typed text, so characters arriving in the same frame as Return are part of
  // the entry.
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) DeactivateInputField();
  // Needed even without input, since the caret blinks with time.
  Show();
}

void InputField::OnDisable() {
  if (isFocused()) DeactivateInputField();
}

void InputField::OnDestroy() {
  // Unlike OnDisable, this drops the focus without running onEndEdit.
  if (isFocused()) focused_ = nullptr;
}

void InputField::Show() {
  if (textComponent) {
    textComponent->text = text_;
    const double since = Time::unscaledTime() - focusedAt_;
    // 1.3 s after focusing, the remainder 0.3 is below 0.5 and the caret shows; at 1.7 s it is
    // hidden.
    const bool caretOn = isFocused() && std::fmod(since, kBlinkPeriod) < kBlinkPeriod / 2;
    textComponent->suffix = caretOn ? "|" : "";
  }
  if (placeholder) placeholder->SetActive(text_.empty() && !isFocused());
}

void InputField::reflect(Registry& r) {
  using Self = InputField;
  r.Component<Self>("InputField")
      .Base<Selectable>()
      TRUCK_FIELDS(textComponent, placeholder, characterLimit)
      .Property<std::string>("text", [](const Self& f) { return f.text_; },
                             [](Self& f, const std::string& t) { f.SetTextWithoutNotify(t); })
      .Property<bool>("isFocused", [](const Self& f) { return f.isFocused(); })
      TRUCK_FIELDS(onValueChanged, onEndEdit)
      TRUCK_METHODS(ActivateInputField, DeactivateInputField, Append, Backspace, Submit);
}

TRUCK_REFLECT(InputField);

}  // namespace eng
