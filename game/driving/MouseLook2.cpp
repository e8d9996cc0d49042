/*
 * Turns the object with the mouse while the button is held and the pointer is off the UI. Update
 * passes the mouse axes to look::Apply, which works on any transform and keeps the pitch in the
 * caller's rotationY between calls.
 */
#include "game/driving/MouseLook2.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/EventSystem.h"

void look::Apply(eng::Transform& t, RotationAxes axes, float dx, float dy, float sensitivityX, float sensitivityY,
                 float minimumY, float maximumY, float& rotationY) {
  if (axes == RotationAxes::MouseX) {
    // Yaw alone is a relative turn, so neither the limits nor rotationY play a part.
    t.Rotate(eng::Vec3(0, dx * sensitivityX, 0));
    return;
  }
  // The running total itself is clamped: 55 plus 15 with a maximumY of 60 stores 60, so moving
  // back takes effect immediately.
  rotationY = eng::Clamp(rotationY + dy * sensitivityY, minimumY, maximumY);
  float yaw = t.GetLocalEulerAngles().y;
  if (axes == RotationAxes::MouseXAndY) yaw += dx * sensitivityX;
  // Writes all three angles: roll is forced to 0, and in MouseY mode the yaw just read goes back
  // unchanged.
  t.SetLocalEulerAngles(eng::Vec3(-rotationY, yaw, 0));
}

void MouseLook2::Start() {
  // Keeps physics from turning a body whose rotation the mouse sets.
  if (auto* body = gameObject().GetComponent<eng::Rigidbody>()) body->freezeRotation = true;
}

void MouseLook2::Update() {
  if (!eng::Input::GetMouseButton(0) || eng::EventSystem::IsPointerOverGameObject()) return;
  look::Apply(transform(), axes, eng::Input::GetAxis(eng::Input::kMouseX), eng::Input::GetAxis(eng::Input::kMouseY),
              sensitivityX, sensitivityY, minimumY, maximumY, rotationY);
}

void MouseLook2::reflect(eng::Registry& r) {
  r.Enum<RotationAxes>("RotationAxes", {{"MouseXAndY", RotationAxes::MouseXAndY},
                                        {"MouseX", RotationAxes::MouseX},
                                        {"MouseY", RotationAxes::MouseY}});
  using Self = MouseLook2;
  r.Component<Self>("MouseLook2").Base<eng::Behaviour>()
      TRUCK_FIELDS(axes, sensitivityX, sensitivityY, minimumY, maximumY, rotationY);
}
TRUCK_REFLECT(MouseLook2);
