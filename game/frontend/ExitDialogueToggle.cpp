/*
 * Closes or opens a copied dialogue through a reference that the caller keeps between calls.
 */
#include "game/frontend/ExitDialogueToggle.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

bool CloseExitDialogue(eng::Ref<eng::GameObject>& instance) {
  eng::Log::Info("Escape Button Pressed");
  if (!instance) return false;
  // Closing this way bypasses the dialogue's own buttons, which would otherwise restore the speed.
  eng::Time::SetTimeScale(1);
  eng::Destroy(instance.get());
  instance = nullptr;
  eng::Log::Info("Destroy Exit Dialogue");
  return true;
}

void OpenExitDialogue(const eng::Ref<eng::GameObject>& dialogueTemplate, eng::Ref<eng::GameObject>& instance) {
  eng::Log::Info("Instantiating Exit Dialogue");
  eng::GameObject& copy = eng::Instantiate(*dialogueTemplate, (*dialogueTemplate).transform().parent());
  // The template is hidden, so its copy has to be activated.
  copy.SetActive(true);
  instance = &copy;
}
