#pragma once
// On the chase camera: a short shake after a crash. Kick() adds to it; it dies away within about
// half a second. The offset is taken off again before the next frame's camera move, so the chase
// camera's damping never follows it.
#include "engine/core/GameObject.h"

class CameraShake : public eng::Behaviour {
 public:
  /// Largest offset, metres, of a full-strength kick.
  float maxOffset = 0.35f;
  /// How fast the shake dies away, per second.
  float decay = 7.0f;

  /// Starts or strengthens the shake: strength 0..1.
  void Kick(float strength);
  /// The main camera's shake, when it has one.
  static CameraShake* Main();
  /// The offset applied this frame, metres.
  const eng::Vec3& offset() const { return offset_; }
  float strength() const { return strength_; }

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  static void reflect(eng::Registry& r);

 private:
  float strength_ = 0.0f;
  float phase_ = 0.0f;
  eng::Vec3 offset_{0.0f};
};
