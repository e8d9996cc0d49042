#pragma once
// The UI model of the running engine: the canvases, every element's layout, hit-testing and the
// list of what to draw. It keeps flat lists of the visible elements, in drawing order, rebuilt only
// when something that changes them happens (an element shown, hidden, added or destroyed, a canvas
// group's flags, a graphic's raycastTarget, a canvas's sort order); layout is recomputed only for
// elements whose own rect fields, Transform or parent's rect changed. The headless runner keeps all
// of this; only the drawing is skipped.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Canvas;
class CanvasGroup;

class UiSystem final : public System {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  /// The UI system of the running engine, or nullptr.
  static UiSystem* Current();
  /// Tells the UI that its element lists must be rebuilt before they are next used.
  static void MarkDirty();
  /// Tells the UI that some RectTransform's fields changed.
  static void NoteRectChange();

  /// Brings every visible element's layout up to date (cheap when nothing changed).
  void Refresh();
  /// The topmost element whose graphic catches the pointer at a screen point, or nullptr. Uses the
  /// layout of the last Refresh; call Refresh first when layout may have changed since.
  GameObject* Raycast(Vec2 screen);
  /// Every element under a screen point that catches the pointer, topmost first.
  void RaycastAll(Vec2 screen, std::vector<GameObject*>& out);
  /// What the UI draws now, back to front (refreshes first).
  const std::vector<UiDrawItem>& DrawList();
  /// Visible elements (objects with a RectTransform under an enabled canvas).
  size_t elementCount();

  /// The screen's size in pixels.
  static Vec2 screenSize();
  /// A point given in pixels of the 1280 × 720 reference screen, in pixels of the actual screen.
  static Vec2 ReferenceToScreen(Vec2 reference);

  /// Called by canvases when they are enabled.
  void AddCanvas(Canvas& canvas);
  /// The layout of one element, computed on demand (also for hidden elements).
  const RectTransform::Layout& EnsureLayout(RectTransform& rt);

 private:
  struct Element {
    RectTransform* rt;
    Transform* transform;
    Transform* parentTransform;  // when the lists were built: a change means a move in the tree
    int parent;        // index of the nearest element above, -1 for a canvas
    Graphic* graphic;  // the enabled graphic on the element, if any
    int group;         // index of the nearest canvas group above (or on it), -1 when none
    int mask = -1;     // index of the nearest element above with a RectMask, -1 when none
    // What the layout was last computed from, kept here so that checking an unchanged element
    // reads this array and the element's own Transform and RectTransform, nothing more.
    uint64_t version = 0;
    uint64_t stamp = 0;
    uint64_t parentStamp = 0;
    uint64_t rootKey = 0;
    Vec3 scale{0};
    Quat rotation{0, 0, 0, 0};
  };
  struct Group {
    CanvasGroup* group;
    int parent;
  };
  struct Hit {
    UiRect bounds;
    int element;
    bool exact;  // turned: test the exact shape after the bounds
  };
  void Rebuild();
  void Walk(Transform& t, int parentElement, int group, int mask, bool blocks, std::vector<int>& hitOrder);
  /// The screen rect that the masks above an element leave it, or none.
  std::optional<UiRect> ClipOf(const Element& e) const;
  bool Validate(RectTransform& rt, RectTransform* parent, uint64_t rootKey);
  void Compute(RectTransform& rt, RectTransform* parent);
  bool ExactContains(const Element& e, Vec2 p) const;
  RectTransform* ParentOf(RectTransform& rt) const;
  static uint64_t ScreenKey();

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Element> elements_;
  std::vector<Group> groups_;
  std::vector<Hit> hits_;  // topmost first
  std::vector<UiDrawItem> draw_;
  bool dirty_ = true;
  bool hitsStale_ = true;
  uint64_t stampCounter_ = 0;
  uint64_t rectChanges_ = 0;      // bumped by every RectTransform change
  uint64_t rectChangesSeen_ = ~uint64_t(0);
};

}  // namespace eng
