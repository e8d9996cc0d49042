/*
 * Checks each label every frame and toggles the panel at the same index, with hidden_ recording
 * which panels were switched off here.
 */
#include "game/driving/EmptyPanelHider.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"

void EmptyPanelHider::LateUpdate() {
  // Resizing keeps the flags already set and gives added panels a false one.
  hidden_.resize(panels.size(), false);
  for (size_t i = 0; i < panels.size() && i < texts.size(); ++i) {
    if (!panels[i] || !texts[i]) continue;
    const eng::Text* label = texts[i]->GetComponent<eng::Text>();
    // A missing Text component or nothing but spaces, tabs and newlines counts as empty.
    const bool empty = !label || label->text.find_first_not_of(" \t\n") == std::string::npos;
    if (empty && panels[i]->activeSelf()) {
      panels[i]->SetActive(false);
      hidden_[i] = true;
    } else if (!empty && hidden_[i]) {
      panels[i]->SetActive(true);
      hidden_[i] = false;
    }
  }
}

void EmptyPanelHider::reflect(eng::Registry& r) {
  using Self = EmptyPanelHider;
  r.Component<Self>("EmptyPanelHider")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(panels, texts);
}
TRUCK_REFLECT(EmptyPanelHider);
