#include "game/driving/ImpactResponse.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"
#include "game/driving/BusSoundController.h"
#include "game/driving/CameraShake.h"

void ImpactResponse::Update() { sinceLast_ += eng::Time::deltaTime(); }

void ImpactResponse::FixedUpdate() {
  if (eng::Rigidbody* body = gameObject().GetComponent<eng::Rigidbody>()) before_ = body->velocity();
}

void ImpactResponse::OnCollisionEnter(const eng::Collision& c) {
  if (c.collider && c.collider->isTrigger) return;
  if (sinceLast_ < cooldown) return;
  if (transform().InverseTransformPoint(c.point).y < minContactHeight) return;
  // Contacts are reported after the step that made them, when the solver has already slowed the
  // vehicle: the closing speed is the one it had before, towards the contact point.
  eng::Vec3 towards = c.point - transform().GetPosition();
  towards.y = 0;
  if (glm::length(towards) < 1e-3f) return;
  towards = glm::normalize(towards);
  const float speed = std::max(glm::dot(eng::Vec3(before_.x, 0, before_.z), towards),
                               glm::dot(eng::Vec3(-c.relativeVelocity.x, 0, -c.relativeVelocity.z), towards));
  if (speed < minImpact) return;
  sinceLast_ = 0.0f;
  lastImpact_ = speed;
  const float strength = std::clamp((speed - minImpact) / std::max(fullImpact - minImpact, 0.1f), 0.0f, 1.0f);
  // Back off the obstacle: what is left of the motion into it goes, and a share of the impact returns.
  if (eng::Rigidbody* body = gameObject().GetComponent<eng::Rigidbody>())
    if (!body->isKinematic) {
      const float into = std::max(glm::dot(body->velocity(), towards), 0.0f);
      body->AddForce(-towards * (into + bounce * speed), eng::ForceMode::VelocityChange);
    }
  if (BusSoundController* sound = gameObject().GetComponent<BusSoundController>())
    if (sound->hitSource && sound->hitSourceClip) sound->hitSource->PlayOneShot(sound->hitSourceClip, 0.3f + 0.7f * strength);
  if (CameraShake* shake = CameraShake::Main()) shake->Kick(0.25f + 0.75f * strength);
  char line[96];
  std::snprintf(line, sizeof line, "Crash at %.0f m/s", speed);
  eng::Log::Info(line);
}

void ImpactResponse::reflect(eng::Registry& r) {
  using Self = ImpactResponse;
  r.Component<Self>("ImpactResponse")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(minImpact, fullImpact, bounce, minContactHeight, cooldown);
}
TRUCK_REFLECT(ImpactResponse);
