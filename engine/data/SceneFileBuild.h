#pragma once
// The incremental build of one scene file. Each Step does a bounded amount of work: parse the
// file, create objects a batch at a time, apply prefab overrides, then set component fields a
// batch at a time. Fields are set only once every object exists, so a reference may name an
// object that comes later in the file.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {

class Component;
class GameObject;
class PrefabCache;
class Transform;
struct FieldInfo;
struct PrefabFile;

class SceneFileBuild final : public SceneBuild {
 public:
  /// `display` names the file in error lines ("content/scenes/GamePlay.json").
  SceneFileBuild(std::filesystem::path file, std::string display, std::shared_ptr<PrefabCache> prefabs);
  /// Discards staged objects that were never taken (an abandoned load).
  ~SceneFileBuild() override;

  float Step() override;
  bool Done() const override { return phase_ == Phase::Done; }
  const std::string& Error() const override { return error_; }
  std::vector<GameObject*> TakeRoots() override;

  static constexpr int kObjectsPerStep = 256;
  static constexpr int kOverridesPerStep = 256;
  static constexpr int kFieldsPerStep = 512;
  /// Objects nest at most this deep (prefab instances count where they are placed). Play walks
  /// hierarchies recursively (activation, destruction), so deeper files are refused whole.
  static constexpr int kMaxObjectDepth = 256;
  /// Prefabs placed as the root of a prefab, placed as the root of ..., at most this deep.
  static constexpr int kMaxPrefabNesting = 64;

 private:
  enum class Phase { Parse, Create, Overrides, Fields, Done };

  // One file's text as placed in the scene: the scene itself, or one instance of a prefab.
  // Absolute reference paths start from its roots.
  struct Scope {
    const Scope* outer = nullptr;      // the scope that placed this instance
    const PrefabFile* prefab = nullptr;  // nullptr for the scene file
    const std::string* file = nullptr;   // for error lines
    GameObject* root = nullptr;          // the instance root (prefabs only)
  };
  struct Pending {
    const nlohmann::json* node;
    Transform* parent;
    Scope* scope;
    size_t index;  // position among its siblings, for error lines when it has no name
    int depth;     // 0 for a root of the scene
  };
  struct Assign {
    Component* component;
    const FieldInfo* field;
    const nlohmann::json* value;
    const Scope* scope;  // where the value was written
  };
  struct InstanceOverrides {
    GameObject* root;
    const nlohmann::json* instance;  // the placing entry: name, transform, overrides, ...
    const Scope* scope;              // the scope of the placing file
    int depth;                       // nesting of that scope; deeper ones apply first
  };
  struct NodeKey {
    const GameObject* parent;  // nullptr: the scene's roots
    std::string_view name;
    bool operator==(const NodeKey&) const = default;
  };
  struct NodeKeyHash {
    size_t operator()(const NodeKey& k) const;
  };
  struct Resolver;

  void RunParse();
  void RunCreate();
  void RunOverrides();
  void RunFields();
  void Abandon();
  float Progress() const;
  size_t CountObjects(const nlohmann::json& node);

  GameObject* CreateNode(const nlohmann::json& node, Transform* parent, Scope* scope, size_t index, int depth);
  GameObject* CreateInstance(const nlohmann::json& node, Transform* parent, Scope* scope, size_t index, int depth);
  bool AddComponentEntry(GameObject& o, const nlohmann::json& entry, size_t index, const Scope* scope);
  bool QueueField(Component& c, const std::string& name, const nlohmann::json& value, const Scope* scope);
  bool ApplyOverrides(const InstanceOverrides& rec);
  bool ApplyComponentOverrides(GameObject& target, const nlohmann::json& overrideSet, const Scope* scope);
  GameObject* FindPath(std::string_view path, GameObject* holder, const Scope* scope, std::string& error);
  GameObject* ChildNamed(const GameObject* parent, std::string_view name);
  bool Fail(const std::string& file, const std::string& where, const std::string& what);

  std::filesystem::path file_;
  std::string display_;
  std::shared_ptr<PrefabCache> prefabs_;
  Phase phase_ = Phase::Parse;
  std::string error_;

  nlohmann::json doc_;
  std::vector<std::shared_ptr<const PrefabFile>> held_;  // keeps every placed prefab's text alive
  std::deque<Scope> scopes_;
  std::deque<Pending> queue_;
  std::vector<Ref<GameObject>> roots_;
  std::vector<GameObject*> created_;  // creation order, which is each parent's child order
  std::vector<InstanceOverrides> overrides_;
  std::vector<Assign> assigns_;
  std::unordered_map<NodeKey, GameObject*, NodeKeyHash> index_;
  bool indexed_ = false;
  size_t total_ = 1;
  size_t overridesDone_ = 0;
  size_t fieldsDone_ = 0;
};

}  // namespace eng
