#pragma once
// Components: the behaviour and data attached to scene objects.
#include <string_view>

#include "engine/core/Names.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace eng {

class GameObject;
class Transform;
class TypeInfo;
class Collider;
class Routine;
class Registry;

/// What a collision callback receives: the other collider and the contact.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 relativeVelocity{0};
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies the fields; the copy is not attached yet
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const TypeInfo* type() const { return type_; }
  /// The registered type name, or "Component" for unregistered types.
  const std::string& TypeName() const;

  bool enabled() const { return enabled_; }
  /// Enabling or disabling runs the enable or disable callback when the object is shown.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Name-addressed calls (through the type registry), scheduled on game time.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float periodSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  /// Sends a message to every component of this component's object (see GameObject::SendMessage).
  int SendMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = false);

  /// Starts a routine owned by this component; it ends with the component or when its object is hidden.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  // Callbacks, called by the engine at the moments of the frame (see docs/architecture.md).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  /// The pointer entered or left this object's collider (3D hover), as the physics ray reports it.
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}

  static void reflect(Registry& r);

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend class MessageTables;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroying_ = false;
  bool wantsStart_ = false;
  int32_t liveSlot_[3] = {-1, -1, -1};  // positions in the engine's per-frame lists
};

/// Game behaviours derive from this; it only names the role (all callbacks live on Component).
class Behaviour : public Component {
 public:
  static void reflect(Registry& r);
};

}  // namespace eng
