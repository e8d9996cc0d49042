/*
 * Flattens the live canvases into a list of rect elements and serves layout, hit tests and draw
 * items from it. MarkDirty asks for a Rebuild, which walks each root canvas depth first; Refresh
 * then goes over the list, parents before children, and recomputes only layouts whose inputs
 * differ. DrawList reads the elements back to front, the raycasts read the hit list front to back.
 * EnsureLayout brings one rect and its ancestors up to date without the list, using the same
 * cached layouts and stamps.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

namespace eng {

namespace {
UiSystem* g_ui = nullptr;

bool LiveCanvas(const GameObject& o) {
  for (auto& c : o.components())
    if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->isActiveAndEnabled()) return true;
  return false;
}

bool HasCanvasAbove(const GameObject& o) {
  for (Transform* t = o.transform().parent(); t; t = t->parent())
    if (LiveCanvas(t->gameObject())) return true;
  return false;
}

// Where an object sits in the loaded scenes, for ordering canvases of equal sort order.
std::vector<int> SceneOrder(const GameObject& o) {
  // Sibling indices from the root down, the root's own place first. Vectors compare element by
  // element, so {0, 3} comes before {1, 0}, and a parent comes before its children.
  std::vector<int> key;
  const Transform* t = &o.transform();
  while (t->parent()) {
    key.push_back(t->GetSiblingIndex());
    t = t->parent();
  }
  const GameObject& root = t->gameObject();
  const auto roots = LoadedRoots();
  // A root that is not among the loaded ones gets the count as its index and sorts last.
  key.push_back(int(std::find(roots.begin(), roots.end(), &root) - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}
}  // namespace

UiSystem::UiSystem(Engine&) { g_ui = this; }

UiSystem::~UiSystem() {
  // A newer system may have taken the pointer already; only the current one clears it.
  if (g_ui == this) g_ui = nullptr;
}

UiSystem* UiSystem::Current() { return g_ui; }

void UiSystem::MarkDirty() {
  if (g_ui) g_ui->dirty_ = true;
}

void UiSystem::NoteRectChange() {
  if (g_ui) ++g_ui->rectChanges_;
}

Vec2 UiSystem::screenSize() { return Vec2(float(Screen::width()), float(Screen::height())); }

Vec2 UiSystem::ReferenceToScreen(Vec2 reference) {
  // On a 1920 x 1080 screen the reference point (640, 360) becomes (960, 540).
  return reference * screenSize() / Vec2(1280.0f, 720.0f);
}

// Width in the upper 32 bits, height in the lower, so one comparison detects a change of either.
uint64_t UiSystem::ScreenKey() { return (uint64_t(uint32_t(Screen::width())) << 32) | uint32_t(Screen::height()); }

void UiSystem::AddCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(canvas)) == canvases_.end())
    canvases_.emplace_back(canvas);
  dirty_ = true;
}

void UiSystem::Rebuild() {
  dirty_ = false;
  // No real count equals this, so the next Refresh compares every element's version instead of
  // relying on the shortcut.
  rectChangesSeen_ = ~uint64_t(0);
  hitsStale_ = true;
  elements_.clear();
  groups_.clear();
  hits_.clear();

  struct Root {
    Canvas* canvas;
    std::vector<int> order;
  };
  std::vector<Root> roots;
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.get();
    // A canvas below another live canvas is reached by that one's walk; as a root of its own it
    // would be listed twice.
    if (!*c->live_ || !c->isActiveAndEnabled() || HasCanvasAbove(c->gameObject())) continue;
    roots.push_back({c, SceneOrder(c->gameObject())});
  }
  // Lower sorting orders come first and are drawn underneath; ties follow the scene order.
  std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
    return a.canvas->sortingOrder() != b.canvas->sortingOrder() ? a.canvas->sortingOrder() < b.canvas->sortingOrder()
                                                                : a.order < b.order;
  });

  std::vector<int> hitOrder;
  for (const Root& r : roots) Walk(r.canvas->transform(), -1, -1, -1, true, hitOrder);
  // Hits run opposite to drawing, so the first match is the topmost element. Bounds are filled in
  // by Refresh.
  for (auto it = hitOrder.rbegin(); it != hitOrder.rend(); ++it) hits_.push_back({UiRect{}, *it, false});
}

void UiSystem::Walk(Transform& t, int parentElement, int group, int mask, bool blocks, std::vector<int>& hitOrder) {
  GameObject& o = t.gameObject();
  if (!o.activeInHierarchy()) return;
  RectTransform* rt = nullptr;
  Graphic* graphic = nullptr;
  CanvasGroup* cg = nullptr;
  bool masks = false;
  // One pass over the components instead of a lookup per type; the first live one of a kind is
  // used.
  for (auto& c : o.components()) {
    Component* p = c.get();
    if (auto* x = dynamic_cast<RectTransform*>(p)) {
      if (!rt && *x->live_) rt = x;
    } else if (auto* g = dynamic_cast<Graphic*>(p)) {
      if (!graphic && *g->live_) graphic = g;
    } else if (auto* k = dynamic_cast<CanvasGroup*>(p)) {
      if (!cg && *k->live_) cg = k;
    } else if (auto* m = dynamic_cast<RectMask*>(p)) {
      masks = masks || m->enabled();
    }
  }
  if (cg) {
    // Groups form a chain through parent indices, which DrawList follows to multiply alphas.
    // Blocking is and-ed on the way down, so a group cannot turn it back on below one that
    // switched it off.
    groups_.push_back({cg, group});
    group = int(groups_.size()) - 1;
    blocks = blocks && cg->blocksRaycasts();
  }
  if (rt) {
    const int index = int(elements_.size());
    elements_.push_back({rt, &t, t.parent(), parentElement, graphic, group});
    // Set before `mask` moves on to this element, so a mask clips what is below it and not itself.
    elements_.back().mask = mask;
    elements_.back().stamp = ~uint64_t(0);  // never seen: compared, it differs from every layout
    if (graphic && graphic->raycastTarget() && blocks) hitOrder.push_back(index);
    // An object without a RectTransform skips this, and its children are laid out against the
    // nearest rect above.
    parentElement = index;
    if (masks) mask = index;
  }
  for (Transform* child : t.children()) Walk(*child, parentElement, group, mask, blocks, hitOrder);
}

bool UiSystem::Validate(RectTransform& rt, RectTransform* parent, uint64_t rootKey) {
  RectTransform::Layout& l = *rt.layout_;
  // Of the Transform only scale and rotation matter; comparing them directly is cheaper than its
  // version, which walks up the tree.
  const Transform& t = rt.gameObject().transform();
  // A recomputed parent gets a new stamp, so a child sees the change by comparing one number. The
  // parent must therefore be validated first.
  const uint64_t parentStamp = parent ? parent->layout_->stamp : 0;
  // Only a root depends on the screen size directly; the others get it through the parent's stamp.
  const uint64_t key = parent ? 0 : rootKey;
  if (l.valid && l.ownVersion == rt.version_ && l.parent == parent && l.parentStamp == parentStamp &&
      l.rootKey == key && l.localScale == t.localScale() && l.localRotation == t.localRotation())
    return false;
  Compute(rt, parent);
  hitsStale_ = true;
  l.valid = true;
  l.localScale = t.localScale();
  l.localRotation = t.localRotation();
  l.ownVersion = rt.version_;
  l.parent = parent;
  l.parentStamp = parentStamp;
  l.rootKey = key;
  l.stamp = ++stampCounter_;
  return true;
}

void UiSystem::Compute(RectTransform& rt, RectTransform* parent) {
  RectTransform::Layout& l = *rt.layout_;
  if (!parent) {
    // A canvas: the whole screen, in canvas units.
    const Vec2 screen = screenSize();
    const Canvas* canvas = rt.gameObject().GetComponent<Canvas>();
    const float s = canvas ? canvas->ScaleFor(screen.x, screen.y) : 1.0f;
    // At scale 1.5 a 1920 x 1080 screen is 1280 x 720 canvas units, with the origin in the middle.
    // The negative scale below turns y from up to down: y = 360 lands on pixel row 0.
    const Vec2 size = screen / s;
    l.scale = s;
    l.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    l.toScreen = {s, 0, 0, -s, screen.x * 0.5f, screen.y * 0.5f};
  } else {
    const RectTransform::Layout& p = *parent->layout_;
    const Vec2 pmin = p.rect.min();
    const Vec2 psize = p.rect.size();
    // Anchors are fractions of the parent's rect and the size delta adds to their span. In a
    // parent 200 wide, anchors 0 and 1 with delta -20 give width 180; anchors both at 0.5 with
    // delta 50 give 50.
    const Vec2 amin = pmin + rt.anchorMin_ * psize;
    const Vec2 amax = pmin + rt.anchorMax_ * psize;
    const Vec2 size = (amax - amin) + rt.sizeDelta_;
    const Vec2 pivotAt = amin + (amax - amin) * rt.pivot_ + rt.anchoredPosition_;
    // The local origin is the pivot, so rotation and scale turn around it.
    l.rect = {-rt.pivot_.x * size.x, -rt.pivot_.y * size.y, size.x, size.y};
    const Transform& t = rt.gameObject().transform();
    const Vec3 scale = t.localScale();
    // The layout is flat: only the angle of the turned x axis within the plane is used.
    const Vec3 xAxis = t.localRotation() * Vec3(1, 0, 0);
    const float angle = std::atan2(xAxis.y, xAxis.x);
    const float cs = std::cos(angle), sn = std::sin(angle);
    const UiAffine local{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pivotAt.x, pivotAt.y};
    l.toScreen = p.toScreen * local;
    l.scale = p.scale;
  }
  const UiRect& r = l.rect;
  // All four corners are needed, since under rotation any of them can be the extreme one.
  const Vec2 corners[4] = {l.toScreen.Apply({r.x, r.y}), l.toScreen.Apply({r.x, r.y + r.height}),
                           l.toScreen.Apply({r.x + r.width, r.y + r.height}), l.toScreen.Apply({r.x + r.width, r.y})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  l.screenBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  // Without these terms the bounds equal the rect itself and hit tests can skip the exact check.
  l.rotated = std::abs(l.toScreen.b) > 1e-6f || std::abs(l.toScreen.c) > 1e-6f;
}

void UiSystem::Refresh() {
  if (dirty_) Rebuild();
  const uint64_t rootKey = ScreenKey();
  // Without a RectTransform change since the last pass, only Transforms can have moved anything.
  const bool rectsChanged = rectChanges_ != rectChangesSeen_;
  rectChangesSeen_ = rectChanges_;
  for (size_t i = 0; i < elements_.size(); ++i) {
    Element& e = elements_[i];
    const Transform& t = *e.transform;
    if (t.parent() != e.parentTransform) {
      // Moved to another parent: the lists change, not only the layout.
      Rebuild();
      // The increment wraps this to 0 and the pass starts over. The rebuild replaced the list, so
      // `e` must not be used again.
      i = size_t(-1);
      continue;
    }
    const uint64_t parentStamp = e.parent >= 0 ? elements_[size_t(e.parent)].stamp : 0;
    const uint64_t key = e.parent >= 0 ? 0 : rootKey;
    // The element's own copies of the inputs are checked first, to spare most elements a visit to
    // their layout.
    if ((!rectsChanged || e.version == e.rt->version_) && e.parentStamp == parentStamp && e.rootKey == key &&
        e.scale == t.localScale() && e.rotation == t.localRotation())
      continue;
    Validate(*e.rt, e.parent >= 0 ? elements_[size_t(e.parent)].rt : nullptr, rootKey);
    e.version = e.rt->version_;
    e.parentStamp = parentStamp;
    e.rootKey = key;
    e.scale = t.localScale();
    e.rotation = t.localRotation();
    // Stamps are compared because EnsureLayout may have recomputed this layout between passes, in
    // which case Validate reports no change.
    if (e.stamp != e.rt->layout_->stamp) {
      e.stamp = e.rt->layout_->stamp;
      hitsStale_ = true;
    }
  }
  if (hitsStale_) {
    for (Hit& h : hits_) {
      const RectTransform::Layout& l = *elements_[size_t(h.element)].rt->layout_;
      h.bounds = l.screenBounds;
      h.exact = l.rotated;
    }
    hitsStale_ = false;
  }
}

bool UiSystem::ExactContains(const Element& e, Vec2 p) const {
  const RectTransform::Layout& l = *e.rt->layout_;
  UiAffine inv;
  // The point is taken back into the element's own space. A transform without an inverse, such as
  // a zero scale, contains nothing.
  return l.toScreen.Inverse(inv) && l.rect.Contains(inv.Apply(p));
}

std::optional<UiRect> UiSystem::ClipOf(const Element& e) const {
  std::optional<UiRect> clip;
  // Intersects the screen bounds of every mask above: 0..100 and 60..200 leave 60..100. Masks that
  // do not overlap leave a size of zero, while no mask at all gives an empty optional. A rotated
  // mask clips by its bounding box.
  for (int m = e.mask; m >= 0; m = elements_[size_t(m)].mask) {
    const UiRect b = elements_[size_t(m)].rt->layout_->screenBounds;
    if (!clip) {
      clip = b;
      continue;
    }
    const float x0 = std::max(clip->x, b.x), y0 = std::max(clip->y, b.y);
    const float x1 = std::min(clip->x + clip->width, b.x + b.width), y1 = std::min(clip->y + clip->height, b.y + b.height);
    clip = UiRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  return clip;
}

GameObject* UiSystem::Raycast(Vec2 screen) {
  // Works on the layouts of the last pass unless something is flagged, which keeps repeated
  // pointer queries cheap.
  if (dirty_ || hitsStale_) Refresh();
  for (const Hit& h : hits_) {
    // Cheapest test first: the bounding box, then the exact shape if rotated, then the masks.
    if (!h.bounds.Contains(screen)) continue;
    const Element& e = elements_[size_t(h.element)];
    if (h.exact && !ExactContains(e, screen)) continue;
    if (e.mask >= 0 && !ClipOf(e)->Contains(screen)) continue;
    return &e.rt->gameObject();
  }
  return nullptr;
}

void UiSystem::RaycastAll(Vec2 screen, std::vector<GameObject*>& out) {
  // Same tests as Raycast, but collecting every match, topmost first; earlier contents of `out`
  // are dropped.
  out.clear();
  if (dirty_ || hitsStale_) Refresh();
  for (const Hit& h : hits_) {
    if (!h.bounds.Contains(screen)) continue;
    const Element& e = elements_[size_t(h.element)];
    if (h.exact && !ExactContains(e, screen)) continue;
    if (e.mask >= 0 && !ClipOf(e)->Contains(screen)) continue;
    out.push_back(&e.rt->gameObject());
  }
}

size_t UiSystem::elementCount() {
  if (dirty_) Refresh();
  return elements_.size();
}

const std::vector<UiDrawItem>& UiSystem::DrawList() {
  Refresh();
  draw_.clear();
  for (const Element& e : elements_) {
    if (!e.graphic) continue;
    float alpha = e.graphic->color.w;
    // Alphas multiply up the chain: a color at 0.8 inside two groups at 0.5 is drawn at 0.2, and
    // anything at 0 is left out.
    for (int g = e.group; g >= 0; g = groups_[size_t(g)].parent) alpha *= groups_[size_t(g)].group->alpha();
    if (alpha <= 0) continue;
    const RectTransform::Layout& l = *e.rt->layout_;
    const UiAffine& m = l.toScreen;
    // The lengths of the matrix columns are the scales in pixels per unit, whatever the rotation.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = std::sqrt(m.c * m.c + m.d * m.d);
    const float w = l.rect.width * sx, h = l.rect.height * sy;
    // The local origin is the pivot; on the screen the rect hangs from it, y down.
    const Vec2 pivot(l.rect.width != 0 ? -l.rect.x / l.rect.width : 0.5f,
                     l.rect.height != 0 ? 1.0f + l.rect.y / l.rect.height : 0.5f);
    const Vec2 at = m.Apply({0, 0});
    UiDrawItem item;
    item.object = &e.rt->gameObject();
    // This rect is not rotated; the renderer gets the turn separately, as pivot and degrees.
    item.rect = {at.x - pivot.x * w, at.y - pivot.y * h, w, h};
    item.pivot = pivot;
    // The minus undoes the y flip of the canvas matrix, so the angle keeps the sign it has in
    // canvas space.
    item.rotationDegrees = glm::degrees(std::atan2(-m.b, m.a));
    item.color = e.graphic->color;
    item.color.w = alpha;
    e.graphic->FillDrawItem(item, sy);
    if (e.mask >= 0) {
      item.clip = ClipOf(e);
      const UiRect& b = l.screenBounds;
      const UiRect& c = *item.clip;
      // Scrolled out of sight: nothing of it would be drawn.
      if (b.x >= c.x + c.width || b.y >= c.y + c.height || b.x + b.width <= c.x || b.y + b.height <= c.y) continue;
    }
    draw_.push_back(item);
  }
  return draw_;
}

RectTransform* UiSystem::ParentOf(RectTransform& rt) const {
  const GameObject& o = rt.gameObject();
  // A root canvas has no parent even when a RectTransform lies above it, so it takes the whole
  // screen.
  if (LiveCanvas(o) && !HasCanvasAbove(o)) return nullptr;
  for (Transform* t = o.transform().parent(); t; t = t->parent())
    if (auto* p = t->gameObject().GetComponent<RectTransform>()) return p;
  return nullptr;
}

const RectTransform::Layout& UiSystem::EnsureLayout(RectTransform& rt) {
  RectTransform* parent = ParentOf(rt);
  // Ancestors first, up to the root, because Validate and Compute read the parent's finished
  // layout.
  if (parent) EnsureLayout(*parent);
  Validate(rt, parent, ScreenKey());
  return *rt.layout_;
}

// After input (100), before the event system (200).
TRUCK_SYSTEM(UiSystem, 190);

}  // namespace eng
