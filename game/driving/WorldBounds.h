#pragma once
// On each world's bounds object: keeps the vehicle in play inside the world. A vehicle that still
// ends below the ground or outside the square area (past the edge barriers, off a ramp) is faded
// out, stood upright at rest on the nearest road point facing along the road, and faded back in.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class WorldBounds : public eng::Behaviour {
 public:
  /// Side of the square area, centred on this object, in metres.
  float extent = 800;
  /// Local height below which a vehicle has fallen through the ground.
  float floorHeight = -4;
  /// The world's roads: every road strip under it gives its centre-line points.
  eng::Ref<eng::GameObject> roads;
  /// The vehicles: each active child with a Rigidbody is watched.
  eng::Ref<eng::GameObject> vehicles;
  /// A full-screen image whose alpha is raised and lowered around the move.
  eng::Ref<eng::GameObject> fade;
  /// Seconds to fade out, and again to fade back in: the move happens in between.
  float fadeTime = 0.3f;

  void Update() override;

  /// True when a vehicle at this world position has left the area or fallen through the ground.
  bool IsOutside(const eng::Vec3& world) const;
  /// Stands the vehicle on the road point nearest to it, upright, at rest, facing along the road.
  void PlaceOnRoad(eng::GameObject& vehicle);
  /// Seconds since the current recovery began, or −1 when none is under way.
  float recovering() const { return target_ ? timer_ : -1.0f; }

  static void reflect(eng::Registry& r);

 private:
  void SetFade(float alpha);

  eng::Ref<eng::GameObject> target_;
  float timer_ = 0.0f;
  bool moved_ = false;
};
