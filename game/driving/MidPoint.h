#pragma once
// A map direction marker: sits on the line from the player toward a marked place, Distance units
// out, and shows itself while the place is that far or farther; a nearer place shows its own icon.
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

class MidPoint : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Player;
  eng::Ref<eng::GameObject> MapPoint;
  float Distance = 250;
  eng::Ref<eng::SpriteRenderer> Image;
  eng::Ref<eng::SpriteRenderer> MapPointImage;

  void Start() override;
  void Update() override;

  /// A + x × the unit vector from A toward B (A itself when the two coincide).
  eng::Vec3 LerpByDistance(eng::Vec3 A, eng::Vec3 B, float x) const;

  static void reflect(eng::Registry& r);

 private:
  void FindSprites();
};
