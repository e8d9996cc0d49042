#include "game/driving/DeveloperOnly.h"

#include "engine/core/DeveloperTools.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

// Awake runs before any component's first frame, so a tool switched off here never starts.
void DeveloperOnly::Awake() {
  if (Tool && !eng::DeveloperToolsEnabled()) Tool->SetEnabled(false);
}

void DeveloperOnly::reflect(eng::Registry& r) {
  using Self = DeveloperOnly;
  r.Component<Self>("DeveloperOnly").Base<eng::Behaviour>() TRUCK_FIELDS(Tool);
}
TRUCK_REFLECT(DeveloperOnly);
