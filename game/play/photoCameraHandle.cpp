/*
 * Aims its object at playertrans each frame and, 0.2 s after Start, switches on flash and sends
 * gameplay a message.
 */
#include "game/play/photoCameraHandle.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

void photoCameraHandle::Start() { Invoke("Captured", 0.2f); }

void photoCameraHandle::Update() {
  if (playertrans) transform().LookAt(*playertrans);
}

// Unlike playertrans, flash and gameplay are dereferenced unchecked, so both must be set.
void photoCameraHandle::Captured() {
  (*flash).SetActive(true);
  (*gameplay).SendMessage("TuKhichMeriPhoto");
  eng::Log::Info("captured");
}

void photoCameraHandle::reflect(eng::Registry& r) {
  using Self = photoCameraHandle;
  r.Component<Self>("photoCameraHandle")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(playertrans, flash, gameplay)
      TRUCK_METHODS(Captured);
}
TRUCK_REFLECT(photoCameraHandle);
