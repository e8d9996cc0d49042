/*
 * Turns pointer changes into handler calls on UI objects. OnFrameStart feeds the frame's changes
 * to ProcessPointer, which hit-tests the position, updates the hover chain and then drags, presses
 * or releases. State for each pointer lives in pointers_ between calls, so a release can be
 * matched with its press. Handlers may destroy objects or change that state, so objects are held
 * by Ref and entries are looked up again after calls. Deliver skips hit-testing and keeps its own
 * state in addressed_, while Click plays a whole tap through ProcessPointer.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Set by the constructor; the destructor clears it only if it still names the same object, so a
// newer event system is not lost.
EventSystem* g_events = nullptr;

GameObject* ParentObject(const GameObject* o) {
  Transform* p = o->transform().parent();
  return p ? &p->gameObject() : nullptr;
}

// Interactability is not asked here. A disabled button is therefore still found as the handler and
// stops the upward search; Execute then passes it over, and the event does not reach a parent
// behind it.
template <class I>
bool Handles(const GameObject& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

/// The first object from `o` upward with an enabled handler of I.
template <class I>
GameObject* HandlerAbove(GameObject* o) {
  for (; o; o = ParentObject(o))
    if (Handles<I>(*o)) return o;
  return nullptr;
}

// The callback each handler interface names, for the error line of one that throws.
template <class I> constexpr const char* kHandlerName = "";
template <> constexpr const char* kHandlerName<IPointerDownHandler> = "OnPointerDown";
template <> constexpr const char* kHandlerName<IPointerUpHandler> = "OnPointerUp";
template <> constexpr const char* kHandlerName<IPointerEnterHandler> = "OnPointerEnter";
template <> constexpr const char* kHandlerName<IPointerExitHandler> = "OnPointerExit";
template <> constexpr const char* kHandlerName<IPointerClickHandler> = "OnPointerClick";
template <> constexpr const char* kHandlerName<IDragHandler> = "OnDrag";

/// Calls every enabled handler of I on `o`; a selectable that is not interactable is passed over.
/// True when one was called (a handler that throws counts: it reacted, then failed).
template <class I, class F>
bool Execute(GameObject* o, F&& call) {
  // Null is ordinary input: HandlerAbove found no handler, or the referenced object is gone.
  if (!o) return false;
  // The handlers are collected before the first call, because a handler may add or remove
  // components on the object being walked.
  std::vector<Ref<Component>> targets;
  for (auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  bool reacted = false;
  for (const Ref<Component>& r : targets) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;  // an earlier handler hid or destroyed it
    if (auto* s = dynamic_cast<Selectable*>(c); s && !s->IsInteractable()) continue;
    Guarded(*c, kHandlerName<I>, [&] { call(*dynamic_cast<I*>(c)); });
    reacted = true;
  }
  return reacted;
}

}  // namespace

EventSystem::EventSystem(Engine&) { g_events = this; }

EventSystem::~EventSystem() {
  if (g_events == this) g_events = nullptr;
}

EventSystem* EventSystem::current() { return g_events; }

bool EventSystem::IsPointerOverGameObject() {
  if (!g_events) return false;
  for (auto& [id, p] : g_events->pointers_)
    if (p.hit) return true;
  return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) { return g_events && g_events->hovered(pointerId); }

GameObject* EventSystem::hovered(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.hit.get();
}

// Takes a copy of the pointer's state, so handlers can use the data even if the pointer's entry
// goes away meanwhile.
PointerEventData EventSystem::DataFor(const Pointer& p, Vec2 delta) const {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.delta = delta;
  d.pressPosition = p.pressPosition;
  d.pointerEnter = p.hit;
  d.pointerPress = p.pressHit;
  return d;
}

// Compares the old and new chains from the hit element up to its root. Moving from /Menu/Play to
// /Menu/Quit exits Play and enters Quit, while Menu, in both chains, hears nothing. Exits come
// before enters, and both run from the innermost object outward. The pointer is fully updated
// before the first handler runs and is not touched afterwards.
void EventSystem::Hover(Pointer& p, GameObject* hit, Vec2 delta) {
  p.hit = hit;
  std::vector<Ref<GameObject>> chain;
  for (GameObject* o = hit; o; o = ParentObject(o)) chain.emplace_back(o);
  if (chain == p.hoverChain) return;
  std::vector<Ref<GameObject>> old = std::move(p.hoverChain);
  p.hoverChain = chain;
  PointerEventData data = DataFor(p, delta);
  auto in = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& r) {
    return std::find(v.begin(), v.end(), r) != v.end();
  };
  for (const Ref<GameObject>& r : old)
    if (!in(chain, r)) Execute<IPointerExitHandler>(r.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  for (const Ref<GameObject>& r : chain)
    if (!in(old, r)) Execute<IPointerEnterHandler>(r.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

// Fixes the click and drag targets for the whole press: Release compares with the first, and
// motion goes to the second even after the pointer has left it. All state is stored before the
// down handlers run.
bool EventSystem::Press(Pointer& p, Vec2 delta) {
  GameObject* hit = p.hit.get();
  p.pressed = true;
  p.pressHit = hit;
  p.pressPosition = p.position;
  p.clickTarget = HandlerAbove<IPointerClickHandler>(hit);
  p.dragTarget = HandlerAbove<IDragHandler>(hit);
  PointerEventData data = DataFor(p, delta);
  return Execute<IPointerDownHandler>(HandlerAbove<IPointerDownHandler>(hit),
                                      [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

bool EventSystem::Release(Pointer& p, Vec2 delta) {
  PointerEventData data = DataFor(p, delta);
  // The release goes to where the press began, wherever the pointer is now.
  bool reacted = Execute<IPointerUpHandler>(HandlerAbove<IPointerUpHandler>(p.pressHit.get()),
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // Found after the up handlers have run, so it reflects what they changed. The handlers are
  // compared, not the hit elements: pressing a button's label and releasing on its icon still
  // clicks the button. The clickTarget test keeps two missing handlers from counting as a match.
  GameObject* clickNow = HandlerAbove<IPointerClickHandler>(p.hit.get());
  if (p.clickTarget && clickNow == p.clickTarget.get())
    reacted |= Execute<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  p.pressed = false;
  p.pressHit.reset();
  p.clickTarget.reset();
  p.dragTarget.reset();
  return reacted;
}

// A null hit gives an empty chain, so the objects the pointer was over get their exit.
void EventSystem::Leave(Pointer& p) { Hover(p, nullptr, Vec2(0)); }

bool EventSystem::ProcessPointer(int pointerId, PointerInput::Kind kind, Vec2 screen) {
  UiSystem* ui = UiSystem::Current();
  if (!ui) return false;
  auto [it, added] = pointers_.try_emplace(pointerId);
  Pointer& p = it->second;
  // A new pointer starts at the given point, so its first delta is zero: a touch at (300, 200)
  // gives (0, 0), and moving on to (310, 200) gives (10, 0). Otherwise it would seem to jump from
  // the origin.
  if (added) {
    p.id = pointerId;
    p.position = screen;
  }
  const Vec2 delta = screen - p.position;
  p.position = screen;
  // Refresh comes before the hit test, and Hover before the switch, because Press and Release read
  // the hit that Hover stores.
  ui->Refresh();
  Hover(p, ui->Raycast(screen), delta);

  bool reacted = false;
  switch (kind) {
    case PointerInput::Kind::Move:
      // The drag goes to the target chosen at the press, not to what lies under the pointer now.
      // An event without motion drags nothing.
      if (p.pressed && p.dragTarget && delta != Vec2(0)) {
        PointerEventData data = DataFor(p, delta);
        Execute<IDragHandler>(p.dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(data); });
      }
      reacted = bool(p.hit);
      break;
    case PointerInput::Kind::Down:
      // A second press while held is ignored, as is a release without a press below, so downs and
      // ups stay paired.
      if (!p.pressed) reacted = Press(p, delta);
      break;
    case PointerInput::Kind::Up:
      if (p.pressed) reacted = Release(p, delta);
      break;
  }
  // The mouse has id -1 and keeps its entry after a release, since it goes on hovering.
  if (pointerId >= 0 && kind == PointerInput::Kind::Up) {
    // A finger that lifts is no longer anywhere.
    auto again = pointers_.find(pointerId);
    // The entry is looked up afresh because a handler may have removed it. It is erased by id for
    // the same reason: the exit handlers run by Leave could remove it too.
    if (again != pointers_.end()) {
      Leave(again->second);
      pointers_.erase(pointerId);
    }
  }
  return reacted;
}

void EventSystem::OnFrameStart() {
  InputSystem* in = InputSystem::Current();
  UiSystem* ui = UiSystem::Current();
  if (!in || !ui) return;
  // Works on a copy of the list, so handlers cannot disturb the loop.
  const std::vector<PointerInput> events = in->framePointerEvents();
  if (events.empty() && pointers_.empty()) return;
  ui->Refresh();
  std::vector<int> seen;
  for (const PointerInput& e : events) {
    // A change already delivered still counts as seen, but is not processed a second time.
    seen.push_back(e.pointerId);
    if (!e.uiDelivered) ProcessPointer(e.pointerId, e.kind, e.position);
  }
  std::vector<int> still;
  for (auto& [id, p] : pointers_)
    if (std::find(seen.begin(), seen.end(), id) == seen.end()) still.push_back(id);
  // Pointers with no change this frame are hit-tested where they rest. Their ids were gathered
  // first because handlers run by Hover may alter pointers_, which would break a loop over the map
  // itself.
  for (int id : still) {
    auto it = pointers_.find(id);
    if (it != pointers_.end()) Hover(it->second, ui->Raycast(it->second.position), Vec2(0));
  }
}

bool EventSystem::Deliver(GameObject& element, EventTriggerType event) {
  if (!element.activeInHierarchy()) return false;
  // The press state outlasts the call, so a down and an up sent separately still make a click.
  // Being outside pointers_, it does not affect IsPointerOverGameObject.
  Pointer& p = addressed_;
  p.id = kAutomationFinger;
  if (auto* rt = element.GetComponent<RectTransform>()) p.position = rt->GetScreenCenter();
  p.hit = &element;
  PointerEventData data = DataFor(p, Vec2(0));
  GameObject* e = &element;
  switch (event) {
    // Enter and exit go to the nearest handler alone, unlike Hover, which tells the whole changed
    // part of the chain.
    case EventTriggerType::PointerEnter:
      return Execute<IPointerEnterHandler>(HandlerAbove<IPointerEnterHandler>(e),
                                           [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    case EventTriggerType::PointerExit:
      return Execute<IPointerExitHandler>(HandlerAbove<IPointerExitHandler>(e),
                                          [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    case EventTriggerType::PointerDown:
      return Press(p, Vec2(0));
    case EventTriggerType::PointerUp:
      // Without an earlier down there is nothing to pair with, so the up handler is called and no
      // click follows.
      if (!p.pressed) {
        return Execute<IPointerUpHandler>(HandlerAbove<IPointerUpHandler>(e),
                                          [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      }
      p.pressHit = e;  // the addressed element gets the release, wherever the press was
      return Release(p, Vec2(0));
    case EventTriggerType::PointerClick:
      return Execute<IPointerClickHandler>(HandlerAbove<IPointerClickHandler>(e),
                                           [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  return false;
}

bool EventSystem::Click(GameObject& element) {
  UiSystem* ui = UiSystem::Current();
  if (!ui || !element.activeInHierarchy()) return false;
  RectTransform* rt = element.GetComponent<RectTransform>();
  if (!rt) return false;
  ui->Refresh();
  const UiRect bounds = rt->GetScreenRect();
  if (bounds.width <= 0 || bounds.height <= 0) return false;
  const Vec2 centre = rt->GetScreenCenter();
  const Vec2 screen = UiSystem::screenSize();
  if (!UiRect{0, 0, screen.x, screen.y}.Contains(centre)) return false;  // no finger reaches it
  GameObject* hit = ui->Raycast(centre);
  // A hit on a descendant counts, so a button whose centre is covered by its own label can be
  // clicked.
  if (!hit || !(hit == &element || hit->transform().IsChildOf(element.transform()))) return false;
  // Drops what an earlier automation press left behind; a pointer still marked as pressed would
  // have its new down ignored.
  pointers_.erase(kAutomationFinger);
  bool reacted = ProcessPointer(kAutomationFinger, PointerInput::Kind::Down, centre);
  // The automation finger's id is not negative, so this release also sends the exits and removes
  // the pointer.
  reacted |= ProcessPointer(kAutomationFinger, PointerInput::Kind::Up, centre);
  return reacted;
}

// After the input system (100) has latched the frame's pointer changes.
TRUCK_SYSTEM(EventSystem, 200);

}  // namespace eng
