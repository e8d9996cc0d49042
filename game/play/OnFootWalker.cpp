/*
 * Moves the character once per frame. Update picks the stronger of stick and axes, caps it at
 * length 1, builds flat forward and right vectors from the view, then steps the position and turns
 * toward the step.
 */
#include "game/play/OnFootWalker.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void OnFootWalker::Update() {
  eng::Vec2 in(eng::Input::GetAxis(eng::Input::kHorizontal), eng::Input::GetAxis(eng::Input::kVertical));
  if (Stick && glm::length(Stick->value) > glm::length(in)) in = Stick->value;
  if (glm::length(in) > 1) in = glm::normalize(in);
  // With almost no input the character keeps its facing; LookAt would otherwise get its own
  // position.
  if (glm::length(in) < 1e-3f) return;
  eng::Vec3 forward(0, 0, 1), right(1, 0, 0);
  if (ViewFrom) {
    forward = ViewFrom->Forward();
    forward.y = 0;
    if (glm::length(forward) < 1e-4f) forward = ViewFrom->Up();  // looking straight down
    forward.y = 0;
    forward = glm::normalize(forward);
    // Forward turned a quarter about y: (0, 0, 1) gives (1, 0, 0).
    right = eng::Vec3(forward.z, 0, -forward.x);
  }
  const eng::Vec3 step = (right * in.x + forward * in.y) * (WalkSpeed * eng::Time::deltaTime());
  eng::Transform& t = transform();
  t.SetPosition(t.GetPosition() + step);
  t.LookAt(t.GetPosition() + step);
}

void OnFootWalker::reflect(eng::Registry& r) {
  using Self = OnFootWalker;
  r.Component<Self>("OnFootWalker").Base<eng::Behaviour>() TRUCK_FIELDS(Stick, ViewFrom, WalkSpeed);
}
TRUCK_REFLECT(OnFootWalker);
