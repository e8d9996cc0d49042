/*
 * Start draws one index that selects both the road texture and the ground tint, so the two stay
 * matched. Either material may be unset without stopping the other.
 */
#include "game/world/TrackChange.h"

#include "engine/core/Random.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void TrackChange::Start() { RandomRoadTexture(); }

void TrackChange::RandomRoadTexture() {
  const int r = eng::Random::Range(0, static_cast<int>(RoadTexture.size()));
  // An empty list has no texture to give: the checked read reports it through the callback guard.
  const std::string& texture = RoadTexture.at(static_cast<size_t>(r));
  if (RoadMat) RoadMat->SetTexture("_MainTex", texture);
  // This tint serves index 2 and above, however long the list; 0 and 1 replace it below, so index
  // 0 ends with 169, 236, 169.
  eng::Color tint(141 / 255.0f, 251 / 255.0f, 52 / 255.0f, 1.0f);
  if (r == 0) tint = eng::Color(169 / 255.0f, 236 / 255.0f, 169 / 255.0f, 1.0f);
  if (r == 1) tint = eng::Color(255 / 255.0f, 249 / 255.0f, 174 / 255.0f, 1.0f);
  if (GroundMat) GroundMat->SetColor("_Color", tint);
}

void TrackChange::reflect(eng::Registry& r) {
  using Self = TrackChange;
  r.Component<Self>("TrackChange").Base<eng::Behaviour>()
      TRUCK_FIELDS(GroundMat, RoadMat, RoadTexture)
      TRUCK_METHODS(RandomRoadTexture);
}

TRUCK_REFLECT(TrackChange);
