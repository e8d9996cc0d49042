#pragma once
// One photo point: slows time and shows its camera while the vehicle passes.
#include "engine/core/GameObject.h"
#include "game/play/PhotosHander.h"
#include "game/play/photoCameraHandle.h"

class PhotoController : public eng::Behaviour {
 public:
  eng::Ref<photoCameraHandle> PCH;
  eng::Ref<eng::GameObject> camera;
  eng::Ref<eng::GameObject> MainCamera;
  eng::Ref<eng::GameObject> NextPhoto;
  bool isFinal = false;
  eng::Ref<PhotosHander> PH;
  eng::Ref<eng::GameObject> gameplay;
  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void Reset();
  static void reflect(eng::Registry& r);
};
