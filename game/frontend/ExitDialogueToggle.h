#pragma once
// The back key's exit dialogue, shared by the menu's and the gameplay scene's back handlers: a
// shown copy of a hidden template beside it, closed again by the next press.
#include "engine/core/GameObject.h"

/// Escape was pressed: closes the shown copy (time scale back to 1) and returns true, or returns
/// false when none is shown, so the caller opens one its own way.
bool CloseExitDialogue(eng::Ref<eng::GameObject>& instance);
/// Shows a copy of `dialogueTemplate` under the template's parent and remembers it in `instance`.
void OpenExitDialogue(const eng::Ref<eng::GameObject>& dialogueTemplate, eng::Ref<eng::GameObject>& instance);
