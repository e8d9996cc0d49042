#pragma once
// Object paths: names separated by "/", walked from a starting point. One walker serves the
// engine's Find, the automation interface, scene-file references and prefab overrides; where
// their grammars differ, that is an option (see docs/architecture.md).
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace eng {

class GameObject;

struct PathOptions {
  bool activeOnly = false;  // only objects active in the hierarchy
  bool childIndex = false;  // a segment "#k" is the child at position k (at the top: the k-th of `roots`)
  bool relative = false;    // ".", "..", "./X", "../Y" start at `from`; a path may not climb above the top
  bool anchored = false;    // a path starts with "/" (or "." when relative); anything else is an error
  bool search = false;      // every object named like the first segment may start the path: the
                            // roots first, then (for a path not starting with "/") any object, depth-first
  bool strict = false;      // an empty name between slashes is an error
};

/// Where a path starts.
struct PathScope {
  std::span<GameObject* const> roots;      // the top level, in order
  std::span<GameObject* const> moreRoots;  // searched after `roots` by name; never by "#k"
  GameObject* root = nullptr;              // when set, "/" is this object (a prefab's root), not the top
  GameObject* from = nullptr;              // where relative paths, and plain ones without `search`, start
  const char* topName = "roots";           // for "climbs above the <topName>"
  // A faster lookup of a child by name (the first of equal names; nullptr parent: the top level).
  GameObject* (*childNamed)(void* context, const GameObject* parent, std::string_view name) = nullptr;
  void* context = nullptr;
};

/// The object at `path`, or nullptr, with the reason in `error` when one is given.
GameObject* ResolvePath(std::string_view path, const PathScope& scope, const PathOptions& options,
                        std::string* error = nullptr);

/// The active scene's roots, then the persistent ones (moreRoots): the scope of live lookups.
PathScope LoadedScope();

/// A component key: "Timer" is {"Timer", 0}, "Timer[1]" is {"Timer", 1}. False when the brackets
/// hold anything but one to four digits.
bool SplitComponentSuffix(std::string_view key, std::string_view& type, int& index);

}  // namespace eng
