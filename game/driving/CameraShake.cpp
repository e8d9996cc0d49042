/*
 * Adds a decaying offset to the camera's position in LateUpdate and subtracts the same offset in
 * the next Update. Between those two calls the transform is unshaken, so offset_ must hold exactly
 * what was last added.
 */
#include "game/driving/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"

CameraShake* CameraShake::Main() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->gameObject().GetComponent<CameraShake>() : nullptr;
}

// Kicks add up but stop at full strength: 0.6 followed by 0.7 gives 1.
void CameraShake::Kick(float strength) { strength_ = std::clamp(std::max(strength_, 0.0f) + strength, 0.0f, 1.0f); }

void CameraShake::Update() {
  // The chase camera moves from where it really is, not from where the shake put it.
  transform().SetPosition(transform().GetPosition() - offset_);
  offset_ = eng::Vec3(0.0f);
}

void CameraShake::LateUpdate() {
  // Exponential decay never reaches 0, so a tiny rest is cut off here; Update has already cleared
  // the offset.
  if (strength_ <= 1e-3f) {
    strength_ = 0.0f;
    return;
  }
  const float dt = eng::Time::deltaTime();
  phase_ += dt;
  // Three unrelated frequencies give a rattle rather than a sway.
  const float a = maxOffset * strength_;
  const eng::Vec3 local(std::sin(phase_ * 61.0f), std::sin(phase_ * 47.0f + 1.3f), 0.5f * std::sin(phase_ * 53.0f + 2.1f));
  offset_ = transform().TransformDirection(local * a);
  transform().SetPosition(transform().GetPosition() + offset_);
  // The exponential makes the fade independent of frame rate: with decay 7, about 3% is left after
  // half a second.
  strength_ *= std::exp(-decay * dt);
}

void CameraShake::OnDisable() {
  transform().SetPosition(transform().GetPosition() - offset_);
  // Cleared once removed, so that the first Update after enabling again does not subtract it
  // twice.
  offset_ = eng::Vec3(0.0f);
  strength_ = 0.0f;
}

void CameraShake::reflect(eng::Registry& r) {
  using Self = CameraShake;
  r.Component<Self>("CameraShake")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(maxOffset, decay);
}
TRUCK_REFLECT(CameraShake);
