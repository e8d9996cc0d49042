#include "engine/vehicle/PointerHoverSystem.h"

#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"

namespace eng {

void PointerHoverSystem::OnFrameStart() {
  PhysicsSystem* physics = PhysicsSystem::Current();
  if (!physics) return;
  Camera* camera = Input::mousePresent() ? Camera::main() : nullptr;
  if (!camera) {
    if (physics->hovered()) physics->UpdateHover(std::nullopt);
    return;
  }
  const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
  physics->UpdateHover(std::make_pair(ray.origin, ray.direction));
}

// After input (which latches the pointer) and the UI's event system.
TRUCK_SYSTEM(PointerHoverSystem, 310);

}  // namespace eng
