/*
 * Maps key codes to names and back through one table indexed by code. The table is built on first
 * use, and the same names are registered for reflection, so all three uses agree. Lookup by name
 * additionally accepts single digits and a few short aliases, which never come back out as names.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/reflect/Registry.h"

namespace eng {

namespace {

constexpr int kCount = int(KeyCode::Count);

// Slots not filled below stay null, while the lookup and the reflection turn each entry into a
// string. A code added below Count therefore needs its name set here.
const std::array<const char*, kCount>& Names() {
  static const std::array<const char*, kCount> names = [] {
    std::array<const char*, kCount> n{};
    n[0] = "None";
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // Relies on A to Z being consecutive in the enum: A + 2 must be C. The digit, keypad and
    // function key loops make the same assumption.
    for (int i = 0; i < 26; ++i) n[int(KeyCode::A) + i] = letters[i];
    static const char* digits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                   "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
    for (int i = 0; i < 10; ++i) n[int(KeyCode::Alpha0) + i] = digits[i];
    static const char* keypad[] = {"Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4",
                                   "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9"};
    for (int i = 0; i < 10; ++i) n[int(KeyCode::Keypad0) + i] = keypad[i];
    static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    // The index starts at 0 but the names at 1, so i = 4 stores "F5" at F1 + 4.
    for (int i = 0; i < 12; ++i) n[int(KeyCode::F1) + i] = fkeys[i];
    // These keys are set one by one, so their order in the enum does not matter.
    auto set = [&](KeyCode k, const char* s) { n[int(k)] = s; };
    set(KeyCode::UpArrow, "UpArrow");
    set(KeyCode::DownArrow, "DownArrow");
    set(KeyCode::LeftArrow, "LeftArrow");
    set(KeyCode::RightArrow, "RightArrow");
    set(KeyCode::Space, "Space");
    set(KeyCode::Escape, "Escape");
    set(KeyCode::Return, "Return");
    set(KeyCode::Tab, "Tab");
    set(KeyCode::Backspace, "Backspace");
    set(KeyCode::Delete, "Delete");
    set(KeyCode::Insert, "Insert");
    set(KeyCode::Home, "Home");
    set(KeyCode::End, "End");
    set(KeyCode::PageUp, "PageUp");
    set(KeyCode::PageDown, "PageDown");
    set(KeyCode::LeftShift, "LeftShift");
    set(KeyCode::RightShift, "RightShift");
    set(KeyCode::LeftControl, "LeftControl");
    set(KeyCode::RightControl, "RightControl");
    set(KeyCode::LeftAlt, "LeftAlt");
    set(KeyCode::RightAlt, "RightAlt");
    set(KeyCode::Minus, "Minus");
    set(KeyCode::Equals, "Equals");
    set(KeyCode::LeftBracket, "LeftBracket");
    set(KeyCode::RightBracket, "RightBracket");
    set(KeyCode::Semicolon, "Semicolon");
    set(KeyCode::Quote, "Quote");
    set(KeyCode::Comma, "Comma");
    set(KeyCode::Period, "Period");
    set(KeyCode::Slash, "Slash");
    set(KeyCode::Backslash, "Backslash");
    set(KeyCode::BackQuote, "BackQuote");
    set(KeyCode::KeypadEnter, "KeypadEnter");
    set(KeyCode::KeypadPlus, "KeypadPlus");
    set(KeyCode::KeypadMinus, "KeypadMinus");
    set(KeyCode::Mouse0, "Mouse0");
    set(KeyCode::Mouse1, "Mouse1");
    set(KeyCode::Mouse2, "Mouse2");
    return n;
  }();
  return names;
}

// Equal lengths are checked first, so one index serves both strings.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the casts.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Registers the codes in order, None included, under their table names; the aliases are left out.
void ReflectKeyCode(Registry& r) {
  std::vector<std::pair<std::string, KeyCode>> values;
  for (int i = 0; i < kCount; ++i) values.emplace_back(Names()[i], KeyCode(i));
  r.Enum<KeyCode>("KeyCode", std::move(values));
}

}  // namespace

// A code outside the table reads as "None", so it never indexes past the array.
const char* KeyCodeName(KeyCode key) {
  const int i = int(key);
  return i >= 0 && i < kCount ? Names()[i] : "None";
}

// Tries table names, then a lone digit, then aliases, ignoring case. The loop starts at 1, so
// "None" itself ends up as None just like an unknown name, and callers cannot tell the two apart.
KeyCode KeyCodeFromName(std::string_view name) {
  if (name.empty()) return KeyCode::None;
  for (int i = 1; i < kCount; ++i)
    if (SameIgnoringCase(name, Names()[i])) return KeyCode(i);
  // The table holds "Alpha7", not "7", so a lone digit is computed: '7' - '0' is 7, giving Alpha0
  // + 7. A longer string such as "12" falls through to None.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return KeyCode(int(KeyCode::Alpha0) + (name[0] - '0'));
  // The two-word forms are needed because "left shift" and "LeftShift" differ in length and so do
  // not match.
  static const std::pair<const char*, KeyCode> aliases[] = {
      {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow}, {"left", KeyCode::LeftArrow},
      {"right", KeyCode::RightArrow}, {"enter", KeyCode::Return},   {"esc", KeyCode::Escape},
      {"left shift", KeyCode::LeftShift}, {"right shift", KeyCode::RightShift},
  };
  for (auto& [alias, key] : aliases)
    if (SameIgnoringCase(name, alias)) return key;
  // Callers treat None as the failure result: Input reports the name, and the automation request
  // throws an error.
  return KeyCode::None;
}

TRUCK_REFLECT_FN(KeyCode, ReflectKeyCode);

}  // namespace eng
