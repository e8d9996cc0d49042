#pragma once
// A one-line text entry. A click focuses it; while focused it takes the typed text (the window's
// text input, automation's key taps), Backspace removes the last character and Return ends the
// edit. Its Text shows the entry with a blinking caret after it while focused; on-screen keys
// call Append, Backspace and Submit, for devices without a keyboard.
#include <string>

#include "engine/ui/Binding.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

class InputField final : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> textComponent;   // shows the entry
  Ref<GameObject> placeholder;  // shown while the entry is empty; may be empty
  int characterLimit = 0;    // in characters (code points); 0: no limit
  UiEvent onValueChanged;
  UiEvent onEndEdit;         // Return, Submit, or a click on another field

  const std::string& text() const { return text_; }
  /// Sets the entry (cut to the limit) without running onValueChanged.
  void SetTextWithoutNotify(const std::string& text);
  bool isFocused() const;
  /// The focused field, or nullptr.
  static InputField* focused();

  void ActivateInputField();
  void DeactivateInputField();
  /// Adds text at the end, as typing would (control characters are dropped).
  void Append(const std::string& text);
  void Backspace();
  /// Ends the edit: the caret goes and onEndEdit runs.
  void Submit();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerClick(PointerEventData& data) override;

  /// The number of code points in UTF-8 text.
  static int CodePoints(const std::string& utf8);

  static void reflect(Registry& r);

 private:
  void Show();
  std::string text_;
  double focusedAt_ = 0;  // unscaled time, for the caret's blink
  static Ref<InputField> focused_;
};

}  // namespace eng
