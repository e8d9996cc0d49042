/*
 * Picks cameras from the render system's list and converts between world, view and screen space.
 * Cameras join that list when enabled and leave it when disabled, and the lookups skip dead
 * references and inactive objects. ScreenPointToRay and WorldToScreenPoint undo each other by
 * using the same field of view, aspect and top-left pixel origin, so a change to one must be made
 * in the other.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/reflect/Registry.h"

namespace eng {

Camera* Camera::main() {
  Camera* first = nullptr;
  for (const Ref<Camera>& r : RenderSystem::Get().cameras()) {
    Camera* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // A tagged camera wins at once, even if an untagged one came earlier in the list.
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Camera* Camera::Rendering() {
  Camera* best = nullptr;
  for (const Ref<Camera>& r : RenderSystem::Get().cameras()) {
    Camera* c = r.get();
    // The strict comparison keeps the earliest camera among equal depths.
    if (c && c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
  }
  return best;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (const Ref<Camera>& r : RenderSystem::Get().cameras())
    if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

float Camera::aspect() const {
  const int h = Screen::height();
  // A screen without height gives 1 and avoids a division by zero; 1920 by 1080 gives about 1.78.
  return h > 0 ? float(Screen::width()) / float(h) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // The object's scale is left out, so scaling a camera does not distort its view.
  const Mat4 world = glm::translate(Mat4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
  // Flip Z so the camera's +Z forward becomes the view's -Z, as GL projections expect.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
  // At least 1, so an empty screen cannot cause a division by zero.
  const float w = float(std::max(1, Screen::width()));
  const float h = float(std::max(1, Screen::height()));
  const float nx = pixel.x / w * 2.0f - 1.0f;
  const float ny = 1.0f - pixel.y / h * 2.0f;  // pixels count down from the top
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // At distance 1 the view reaches tanHalf up and down. With 60 degrees that is about 0.577, and
  // the centre pixel gives (0, 0, 1), straight ahead.
  const Vec3 local(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
  const Transform& t = transform();
  return Ray{t.GetPosition(), glm::normalize(t.GetRotation() * local)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.GetRotation()) * (world - t.GetPosition());
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // A point in the camera's own plane has no projection, so x and y are set to 0.
  if (std::abs(local.z) < 1e-6f) return Vec3(0.0f, 0.0f, local.z);
  const float nx = local.x / (local.z * tanHalf * aspect());
  const float ny = local.y / (local.z * tanHalf);
  return Vec3((nx + 1.0f) * 0.5f * float(Screen::width()), (1.0f - ny) * 0.5f * float(Screen::height()), local.z);
}

void Camera::OnEnable() { RenderSystem::Get().AddCamera(*this); }
void Camera::OnDisable() { RenderSystem::Get().RemoveCamera(*this); }

void Camera::reflect(Registry& r) {
  using Self = Camera;
  r.Component<Self>("Camera")
      .Base<Component>()
      TRUCK_FIELDS(fieldOfView, nearClipPlane, farClipPlane, depth, backgroundColor);
}

TRUCK_REFLECT(Camera);

}  // namespace eng
