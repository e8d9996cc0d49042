/*
 * Builds small UI scenes in code and logs what happens to them. UiTest starts an engine with a new
 * scene for each test; its helpers create elements, and Op or Pointer send input. Probes on the
 * elements append "label.event" strings to one shared log, which Take returns and empties. A test
 * therefore acts, calls Take, and compares the strings in order.
 */
#pragma once
// A fresh engine with helpers to build canvases and elements in code, and a probe component that
// records the pointer events and bound calls it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestSupport.h"

namespace uitest {

using eng::GameObject;
using eng::Vec2;
using json = nlohmann::json;

// Being an inline function, it gives one list to all the source files that include this header.
// The list outlives a single test, which is why SetUp clears it.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

class Probe : public eng::Behaviour,
              public eng::IPointerDownHandler,
              public eng::IPointerUpHandler,
              public eng::IPointerEnterHandler,
              public eng::IPointerExitHandler,
              public eng::IPointerClickHandler {
 public:
  std::string label = "p";

  void OnPointerDown(eng::PointerEventData&) override { Note("down"); }
  void OnPointerUp(eng::PointerEventData&) override { Note("up"); }
  void OnPointerEnter(eng::PointerEventData&) override { Note("enter"); }
  void OnPointerExit(eng::PointerEventData&) override { Note("exit"); }
  void OnPointerClick(eng::PointerEventData&) override { Note("click"); }

  void Hit() { Note("Hit"); }
  void TakeInt(int v) { Note("TakeInt " + std::to_string(v)); }
  // std::to_string writes six decimals, so 1.5 is logged as "TakeFloat 1.500000".
  void TakeFloat(float v) { Note("TakeFloat " + std::to_string(v)); }
  void TakeText(const std::string& v) { Note("TakeText " + v); }
  void TakeBool(bool v) { Note(std::string("TakeBool ") + (v ? "True" : "False")); }
  // A null argument is logged as "null", so a binding that passes no object can be told from one
  // that is never called.
  void TakeObject(GameObject* o) { Note("TakeObject " + (o ? o->name : std::string("null"))); }
  void TakeImage(eng::Image* i) { Note("TakeImage " + (i ? i->gameObject().name : std::string("null"))); }

  void Note(const std::string& what) { Events().push_back(label + "." + what); }

  static void reflect(eng::Registry& r);
};

/// A component with a click-only handler, to see where clicks bubble to.
class ClickCounter : public eng::Behaviour, public eng::IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(eng::PointerEventData&) override { ++clicks; }
  static void reflect(eng::Registry& r);
};

/// Resolves "/A/B" paths (plain or {"ref": ...}) in the loaded scenes.
class PathResolver : public eng::RefResolver {
 public:
  // A reference in neither accepted form leaves path empty. If the lookup then finds nothing, the
  // error quotes the reference's JSON in place of the path.
  GameObject* ResolveObject(const json& ref, std::string& error) override {
    std::string path;
    if (ref.is_string()) path = ref.get<std::string>();
    else if (ref.is_object() && ref.contains("ref") && ref["ref"].is_string()) path = ref["ref"].get<std::string>();
    if (GameObject* o = eng::automation::FindPath(path)) return o;
    error = "no object at " + (path.empty() ? ref.dump() : path);
    return nullptr;
  }
};

class UiTest : public ::testing::Test {
 protected:
  // Must stay declared before engine: the engine's config reads its path during construction, and
  // members are destroyed in reverse order, so the directory outlives the engine.
  testsupport::TempDir tmp;
  eng::Engine engine{eng::EngineConfig{.dataDir = tmp.path()}};

  // Fixtures that override this call it first, since their objects need the new scene.
  void SetUp() override {
    engine.NewScene("Test");
    Events().clear();
  }
  // A fixed step of 1/60 s keeps the results independent of the machine's real speed.
  void Frame() { engine.Frame(1.0 / 60); }

  static GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& o = GameObject::Create(name);
    o.AddComponent<eng::Canvas>().SetSortingOrder(sortingOrder);
    return o;
  }
  /// An element anchored at its parent's centre, `at` canvas units from it, with a raycast image.
  static GameObject& MakeImage(const std::string& name, GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    auto& rt = o.AddComponent<eng::RectTransform>();
    o.AddComponent<eng::Image>();
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return o;
  }
  static GameObject& MakeButton(const std::string& name, GameObject& parent, Vec2 at, Vec2 size) {
    GameObject& o = MakeImage(name, parent, at, size);
    o.AddComponent<eng::Button>();
    return o;
  }
  static Probe& AddProbe(GameObject& o, const std::string& label) {
    Probe& p = o.AddComponent<Probe>();
    p.label = label;
    return p;
  }
  // Dereferences without a check, so the object must have a RectTransform, as those from MakeImage
  // and MakeButton do.
  static eng::RectTransform& Rect(GameObject& o) { return *o.GetComponent<eng::RectTransform>(); }
  /// A screen point for a canvas point given from the canvas's centre, y up (screen 1280 × 720).
  static Vec2 Screen(Vec2 fromCentre) { return {640 + fromCentre.x, 360 - fromCentre.y}; }

  static eng::EventSystem& Es() { return *eng::EventSystem::current(); }
  static bool Pointer(eng::PointerInput::Kind kind, Vec2 screen) {
    return Es().ProcessPointer(eng::PointerInput::kMouse, kind, screen);
  }
  // Calls the registered handler directly, with no server between. An unknown op throws
  // std::runtime_error, which a test expecting automation::Error does not accept as its own.
  static json Op(const json& request) {
    const auto* handler = eng::automation::Find(request.at("op").get<std::string>());
    if (!handler) throw std::runtime_error("no handler");
    return (*handler)(request);
  }
  static std::vector<std::string> Take() {
    std::vector<std::string> e;
    // The swap empties the shared log as it is read, so consecutive calls return separate
    // stretches of events.
    e.swap(Events());
    return e;
  }
};

using Strings = std::vector<std::string>;

}  // namespace uitest
