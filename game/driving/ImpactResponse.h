#pragma once
// On every drivable vehicle: what a crash feels like. A hit on the body above the wheels at more
// than minImpact bounces the vehicle back off what it hit (a share `bounce` of the impact speed),
// plays the collision sound louder the harder the hit, and shakes the chase camera in proportion.
// The impact is the speed the vehicle had towards the contact point before the step that made it.
#include "engine/core/GameObject.h"

class ImpactResponse : public eng::Behaviour {
 public:
  /// Slower touches (m/s of closing speed) are scrapes: no bounce, sound or shake.
  float minImpact = 3.0f;
  /// Closing speed that gives the loudest sound and the strongest shake.
  float fullImpact = 15.0f;
  /// Share of the closing speed the vehicle bounces back with.
  float bounce = 0.3f;
  /// Contacts lower than this above the vehicle's root are the ground under it, not a crash.
  float minContactHeight = 0.45f;
  /// Seconds after a crash in which further contacts of the same crash are ignored.
  float cooldown = 0.4f;

  void OnCollisionEnter(const eng::Collision& c) override;
  void Update() override;
  void FixedUpdate() override;

  /// Closing speed of the last crash, m/s (0 before any).
  float lastImpact() const { return lastImpact_; }

  static void reflect(eng::Registry& r);

 private:
  float sinceLast_ = 1e9f;
  float lastImpact_ = 0.0f;
  eng::Vec3 before_{0.0f};  // velocity before the current physics step
};
