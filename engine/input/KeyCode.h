#pragma once
// Keyboard keys (and the three mouse buttons) by code, with the names automation and game code use.
#include <string_view>

namespace eng {

enum class KeyCode : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Escape, Return, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, BackQuote,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter, KeypadPlus, KeypadMinus,
  Mouse0, Mouse1, Mouse2,
  Count
};

/// The key's name as automation spells it: "Escape", "F5", "W", "UpArrow", "Alpha1".
const char* KeyCodeName(KeyCode key);
/// The key for a name, ignoring case ("w" and "W" are the same key); also takes "1" for Alpha1,
/// "up"/"down"/"left"/"right", "enter" and "esc". KeyCode::None when there is no such key.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace eng
