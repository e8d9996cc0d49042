#pragma once
// A navigation agent for flat ground: walks its object in a straight line toward its destination,
// speeding up at `acceleration` to `speed`, turning toward the way it goes at `angularSpeed`, and
// slowing to stop `stoppingDistance` short of it. Height is kept as it is. Stop() halts it where it
// is until Resume() or a new destination.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class NavMeshAgent final : public Behaviour {
 public:
  float speed = 3.5f;            // m/s
  float angularSpeed = 120.0f;   // degrees per second
  float acceleration = 8.0f;     // m/s²
  float stoppingDistance = 0.0f; // m
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;

  /// Sets where to go; the agent starts moving unless it is stopped. Returns true.
  bool SetDestination(const Vec3& destination);
  const Vec3& destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  /// Horizontal distance left to the destination (0 without one).
  float remainingDistance() const;
  Vec3 velocity() const { return velocity_; }
  void Stop();
  void Resume() { isStopped = false; }
  /// Forgets the destination.
  void ResetPath();

  void Update() override;

  static void reflect(Registry& r);

 private:
  Vec3 destination_{0.0f};
  bool hasPath_ = false;
  float currentSpeed_ = 0.0f;
  Vec3 velocity_{0.0f};
};

}  // namespace eng
