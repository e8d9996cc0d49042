#pragma once
// Target-collection missions: chains of checkpoints, collectable objects and photo points. Each
// target names its successor; its handler counts taken targets against the number of the
// handler's direct children; the final target reports "JeepGameCompleted" to the level controller.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/play/Timer.h"

/// The tag of the player vehicle's body collider, the only one targets react to.
inline constexpr const char* kCarColliderTag = "Car Collider";

/// What the three chain handlers share: the counter of taken targets against the number of the
/// handler's direct children, written as "taken / total".
class TargetChainHandler : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> TargetText;
  /// One more target taken; rewrites the counter.
  void UpdateTargetCount();
  static void reflect(eng::Registry& r);

 protected:
  /// Shows the counter panel, counts the handler's children and writes the counter.
  void StartCounting(eng::GameObject& panel);
  void ShowCount();
  int currentTargetCount = 0;
  int maxTargetCount = 0;
};

class CheckPointHander : public TargetChainHandler {
 public:
  std::vector<eng::Ref<eng::GameObject>> CheckPoints;
  eng::Ref<eng::GameObject> CheckPointTarget;
  void Start() override;
  void InitTargets();
  void InitPhotos();
  static void reflect(eng::Registry& r);
};

class CheckPointController : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> NextCheckPoint;
  float NextCPTime = 0;
  bool isFinal = false;
  eng::Ref<CheckPointHander> CPH;
  eng::Ref<eng::GameObject> gameplay;
  eng::Ref<Timer> ChTimer;
  void OnTriggerEnter(eng::Collider& other) override;
  void Reset();
  static void reflect(eng::Registry& r);
};

class ObjectsHander : public TargetChainHandler {
 public:
  std::vector<eng::Ref<eng::GameObject>> Objects;
  eng::Ref<eng::GameObject> ObjectTimer;
  eng::Ref<eng::GameObject> ObjectTarget;
  void Start() override;
  void InitTargets();
  void InitObjects();
  static void reflect(eng::Registry& r);
};

class ObjectController : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> NextObject;
  eng::Ref<eng::GameObject> TruckGamePlayHandler;
  bool isFinalObj = false;
  eng::Ref<ObjectsHander> objHandler;
  eng::Ref<Timer> ObjectTimer;
  float NextCPTime = 0;
  void OnTriggerEnter(eng::Collider& other) override;
  static void reflect(eng::Registry& r);
};

class PhotosHander : public TargetChainHandler {
 public:
  std::vector<eng::Ref<eng::GameObject>> Photos;
  eng::Ref<eng::GameObject> PhotoTarget;
  void Start() override;
  void InitTargets();
  void InitPhotos();
  static void reflect(eng::Registry& r);
};

/// On a photo camera: looks at the vehicle and takes the picture 0.2 s (game time) after it is first shown.
class photoCameraHandle : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> playertrans;
  eng::Ref<eng::GameObject> flash;
  eng::Ref<eng::GameObject> gameplay;
  void Start() override;
  void Update() override;
  void Captured();
  static void reflect(eng::Registry& r);
};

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
