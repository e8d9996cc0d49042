#pragma once
// Writing a HUD label: the one place the game sets a Text's string.
#include <string>

#include "engine/ui/Text.h"

/// Sets the label's text; the label must be set in the scene (an empty reference is a script error).
inline void SetLabel(const eng::Ref<eng::Text>& label, std::string text) { (*label).text = std::move(text); }
