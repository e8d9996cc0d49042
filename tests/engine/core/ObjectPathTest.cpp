// One path walker, in the dialects its callers use: the object each path finds, or the error.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Automation.h"
#include "engine/core/ObjectPath.h"
#include "tests/engine/core/Recorder.h"

using namespace eng;
using coretest::EngineTest;

namespace {

struct PathTest : EngineTest {
  std::map<std::string, GameObject*> at;  // label -> object
  GameObject& Add(const std::string& label, const std::string& name, const char* parent = nullptr) {
    GameObject& o = Make(name, parent ? &at.at(parent)->transform() : nullptr);
    at[label] = &o;
    return o;
  }
  PathTest() {
    // Depot           (a second root Depot follows, with Yard)
    //   Gate  (inactive)
    //   Gate
    //   Shed / Door
    // Canvas / HUD / Pause
    // Hidden (inactive) / Inner
    // Depot / Yard
    // "" / ""
    // Music / Track   (survives scene loads)
    Add("Depot", "Depot");
    Add("Gate0", "Gate", "Depot").SetActive(false);
    Add("Gate1", "Gate", "Depot");
    Add("Shed", "Shed", "Depot");
    Add("Door", "Door", "Shed");
    Add("Canvas", "Canvas");
    Add("HUD", "HUD", "Canvas");
    Add("Pause", "Pause", "HUD");
    Add("Hidden", "Hidden").SetActive(false);
    Add("Inner", "Inner", "Hidden");
    Add("Depot3", "Depot");
    Add("Yard", "Yard", "Depot3");
    Add("Unnamed", "");
    Add("UnnamedChild", "", "Unnamed");
    DontDestroyOnLoad(Add("Music", "Music"));
    Add("Track", "Track", "Music");
  }
};

struct Row {
  const char* dialect;
  const char* path;
  const char* found;  // a label, or nullptr for none
  const char* error;  // checked when not empty
};

const Row kRows[] = {
    // GameObject::Find: active objects only; a name anywhere, a path from any object of its first name.
    {"find", "Gate", "Gate1", ""},
    {"find", "Door", "Door", ""},
    {"find", "Shed/Door", "Door", ""},
    {"find", "/Depot/Shed/Door", "Door", ""},
    {"find", "/Shed/Door", nullptr, ""},
    {"find", "Depot/Yard", "Yard", ""},
    {"find", "/Depot/Yard", "Yard", ""},
    {"find", "Inner", nullptr, ""},
    {"find", "Hidden/Inner", nullptr, ""},
    {"find", "/Music/Track", "Track", ""},
    {"find", "Track", "Track", ""},
    {"find", "Depot/#1", nullptr, ""},
    // Automation: from a root, inactive included, the first of equal names, "#k".
    {"auto", "/Depot/Gate", "Gate0", ""},
    {"auto", "/Depot/#1", "Gate1", ""},
    {"auto", "/Depot/Yard", nullptr, ""},
    {"auto", "/#3/Yard", "Yard", ""},
    {"auto", "/Hidden/Inner", "Inner", ""},
    {"auto", "/Music/Track", "Track", ""},
    {"auto", "/#5", nullptr, ""},  // "#k" counts the active scene's roots only
    {"auto", "/#4/#0", "UnnamedChild", ""},
    {"auto", "/Depot/#x", nullptr, ""},
    {"auto", "/Depot/#-1", nullptr, ""},
    {"auto", "/Depot/#9", nullptr, ""},
    {"auto", "/Depot/Shed/Door/", "Door", ""},
    {"auto", "Depot", nullptr, "\"Depot\": a path starts with /"},
    // Scene file, held by Shed: "/" is the file's roots, "." and ".." relative, nothing empty.
    {"file", "./Door", "Door", ""},
    {"file", "../Gate", "Gate0", ""},
    {"file", ".", "Shed", ""},
    {"file", "..", "Depot", ""},
    {"file", "/Canvas/HUD/Pause", "Pause", ""},
    {"file", "/Canvas/./HUD/../HUD", "HUD", ""},
    {"file", "../../Canvas", nullptr, "\"../../Canvas\" climbs above the scene's roots"},
    {"file", "/..", nullptr, "\"/..\" climbs above the scene's roots"},
    {"file", "/Canvas//HUD", nullptr, "\"/Canvas//HUD\": empty name in the path"},
    {"file", "Canvas", nullptr, "\"Canvas\": a reference path starts with /, ./ or ../"},
    {"file", "./Nope", nullptr, "no object at ./Nope (from /Depot/Shed)"},
    {"file", "/Nope", nullptr, "no object at /Nope"},
    {"file", "/", nullptr, "no object at /"},
    {"file", "/Depot/#1", nullptr, "no object at /Depot/#1"},
    // Prefab file rooted at the first Depot, held by Shed: "/" is the prefab's root.
    {"prefab", "/", "Depot", ""},
    {"prefab", "/Shed/Door", "Door", ""},
    {"prefab", "/..", nullptr, "\"/..\" climbs above the prefab's root"},
    {"prefab", "../..", nullptr, "\"../..\" climbs above the prefab's root"},
    {"prefab", "/Canvas", nullptr, "no object at /Canvas"},
    // Override keys: plain names below an instance root (the first Depot).
    {"below", "", "Depot", ""},
    {"below", "Shed/Door", "Door", ""},
    {"below", "Gate", "Gate0", ""},
    {"below", "Nope", nullptr, ""},
    {"below", "../Canvas", nullptr, ""},
};

}  // namespace

TEST_F(PathTest, EachDialectFindsItsObjectOrSaysWhy) {
  PathScope file;
  file.roots = engine.ActiveScene().roots();
  file.from = at["Shed"];
  file.topName = "scene's roots";
  PathScope prefab = file;
  prefab.root = at["Depot"];
  prefab.topName = "prefab's root";
  PathScope below;
  below.from = at["Depot"];
  const PathOptions fileOptions{.relative = true, .anchored = true, .strict = true};
  const std::map<std::string, std::pair<PathScope, PathOptions>> dialects = {
      {"find", {LoadedScope(), {.activeOnly = true, .search = true}}},
      {"auto", {LoadedScope(), {.childIndex = true, .anchored = true}}},
      {"file", {file, fileOptions}},
      {"prefab", {prefab, fileOptions}},
      {"below", {below, {}}},
  };
  for (const Row& row : kRows) {
    const auto& [scope, options] = dialects.at(row.dialect);
    std::string error;
    GameObject* o = ResolvePath(row.path, scope, options, &error);
    const std::string where = std::string(row.dialect) + " \"" + row.path + "\"";
    EXPECT_EQ(o, row.found ? at.at(row.found) : nullptr) << where << (o ? " found " + o->Path() : " found nothing");
    if (*row.error) {
      EXPECT_EQ(error, row.error) << where;
    }
  }
  // The callers' own entry points speak their dialects.
  EXPECT_EQ(GameObject::Find("Gate"), at["Gate1"]);
  EXPECT_EQ(automation::FindPath("/Depot/Gate"), at["Gate0"]);
}

TEST_F(PathTest, AddressablePathsFindTheirObjects) {
  for (const auto& [label, o] : at) EXPECT_EQ(automation::FindPath(AddressablePath(*o)), o) << label << " " << AddressablePath(*o);
  EXPECT_EQ(AddressablePath(*at["Yard"]), "/#3/Yard");
  EXPECT_EQ(AddressablePath(*at["UnnamedChild"]), "/#4/#0");
}

TEST(ComponentSuffix, TypeAndIndex) {
  struct Case {
    const char* key;
    bool ok;
    const char* type;
    int index;
  };
  for (const Case& c : {Case{"Timer", true, "Timer", 0}, Case{"Timer[1]", true, "Timer", 1},
                        Case{"Timer[0012]", true, "Timer", 12}, Case{"Timer[1", true, "Timer[1", 0},
                        Case{"Timer[]", false, "", 0}, Case{"Timer[12345]", false, "", 0},
                        Case{"Timer[x]", false, "", 0}, Case{"Timer[-1]", false, "", 0}}) {
    std::string_view type;
    int index = -1;
    EXPECT_EQ(SplitComponentSuffix(c.key, type, index), c.ok) << c.key;
    if (c.ok) {
      EXPECT_EQ(type, c.type) << c.key;
      EXPECT_EQ(index, c.index) << c.key;
    }
  }
}
