#pragma once
// The map panel's drawing: one top-down sheet per world (its road strips drawn as images in the
// scene), with the player's vehicle and the task's targets placed on it every frame. The sheet
// shown is the one whose world the vehicle is in; a target's marker shows while the target does.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

class MapView : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> sheets;  // one per world
  std::vector<eng::Vec3> sheetCentres;            // the world point under each sheet's middle
  float metresAcross = 800;                       // the world width a sheet shows
  float mapSize = 240;                            // the sheet's width in canvas units
  std::vector<eng::Ref<eng::GameObject>> vehicles;
  eng::Ref<eng::RectTransform> vehicleMarker;
  std::vector<eng::Ref<eng::GameObject>> targets;
  std::vector<eng::Ref<eng::RectTransform>> targetMarkers;  // parallel to targets

  void LateUpdate() override;

  /// Where a world point lands on a sheet centred on `centre`, in canvas units from its middle.
  eng::Vec2 ToMap(const eng::Vec3& world, const eng::Vec3& centre) const;

  static void reflect(eng::Registry& r);

 private:
  // Markers whose target may still show. A target or marker once destroyed never comes back, so
  // its marker is hidden once and left out after; the lists are taken again when they are written.
  std::vector<size_t> live_;
  std::vector<eng::Ref<eng::GameObject>> liveTargets_;
  std::vector<eng::Ref<eng::RectTransform>> liveMarkers_;
};
