/*
 * Turns a slash-separated path into one GameObject, starting from the objects a PathScope supplies
 * and under the rules PathOptions switches on. Walker::Resolve picks the start from the path's
 * first characters, then either walks down from it segment by segment or searches several possible
 * starts, walking the remaining segments from each. Failure is a nullptr, with the reason in error
 * when the caller passed one. Component keys such as "Light[2]" are split separately.
 */
#include "engine/core/ObjectPath.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

namespace {

// The k of a "#k" segment; -1 when the rest is not a plain decimal number ("#x", "#1a", "#").
int SegmentIndex(std::string_view seg) {
  int k = 0;
  const char* end = seg.data() + seg.size();
  auto [ptr, ec] = std::from_chars(seg.data() + 1, end, k);
  // from_chars accepts a minus sign for an int, so "#-0" would pass as 0 without the '-' test. A
  // number too large for int sets ec and also gives -1.
  return ec == std::errc() && ptr == end && seg.size() > 1 && seg[1] != '-' ? k : -1;
}

// Splits off the first segment of `rest`.
std::string_view NextSegment(std::string_view& rest) {
  // "a/b" yields "a" and leaves "b"; "a/" leaves nothing, so it walks like "a", while "a//b"
  // yields an empty segment in the middle.
  const size_t slash = rest.find('/');
  const std::string_view seg = rest.substr(0, slash);
  rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  return seg;
}

struct Walker {
  std::string_view path;
  const PathScope& scope;
  const PathOptions& options;
  std::string* error;

  bool Visible(const GameObject& o) const { return !options.activeOnly || o.activeInHierarchy(); }

  GameObject* Fail(std::string text) const {
    if (error) *error = std::move(text);
    return nullptr;
  }

  // The child of `parent` (nullptr: the top level) that a segment names.
  GameObject* Child(GameObject* parent, std::string_view seg) const {
    // With childIndex on, a '#' segment is never tried as a name. The index counts inactive
    // children too: if activeOnly hides child 1, "#1" fails and does not slide to the next one.
    if (options.childIndex && seg.starts_with('#')) {
      const int k = SegmentIndex(seg);
      if (k < 0) return nullptr;
      GameObject* o = nullptr;
      if (parent) {
        const auto& kids = parent->transform().children();
        if (k < int(kids.size())) o = &kids[k]->gameObject();
      } else if (k < int(scope.roots.size())) {
        o = scope.roots[k];
      }
      return o && Visible(*o) ? o : nullptr;
    }
    // The hook is not told about activeOnly, so that option uses the scans below, which pass over
    // an inactive object to a later active one of the same name.
    if (scope.childNamed && !options.activeOnly) return scope.childNamed(scope.context, parent, seg);
    if (parent) {
      for (Transform* t : parent->transform().children())
        if (t->gameObject().name == seg && Visible(t->gameObject())) return &t->gameObject();
      return nullptr;
    }
    for (auto list : {scope.roots, scope.moreRoots})
      for (GameObject* r : list)
        if (r->name == seg && Visible(*r)) return r;
    return nullptr;
  }

  bool IsTop(const GameObject& o) const {
    return scope.root ? &o == scope.root : o.transform().parent() == nullptr;
  }

  // Walks `rest` from `cur` (or from the top level when `atTop`).
  GameObject* Walk(GameObject* cur, bool atTop, std::string_view rest) const {
    if (!cur && !atTop) return Fail("no object at " + std::string(path));
    while (!rest.empty()) {
      const std::string_view seg = NextSegment(rest);
      if (seg.empty() && options.strict) return Fail("\"" + std::string(path) + "\": empty name in the path");
      if (options.relative && seg == ".") continue;
      if (options.relative && seg == "..") {
        // atTop is tested first because cur may still be null there.
        if (atTop || IsTop(*cur)) return Fail("\"" + std::string(path) + "\" climbs above the " + scope.topName);
        cur = &cur->transform().parent()->gameObject();
        continue;
      }
      GameObject* next = Child(atTop ? nullptr : cur, seg);
      if (!next) {
        std::string text = "no object at " + std::string(path);
        if (!path.starts_with('/') && scope.from) text += " (from " + scope.from->Path() + ")";
        return Fail(std::move(text));
      }
      cur = next;
      atTop = false;
    }
    // Still null when the path named nothing below the top level, as "/" does without a scope
    // root.
    if (!cur) return Fail("no object at " + std::string(path));
    return cur;
  }

  GameObject* SearchBelow(GameObject& o, std::string_view first, std::string_view rest) const {
    // An inactive object hides its whole subtree when activeOnly is set.
    if (!Visible(o)) return nullptr;
    if (o.name == first)
      if (GameObject* f = Walk(&o, false, rest)) return f;
    for (Transform* c : o.transform().children())
      if (GameObject* f = SearchBelow(c->gameObject(), first, rest)) return f;
    return nullptr;
  }

  // Every object named like the first segment may start the path.
  GameObject* Search(std::string_view rest, bool fromTop) const {
    // Must be worked out before NextSegment consumes rest. Given roots A (with a child B) and B,
    // the name "B" finds A's child, but "B/C" tries root B first and A's child only if that fails.
    const bool onlyName = !fromTop && rest.find('/') == std::string_view::npos;
    const std::string_view first = NextSegment(rest);
    // A path tries the roots of that name before any deeper object; a name alone is simply the
    // first such object, depth-first.
    if (!onlyName)
      for (auto list : {scope.roots, scope.moreRoots})
        for (GameObject* r : list)
          if (r->name == first && Visible(*r))
            if (GameObject* f = Walk(r, false, rest)) return f;
    if (!fromTop)
      for (auto list : {scope.roots, scope.moreRoots})
        for (GameObject* r : list)
          if (GameObject* f = SearchBelow(*r, first, rest)) return f;
    return Fail("no object at " + std::string(path));
  }

  GameObject* Resolve() const {
    std::string_view rest = path;
    if (rest.starts_with('/')) {
      rest.remove_prefix(1);
      // Search tries each root with the first name, where Walk would commit to the first match.
      // Under a scope root, the first segment names a child of that root.
      if (options.search && !scope.root) return Search(rest, true);
      return Walk(scope.root, !scope.root, rest);
    }
    // Must precede the anchored test, which would otherwise reject "./" and "../" paths.
    if (options.relative && rest.starts_with('.')) return Walk(scope.from, false, rest);
    if (options.anchored)
      return Fail("\"" + std::string(path) + "\": " +
                  (options.relative ? "a reference path starts with /, ./ or ../" : "a path starts with /"));
    if (options.search) return Search(rest, false);
    return Walk(scope.from, false, rest);
  }
};

}  // namespace

GameObject* ResolvePath(std::string_view path, const PathScope& scope, const PathOptions& options, std::string* error) {
  return Walker{path, scope, options, error}.Resolve();
}

// Active scene roots are scanned before persistent ones, so they win when names are equal.
PathScope LoadedScope() {
  Engine& e = Engine::Current();
  PathScope scope;
  scope.roots = e.ActiveScene().roots();
  scope.moreRoots = e.PersistentScene().roots();
  return scope;
}

bool SplitComponentSuffix(std::string_view key, std::string_view& type, int& index) {
  type = key;
  index = 0;
  const size_t open = key.find('[');
  if (open == std::string_view::npos || !key.ends_with(']')) return true;
  type = key.substr(0, open);
  const std::string_view digits = key.substr(open + 1, key.size() - open - 2);
  // "Light[2]" gives "Light" and 2, and plain "Light" gives index 0; "Light[]" and "Light[x]"
  // return false with type already cut. Four digits stop at 9999, so the conversion below cannot
  // overflow.
  if (digits.empty() || digits.size() > 4) return false;
  for (char ch : digits)
    if (ch < '0' || ch > '9') return false;
  std::from_chars(digits.data(), digits.data() + digits.size(), index);
  return true;
}

}  // namespace eng
