/*
 * Builds one scene from its JSON file in small steps. Step runs a batch of the current phase:
 * Parse queues the top-level objects, Create works through the queue and notes instance overrides
 * and field values, Overrides applies those notes from the innermost prefab outward, and Fields
 * assigns the values once the objects exist and references can be looked up. The notes are raw
 * pointers into doc_ and the held prefabs, which therefore stay in place until the last field is
 * set. The first failure stops the build and discards its staged objects; otherwise TakeRoots
 * hands the roots over.
 */
#include "engine/data/SceneFileBuild.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/data/ContentFile.h"
#include "engine/data/PrefabCache.h"
#include "engine/reflect/Registry.h"

namespace eng {

namespace {

using nlohmann::json;

// NotOne leaves the key to the caller: an error for an object, ignored for an instance, whose keys
// were checked beforehand. With Bad, the reason is in the text SetProperty fills.
enum class Prop { NotOne, Set, Bad };

// False with `error` set when `j` is not 3 numbers that fit a float.
bool ReadVec3(const json& j, Vec3& out, std::string& error) {
  error = "expected an array of 3 numbers";
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    if (!FloatOf(j[i], out[i], error)) return false;
  }
  return true;
}

// The object properties a file may set: on an object, on a prefab instance, in an override.
Prop SetProperty(GameObject& o, const std::string& key, const json& v, std::string& what) {
  if (key == "name" || key == "tag") {
    if (!v.is_string()) {
      what = key + ": expected a text";
      return Prop::Bad;
    }
    (key == "name" ? o.name : o.tag) = v.get<std::string>();
    return Prop::Set;
  }
  if (key == "layer") {
    // The range is tested on 64 bits before narrowing: 4294967296 read straight into an int would
    // typically become 0 and pass as a layer.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31) {
      what = "layer: expected an integer from 0 to 31";
      return Prop::Bad;
    }
    o.layer = v.get<int>();
    return Prop::Set;
  }
  if (key == "active") {
    if (!v.is_boolean()) {
      what = "active: expected true or false";
      return Prop::Bad;
    }
    o.SetActive(v.get<bool>());
    return Prop::Set;
  }
  if (key == "transform") {
    if (!v.is_object()) {
      what = "transform: expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}";
      return Prop::Bad;
    }
    // Parts not listed keep their values, so an override can move an object without touching its
    // rotation or scale. All three are local to the parent, and the rotation is in degrees.
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& part = it.key();
      if (part != "position" && part != "rotation" && part != "scale") {
        what = "transform: unknown key \"" + part + "\"";
        return Prop::Bad;
      }
      Vec3 x;
      std::string error;
      if (!ReadVec3(*it, x, error)) {
        what = "transform." + part + ": " + error;
        return Prop::Bad;
      }
      Transform& t = o.transform();
      if (part == "position") t.SetLocalPosition(x);
      else if (part == "rotation") t.SetLocalRotation(QuatFromEuler(x));
      else t.SetLocalScale(x);
    }
    return Prop::Set;
  }
  return Prop::NotOne;
}

// Names a node in error lines before its object exists: "B" under /A gives "/A/B", and with no
// parent "/B".
std::string ChildPath(const Transform* parent, const std::string& name) {
  return (parent ? parent->gameObject().Path() : std::string()) + "/" + name;
}

std::string NameOrIndex(const json& node, size_t index) {
  if (node.is_object())
    if (auto n = node.find("name"); n != node.end() && n->is_string()) return n->get<std::string>();
  return "#" + std::to_string(index);
}

std::string StemOf(const std::string& prefabPath) {
  return std::filesystem::path(prefabPath).stem().string();
}

const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children"};
const char* const kInstanceKeys[] = {"prefab", "name", "tag", "layer", "active", "transform", "overrides", "children"};

template <size_t N>
bool Allowed(const std::string& key, const char* const (&keys)[N]) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

}  // namespace

// Turns a reference in a field value into an object. RunFields sets holder and scope before each
// assignment, because "./X" starts from the holder and "/A" from the top of the file the value was
// written in.
struct SceneFileBuild::Resolver final : RefResolver {
  SceneFileBuild& build;
  GameObject* holder = nullptr;
  const Scope* scope = nullptr;
  explicit Resolver(SceneFileBuild& b) : build(b) {}

  GameObject* ResolveObject(const json& ref, std::string& error) override {
    // Both spellings end in one path: a plain string is used as it is, {"ref": path} by its "ref"
    // entry. "component" and "index" are accepted but have no effect on which object is found.
    const json* path = &ref;
    if (ref.is_object()) {
      for (auto it = ref.begin(); it != ref.end(); ++it) {
        const std::string& k = it.key();
        if (k == "id") {
          error = "object ids name live objects; a file names objects by path";
          return nullptr;
        }
        if (k != "ref" && k != "component" && k != "index") {
          error = "unknown key \"" + k + "\" in a reference (ref, component, index)";
          return nullptr;
        }
      }
      auto it = ref.find("ref");
      if (it == ref.end()) {
        error = "expected {\"ref\": path}";
        return nullptr;
      }
      path = &*it;
    }
    if (!path->is_string()) {
      error = "expected a path (\"/A/B\", \"./X\", \"../Y\"), {\"ref\": path} or null";
      return nullptr;
    }
    return build.FindPath(path->get_ref<const std::string&>(), holder, scope, error);
  }
};

size_t SceneFileBuild::NodeKeyHash::operator()(const NodeKey& k) const {
  return std::hash<std::string_view>()(k.name) ^ (std::hash<const void*>()(k.parent) * 0x9e3779b97f4a7c15ull);
}

SceneFileBuild::SceneFileBuild(std::filesystem::path file, std::string display, std::shared_ptr<PrefabCache> prefabs)
    : file_(std::move(file)), display_(std::move(display)), prefabs_(std::move(prefabs)) {}

// Roots not yet handed over still belong to the build and are discarded with it; TakeRoots empties
// the list, so taken ones are left alone.
SceneFileBuild::~SceneFileBuild() {
  // After the engine is gone its objects are too; the handles then resolve to nothing.
  if (roots_.empty() || !Engine::HasCurrent()) return;
  for (auto& r : roots_)
    if (GameObject* g = r.get()) Engine::Current().DiscardStaged(*g);
}

// After this call the caller answers for the roots: neither the destructor nor Abandon will
// discard them. Roots destroyed in the meantime are skipped, and a second call returns nothing.
std::vector<GameObject*> SceneFileBuild::TakeRoots() {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_)
    if (GameObject* g = r.get()) out.push_back(g);
  roots_.clear();
  return out;
}

// Runs at most one batch and reports progress. A phase that fails only records error_ and returns;
// the cleanup happens here. A result of 1 means finished, not successful, since an abandoned build
// is Done as well.
float SceneFileBuild::Step() {
  switch (phase_) {
    case Phase::Parse: RunParse(); break;
    case Phase::Create: RunCreate(); break;
    case Phase::Overrides: RunOverrides(); break;
    case Phase::Fields: RunFields(); break;
    case Phase::Done: break;
  }
  if (!error_.empty() && phase_ != Phase::Done) Abandon();
  return Progress();
}

// Each phase has its own band of the range, and the max with 1 keeps an empty list from dividing
// by zero. With 50 of 200 objects created the result is 0.1 + 0.4 * 0.25 = 0.2.
float SceneFileBuild::Progress() const {
  switch (phase_) {
    case Phase::Parse: return 0.0f;
    case Phase::Create: return 0.1f + 0.4f * float(created_.size()) / float(std::max<size_t>(total_, 1));
    case Phase::Overrides:
      return 0.5f + 0.05f * float(overridesDone_) / float(std::max<size_t>(overrides_.size(), 1));
    case Phase::Fields: return 0.55f + 0.45f * float(fieldsDone_) / float(std::max<size_t>(assigns_.size(), 1));
    case Phase::Done: return 1.0f;
  }
  return 1.0f;
}

// Keeps the first error; later ones are dropped. The constant false lets bool functions fail with
// a single return.
bool SceneFileBuild::Fail(const std::string& file, const std::string& where, const std::string& what) {
  if (error_.empty()) error_ = file + ": " + (where.empty() ? std::string() : where + ": ") + what;
  return false;
}

// The lists hold pointers to the discarded objects, so they are emptied too. error_ is kept, and
// Done turns further steps into no-ops.
void SceneFileBuild::Abandon() {
  for (auto& r : roots_)
    if (GameObject* g = r.get()) Engine::Current().DiscardStaged(*g);
  roots_.clear();
  created_.clear();
  queue_.clear();
  assigns_.clear();
  overrides_.clear();
  index_.clear();
  phase_ = Phase::Done;
}

// ---- parse ----

void SceneFileBuild::RunParse() {
  if (ContentFile::ReadJson(file_, display_, doc_, error_) != ContentFile::Status::Ok) return;
  const auto objects = doc_.is_object() ? doc_.find("objects") : doc_.end();
  if (!doc_.is_object() || objects == doc_.end() || !objects->is_array()) {
    Fail(display_, "", "expected {\"objects\": [...]}");
    return;
  }
  for (auto it = doc_.begin(); it != doc_.end(); ++it)
    if (it.key() != "objects") {
      Fail(display_, "", "unknown key \"" + it.key() + "\"");
      return;
    }
  scopes_.push_back(Scope{nullptr, nullptr, &display_, nullptr});
  // Queue entries, inner scopes and field assignments keep pointers to scopes, so the elements of
  // scopes_ must not move while it grows.
  Scope* scene = &scopes_.back();
  total_ = 0;
  for (size_t i = 0; i < objects->size(); ++i) {
    queue_.push_back({&(*objects)[i], nullptr, scene, i, 0});
    total_ += CountObjects((*objects)[i]);
  }
  created_.reserve(total_);
  phase_ = Phase::Create;
}

// Only for progress: how many objects the build will create. Broken parts count as one and
// are reported when the build reaches them. A loop, not recursion: a file may nest deeper than
// the stack allows before the build refuses it.
size_t SceneFileBuild::CountObjects(const json& node) {
  // The prefabs being expanded on the way to a node, as a chain of links: a prefab inside itself
  // is counted once.
  struct Open {
    const PrefabFile* file;
    size_t outer;  // index in `chain`, or npos
  };
  constexpr size_t npos = size_t(-1);
  std::vector<Open> chain;
  struct Item {
    const json* node;
    size_t open;
    int depth;
  };
  std::vector<Item> stack{{&node, npos, 0}};
  size_t n = 0;
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    const json& j = *item.node;
    if (!j.is_object() || item.depth > kMaxObjectDepth) {
      ++n;
      continue;
    }
    // A placed prefab counts through its root, not as itself: an instance of a prefab with a root
    // and two children adds 3, not 4.
    bool expanded = false;
    const auto prefab = j.find("prefab");
    if (prefab != j.end() && prefab->is_string()) {
      std::string ignored;
      auto file = prefabs_->Get(prefab->get<std::string>(), ignored);
      bool inside = false;
      // Follows the links outward only, so two siblings may place the same prefab and both are
      // counted in full.
      for (size_t k = item.open; k != npos && !inside; k = chain[k].outer) inside = chain[k].file == file.get();
      if (file && !inside) {
        chain.push_back({file.get(), item.open});
        stack.push_back({&file->root, chain.size() - 1, item.depth});
        expanded = true;
      }
    }
    if (!expanded) ++n;
    // Children written on an instance belong to the placing file, so they keep item.open rather
    // than the new link.
    const auto children = j.find("children");
    if (children != j.end() && children->is_array())
      for (const json& c : *children) stack.push_back({&c, item.open, item.depth + 1});
  }
  return n;
}

// ---- objects ----

void SceneFileBuild::RunCreate() {
  // Taking from the front and adding children at the back creates level by level: a parent exists
  // before its children, and siblings keep their file order.
  for (int k = 0; k < kObjectsPerStep && !queue_.empty(); ++k) {
    const Pending p = queue_.front();
    queue_.pop_front();
    if (!CreateNode(*p.node, p.parent, p.scope, p.index, p.depth)) return;
  }
  // Overrides wait until the queue is empty, because their paths may name any object of the
  // instance.
  if (queue_.empty()) {
    // Inner placements first, so the file that places an instance has the last word.
    std::stable_sort(overrides_.begin(), overrides_.end(),
                     [](const InstanceOverrides& a, const InstanceOverrides& b) { return a.depth > b.depth; });
    phase_ = Phase::Overrides;
  }
}

// Creates one object with its properties and components and queues its children instead of
// recursing, so deep children cost no stack. Null means Fail has been called.
GameObject* SceneFileBuild::CreateNode(const json& node, Transform* parent, Scope* scope, size_t index, int depth) {
  const std::string& file = *scope->file;
  if (!node.is_object()) {
    Fail(file, ChildPath(parent, NameOrIndex(node, index)), "expected an object");
    return nullptr;
  }
  if (depth >= kMaxObjectDepth) {
    Fail(file, ChildPath(parent, NameOrIndex(node, index)),
         "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    return nullptr;
  }
  if (node.contains("prefab")) return CreateInstance(node, parent, scope, index, depth);

  const auto name = node.find("name");
  GameObject& o = Engine::Current().CreateStaged(
      name != node.end() && name->is_string() ? name->get<std::string>() : std::string("GameObject"), parent);
  created_.push_back(&o);
  if (!parent) roots_.emplace_back(&o);

  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    if (key == "components" || key == "children") continue;
    std::string what;
    switch (SetProperty(o, key, *it, what)) {
      case Prop::Set: break;
      case Prop::Bad: Fail(file, o.Path(), what); return nullptr;
      case Prop::NotOne: Fail(file, o.Path(), "unknown key \"" + key + "\""); return nullptr;
    }
  }

  if (const auto comps = node.find("components"); comps != node.end()) {
    if (!comps->is_array()) {
      Fail(file, o.Path(), "components: expected an array");
      return nullptr;
    }
    for (size_t i = 0; i < comps->size(); ++i)
      if (!AddComponentEntry(o, (*comps)[i], i, scope)) return nullptr;
  }

  if (const auto kids = node.find("children"); kids != node.end()) {
    if (!kids->is_array()) {
      Fail(file, o.Path(), "children: expected an array");
      return nullptr;
    }
    for (size_t i = 0; i < kids->size(); ++i) queue_.push_back({&(*kids)[i], &o.transform(), scope, i, depth + 1});
  }
  return &o;
}

// Creates the prefab's root in place of the entry, then applies the entry's own properties on top.
// The root is read in a new scope, so its references resolve inside the prefab, while children
// written on the entry stay in the placing file's scope.
GameObject* SceneFileBuild::CreateInstance(const json& node, Transform* parent, Scope* scope, size_t index,
                                           int depth) {
  const std::string& file = *scope->file;
  const json& pathJson = node["prefab"];
  if (!pathJson.is_string()) {
    Fail(file, ChildPath(parent, NameOrIndex(node, index)), "prefab: expected a path such as \"prefabs/Checkpoint.json\"");
    return nullptr;
  }
  const std::string& path = pathJson.get_ref<const std::string&>();
  const auto name = node.find("name");
  const std::string where =
      ChildPath(parent, name != node.end() && name->is_string() ? name->get<std::string>() : StemOf(path));
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!Allowed(it.key(), kInstanceKeys)) {
      Fail(file, where,
           "unknown key \"" + it.key() + "\"" +
               (it.key() == "components" ? " (a prefab instance changes components through \"overrides\")" : ""));
      return nullptr;
    }
  // One walk outward does both checks. Comparing with the enclosing prefabs catches a cycle such
  // as A placing B placing A; the count includes the scene's own scope, so a prefab placed by the
  // scene has nesting 1.
  int nesting = 0;
  for (const Scope* s = scope; s; s = s->outer, ++nesting)
    if (s->prefab && s->prefab->path == path) {
      Fail(file, where, "prefab " + path + " places itself");
      return nullptr;
    }
  // A prefab's root placing another prefab recurses here once per level.
  if (nesting > kMaxPrefabNesting) {
    Fail(file, where, "prefabs nest deeper than " + std::to_string(kMaxPrefabNesting) + " levels");
    return nullptr;
  }
  std::string error;
  std::shared_ptr<const PrefabFile> prefab = prefabs_->Get(path, error);
  if (!prefab) {
    Fail(file, where, "prefab: " + error);
    return nullptr;
  }
  // Scopes, queue entries and assignments point into this prefab's JSON; holding it keeps them
  // valid until RunFields clears them.
  held_.push_back(prefab);
  scopes_.push_back(Scope{scope, prefab.get(), &prefab->display, nullptr});
  Scope* inner = &scopes_.back();

  // Index and depth are passed on unchanged, because the root stands where the entry stands and
  // adds no level.
  GameObject* root = CreateNode(prefab->root, parent, inner, index, depth);
  if (!root) return nullptr;
  // Set only now, which is early enough: reference paths are first resolved in the Fields phase,
  // when each prefab scope has its root.
  inner->root = root;
  // A nameless root takes the file's stem, "Checkpoint" for prefabs/Checkpoint.json, unless the
  // entry names it below.
  if (!prefab->root.contains("name")) root->name = StemOf(path);

  // Set now so later error lines show the instance's name and pose; set again after the
  // overrides of inner placements (see ApplyOverrides).
  for (auto it = node.begin(); it != node.end(); ++it) {
    std::string what;
    if (SetProperty(*root, it.key(), *it, what) == Prop::Bad) {
      Fail(file, root->Path(), what);
      return nullptr;
    }
  }
  // 0 for an entry in the scene, 1 for one in a prefab the scene places, and so on. Higher values
  // are applied first.
  int scopeDepth = 0;
  for (const Scope* s = scope; s->outer; s = s->outer) ++scopeDepth;
  overrides_.push_back({root, &node, scope, scopeDepth});

  if (const auto kids = node.find("children"); kids != node.end()) {
    if (!kids->is_array()) {
      Fail(file, root->Path(), "children: expected an array");
      return nullptr;
    }
    // Queued after the prefab's own children, so they follow them in child order.
    for (size_t i = 0; i < kids->size(); ++i)
      queue_.push_back({&(*kids)[i], &root->transform(), scope, i, depth + 1});
  }
  return root;
}

// Adds the component and its enabled state now but only queues its fields, since a field may refer
// to an object that has not been created yet.
bool SceneFileBuild::AddComponentEntry(GameObject& o, const json& entry, size_t index, const Scope* scope) {
  const std::string& file = *scope->file;
  const std::string at = "components: element " + std::to_string(index);
  if (!entry.is_object()) return Fail(file, o.Path(), at + ": expected {\"type\": ..., \"fields\": {...}}");
  const auto typeName = entry.find("type");
  if (typeName == entry.end() || !typeName->is_string()) return Fail(file, o.Path(), at + ": expected a \"type\" name");
  const std::string& name = typeName->get_ref<const std::string&>();
  const TypeInfo* type = Registry::Get().Find(name);
  if (!type || type->kind != TypeInfo::Kind::Component) return Fail(file, o.Path(), "unknown component type " + name);
  if (type == Registry::Get().Find<Transform>())
    return Fail(file, o.Path(), "Transform: set through the object's \"transform\" entry, not as a component");
  for (auto it = entry.begin(); it != entry.end(); ++it)
    if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
      return Fail(file, o.Path(), name + ": unknown key \"" + it.key() + "\"");
  Component* c = o.AddComponent(*type);
  if (!c) return Fail(file, o.Path(), name + ": an abstract type cannot be added");
  if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
    if (!enabled->is_boolean()) return Fail(file, o.Path(), name + ".enabled: expected true or false");
    c->SetEnabled(enabled->get<bool>());
  }
  if (const auto fields = entry.find("fields"); fields != entry.end()) {
    if (!fields->is_object()) return Fail(file, o.Path(), name + ": fields: expected an object of field values");
    for (auto it = fields->begin(); it != fields->end(); ++it)
      if (!QueueField(*c, it.key(), *it, scope)) return false;
  }
  return true;
}

// Checks that the field exists and can be written; the value itself is checked when RunFields sets
// it. Overrides are queued after the values from creation, so they win: a prefab's 5 is set first,
// then the scene's 8.
bool SceneFileBuild::QueueField(Component& c, const std::string& name, const json& value, const Scope* scope) {
  const FieldInfo* field = c.type()->Field(name);
  const std::string& file = *scope->file;
  const std::string label = c.TypeName() + "." + name;
  if (!field) return Fail(file, c.gameObject().Path(), label + ": no such field");
  if (field->isStatic) return Fail(file, c.gameObject().Path(), label + ": a static field cannot be set from a file");
  if (field->readOnly || !field->set) return Fail(file, c.gameObject().Path(), label + ": read-only");
  // The scope is that of the file the value stands in: a reference in an override resolves from
  // the placing file, not from the prefab.
  assigns_.push_back({&c, field, &value, scope});
  return true;
}

// ---- overrides ----

void SceneFileBuild::RunOverrides() {
  for (int k = 0; k < kOverridesPerStep && overridesDone_ < overrides_.size(); ++k)
    if (!ApplyOverrides(overrides_[overridesDone_++])) return;
  if (overridesDone_ == overrides_.size()) phase_ = Phase::Fields;
}

// Applies one instance's "overrides", keyed by object, then the entry's own properties. Properties
// change at once; component fields go through QueueField and wait for the Fields phase.
bool SceneFileBuild::ApplyOverrides(const InstanceOverrides& rec) {
  const std::string& file = *rec.scope->file;
  const json& instance = *rec.instance;
  if (const auto overrideSet = instance.find("overrides"); overrideSet != instance.end()) {
    if (!overrideSet->is_object())
      return Fail(file, rec.root->Path(), "overrides: expected an object keyed by paths inside the instance");
    for (auto it = overrideSet->begin(); it != overrideSet->end(); ++it) {
      // Override keys are paths of names below the instance root; "" is the root.
      PathScope below;
      below.from = rec.root;
      GameObject* target = ResolvePath(it.key(), below, {});
      if (!target) return Fail(file, rec.root->Path(), "overrides: no object \"" + it.key() + "\" in the instance");
      if (!it->is_object()) return Fail(file, target->Path(), "overrides: expected an object");
      for (auto p = it->begin(); p != it->end(); ++p) {
        if (p.key() == "components") {
          if (!ApplyComponentOverrides(*target, *p, rec.scope)) return false;
          continue;
        }
        std::string what;
        switch (SetProperty(*target, p.key(), *p, what)) {
          case Prop::Set: break;
          case Prop::Bad: return Fail(file, target->Path(), "overrides: " + what);
          case Prop::NotOne: return Fail(file, target->Path(), "overrides: unknown key \"" + p.key() + "\"");
        }
      }
    }
  }
  // The placing entry's own name and pose win over what the prefab's inner placements set.
  for (auto it = instance.begin(); it != instance.end(); ++it) {
    std::string what;
    SetProperty(*rec.root, it.key(), *it, what);  // checked when the instance was created
  }
  return true;
}

bool SceneFileBuild::ApplyComponentOverrides(GameObject& target, const json& overrideSet, const Scope* scope) {
  const std::string& file = *scope->file;
  if (!overrideSet.is_object())
    return Fail(file, target.Path(), "overrides: components: expected an object keyed by component type");
  for (auto it = overrideSet.begin(); it != overrideSet.end(); ++it) {
    // "Timer" is the first Timer on the object, "Timer[1]" the second.
    const std::string& key = it.key();
    std::string_view typeText;
    int index = 0;
    if (!SplitComponentSuffix(key, typeText, index))
      return Fail(file, target.Path(), "overrides: \"" + key + "\" is not Type or Type[index]");
    const std::string typeName(typeText);
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Component)
      return Fail(file, target.Path(), "unknown component type " + typeName);
    if (type == Registry::Get().Find<Transform>())
      return Fail(file, target.Path(), "Transform: overridden through \"transform\", not as a component");
    // An override changes components that are there; it cannot add one, so a missing type or index
    // is an error.
    Component* c = target.GetComponent(*type, index);
    if (!c) return Fail(file, target.Path(), key + ": the object has no such component");
    if (!it->is_object()) return Fail(file, target.Path(), key + ": expected an object of field values");
    for (auto f = it->begin(); f != it->end(); ++f)
      if (!QueueField(*c, f.key(), *f, scope)) return false;
  }
  return true;
}

// ---- fields and references ----

void SceneFileBuild::RunFields() {
  Resolver refs(*this);
  for (int k = 0; k < kFieldsPerStep && fieldsDone_ < assigns_.size(); ++k) {
    const Assign& a = assigns_[fieldsDone_++];
    refs.holder = &a.component->gameObject();
    refs.scope = a.scope;
    std::string what;
    bool ok = false;
    // A setter may throw, for instance from a JSON conversion; caught here, it becomes an ordinary
    // error with file, object and field.
    try {
      ok = a.field->set(static_cast<void*>(a.component), *a.value, refs, what);
    } catch (const std::exception& e) {
      what = e.what();
    }
    if (!ok) {
      Fail(*a.scope->file, refs.holder->Path(), a.component->TypeName() + "." + a.field->name + ": " + what);
      return;
    }
  }
  if (fieldsDone_ < assigns_.size()) return;
  phase_ = Phase::Done;
  // The text and the bookkeeping are no longer needed; the roots wait for TakeRoots.
  assigns_ = {};
  index_ = {};
  created_ = {};
  overrides_ = {};
  scopes_.clear();
  held_.clear();
  // Released last, after the lists that point into it.
  doc_ = json();
}

// A null parent stands for the top level, where the scene's roots are. Names must not change once
// the index is built, and objects not created by this build are not in it.
GameObject* SceneFileBuild::ChildNamed(const GameObject* parent, std::string_view name) {
  if (!indexed_) {
    // Built once names are final (after overrides). emplace keeps the first of equal names,
    // and creation order is child order.
    index_.reserve(created_.size());
    for (GameObject* o : created_) {
      const Transform* p = o->transform().parent();
      index_.emplace(NodeKey{p ? &p->gameObject() : nullptr, o->name}, o);
    }
    indexed_ = true;
  }
  auto it = index_.find(NodeKey{parent, name});
  return it == index_.end() ? nullptr : it->second;
}

GameObject* SceneFileBuild::FindPath(std::string_view path, GameObject* holder, const Scope* scope, std::string& error) {
  // The start depends on the scope: the scene's root is null, the same value ChildNamed takes for
  // the top level, while a prefab's is its root object.
  PathScope where;
  where.root = scope->root;  // a prefab's paths start at its own root
  where.from = holder;
  where.topName = scope->prefab ? "prefab's root" : "scene's roots";
  where.childNamed = [](void* build, const GameObject* parent, std::string_view name) {
    return static_cast<SceneFileBuild*>(build)->ChildNamed(parent, name);
  };
  where.context = this;
  return ResolvePath(path, where, {.relative = true, .anchored = true, .strict = true}, &error);
}

}  // namespace eng
