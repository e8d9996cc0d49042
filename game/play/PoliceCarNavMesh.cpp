/*
 * Moves the car by writing its transform each frame; the agent is only ever told to stop.
 * SetTarget, scheduled from Start, supplies the target that Update measures against, and until
 * then the distance reads 0.
 */
#include "game/play/PoliceCarNavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/play/LevelReports.h"
#include "game/state/LogFormat.h"

void PoliceCarNavMesh::Start() { Invoke("SetTarget", 0.5f); }

void PoliceCarNavMesh::SetTarget() {
  if (jeep && jeep->transform().childCount() > 0) target = jeep->transform().GetChild(0);
}

void PoliceCarNavMesh::Update() {
  eng::Transform& self = transform();
  const float d = target ? glm::distance(self.GetPosition(), target->GetPosition()) : 0.0f;
  eng::Log::Info("Remaining Distance is " + logfmt::Float(d));
  // Between 3.5 and 4 units neither branch runs: the car holds its place and only turns to face
  // the target.
  if (d > 4) {
    // Capped at d so a long frame cannot overshoot. At speed 10 a 0.1 s frame gives a step of 1;
    // with d = 5 the car covers a fifth of the gap.
    const float step = std::min(d, speed * eng::Time::deltaTime());
    self.SetPosition(self.GetPosition() + (target->GetPosition() - self.GetPosition()) * (step / d));
  } else if (d < 3.5f) {
    // Also reached with no target, since d is then 0.
    if (Agent) Agent->Stop();
  }
  if (target) self.LookAt(*target);
}

void PoliceCarNavMesh::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().CompareTag("Player")) ReportToLevelController("GameOver");
}

void PoliceCarNavMesh::reflect(eng::Registry& r) {
  using Self = PoliceCarNavMesh;
  r.Component<Self>("PoliceCarNavMesh").Base<eng::Behaviour>() TRUCK_FIELDS(jeep, Agent, target, speed)
      TRUCK_METHODS(SetTarget);
}
TRUCK_REFLECT(PoliceCarNavMesh);
