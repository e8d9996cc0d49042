/*
 * Feeds broken scene and prefab files to the loader and checks that the error says where the fault
 * lies and that the scene loaded before stays as it was. A table holds the cases; one
 * parameterised test writes a case's files to a temporary content folder, loads a good scene, then
 * tries the bad one. Small generators build the inputs that are too deep to write by hand. The
 * table keeps raw char pointers, so the generated strings behind them are namespace constants
 * defined above it. A last test takes a failure through the asynchronous load.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/data/DataTestSupport.h"

using namespace eng;
using namespace datatest;

namespace {

// One row of the table. It owns none of its text: the pointers must refer to literals or to
// constants that live as long as the program, since the tests run long after the table is built.
struct ErrorCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters and
  // digits.
  const char* name;
  const char* scene;  // content/scenes/Bad.json
  // Pairs of path and text, written before the engine starts. Empty when the scene alone shows the
  // error.
  std::vector<std::pair<const char*, const char*>> files;  // more files under content/
  const char* error;  // the whole error, or its start when `prefix`
  // Set for the two syntax errors, where the text after the given start is left open; the other
  // rows must match to the last character.
  bool prefix = false;
};

// A prefab with a marker child, placed by several cases.
const std::pair<const char*, const char*> kMarked = {
    "prefabs/Marked.json",
    R"({"name": "Marked", "children": [{"name": "Marker", "components": [{"type": "DataProbe"}]}]})"};

// A scene of `levels` objects, each the only child of the one before, one object per line.
std::string Chain(int levels) {
  // Chain(2) gives the header line, one opening line each for L0 and L1, then all the closing
  // brackets on the last line. Object Li therefore opens on line i + 2 at column 1, which lets a
  // case predict the position in its error.
  std::string s = "{\"objects\": [\n";
  // The outer object is value level 1 and its array level 2; each object then adds two levels,
  // itself and its children array. Object Li opens level 2i + 3, so L511 opens level 1025.
  for (int i = 0; i < levels; ++i) s += "{\"name\": \"L" + std::to_string(i) + "\", \"children\": [\n";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}
// "/L0/L1/.../L<last>"
std::string ChainPath(int last) {
  std::string s;
  // The bound is inclusive: ChainPath(2) is /L0/L1/L2, three names.
  for (int i = 0; i <= last; ++i) s += "/L" + std::to_string(i);
  return s;
}
// Prefabs P0 .. P69, each one's root placing the next: a variant of a variant of ...
const std::vector<std::string> kPrefabChainText = [] {
  // A flat list, path then text: entries 2i and 2i + 1 belong to prefab Pi, 140 strings in all. It
  // is kept as a constant because PrefabChain hands out pointers into it; a local vector would
  // leave them dangling.
  std::vector<std::string> v;
  for (int i = 0; i < 70; ++i) {
    v.push_back("prefabs/P" + std::to_string(i) + ".json");
    // P0 to P68 hold nothing but a reference to the next prefab, and P69 ends the chain with a
    // plain object. The scene places P0 as nesting level 1, so P63 is level 64, and its file is
    // the one blamed for placing P64.
    v.push_back(i + 1 < 70 ? "{\"prefab\": \"prefabs/P" + std::to_string(i + 1) + ".json\"}" : "{\"name\": \"End\"}");
  }
  return v;
}();
std::vector<std::pair<const char*, const char*>> PrefabChain() {
  std::vector<std::pair<const char*, const char*>> files;
  // Steps by two to take each path together with its text.
  for (size_t i = 0; i < kPrefabChainText.size(); i += 2)
    files.emplace_back(kPrefabChainText[i].c_str(), kPrefabChainText[i + 1].c_str());
  return files;
}
// Its values nest about twice as deep as its objects, so the parser's limit of 1024 stops it
// before the limit on objects comes into play.
const std::string kHundredThousandLevels = Chain(100000);
// 300 objects nest values 602 deep, which the parser accepts, so this one gets as far as the
// object limit. Levels count from 1: L0 is level 1, L255 is level 256, and L256 is refused.
const std::string kThreeHundredLevels = Chain(300);
// Object L256 is the first one below the limit of 256 levels.
const std::string kTooDeepError =
    "content/scenes/Bad.json: " + ChainPath(256) + ": objects nest deeper than 256 levels";

// Rows run from limits and number ranges through syntax, keys, fields and references to prefabs
// and overrides. The file named is the one holding the bad text, while the object path is the
// scene's: a bad field inside a prefab placed as P gives the prefab file and /P, but a bad
// override gives the scene file, where it is written. Numbers fail at different stages: 1e300 fits
// a double, so it parses and the field refuses it, whereas 1e400 fits no double and is refused
// with a column. There 84 characters precede the number, hence column 85.
const ErrorCase kCases[] = {
    // The file's values nest 200,000 deep: refused while parsing, at the object "L511" opening
    // level 1025 on line 513.
    {"HundredThousandLevels", kHundredThousandLevels.c_str(), {},
     "content/scenes/Bad.json: /L0/L1/L2/L3/...: line 513, column 1: values nest deeper than 1024 levels"},
    {"ThreeHundredLevels", kThreeHundredLevels.c_str(), {}, kTooDeepError.c_str()},
    {"SeventyNestedPrefabs", R"({"objects": [{"prefab": "prefabs/P0.json"}]})", PrefabChain(),
     "content/prefabs/P63.json: /P64: prefabs nest deeper than 64 levels"},
    {"FloatFieldOutOfRange",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"speed": -1e300}}]}]})", {},
     "content/scenes/Bad.json: /A: DataProbe.speed: number out of the range of a float"},
    {"IntFieldOutOfRangeAsDouble",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"count": 1e300}}]}]})", {},
     "content/scenes/Bad.json: /A: DataProbe.count: integer out of 32-bit range"},
    {"IntFieldOutOfRangeUnsigned",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"count": 18446744073709551615}}]}]})",
     {}, "content/scenes/Bad.json: /A: DataProbe.count: integer out of 32-bit range"},
    {"VectorOutOfRange",
     R"({"objects": [{"name": "A", "transform": {"position": [1, 1e39, 0]}}]})", {},
     "content/scenes/Bad.json: /A: transform.position: number out of the range of a float"},
    {"NumberTooLarge",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"speed": 1e400}}]}]})", {},
     "content/scenes/Bad.json: /A: line 1, column 85: number 1e400 is too large for a number field "
     "(objects[0].components[0].fields.speed)"},
    {"BadJson", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", {},
     "content/scenes/Bad.json: line 2, column 16: syntax error", true},
    {"NotAScene", R"([{"name": "A"}])", {}, R"(content/scenes/Bad.json: expected {"objects": [...]})"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "actve": false}]})", {},
     R"(content/scenes/Bad.json: /A: unknown key "actve")"},
    {"BadProperty", R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": 40}]}]})", {},
     "content/scenes/Bad.json: /A/B: layer: expected an integer from 0 to 31"},
    {"BadTransform", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})", {},
     "content/scenes/Bad.json: /A: transform.position: expected an array of 3 numbers"},
    {"UnknownComponent",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "NoSuch"}]}]}]})", {},
     "content/scenes/Bad.json: /A/B: unknown component type NoSuch"},
    {"TransformAsComponent", R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})", {},
     "content/scenes/Bad.json: /A: Transform: set through the object's \"transform\" entry, not as a component"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"nope": 1}}]}]})",
     {}, "content/scenes/Bad.json: /A: DataProbe.nope: no such field"},
    {"StaticField", R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"shared": 3}}]}]})",
     {}, "content/scenes/Bad.json: /A: DataProbe.shared: a static field cannot be set from a file"},
    {"ReadOnlyField",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"awakeCount": 3}}]}]})", {},
     "content/scenes/Bad.json: /A: DataProbe.awakeCount: read-only"},
    {"WrongType",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"count": "seven"}}]}]})", {},
     "content/scenes/Bad.json: /A: DataProbe.count: expected an integer"},
    {"UnknownEnumName",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"mode": "Medium"}}]}]})", {},
     "content/scenes/Bad.json: /A: DataProbe.mode: expected one of the names of DataMode"},
    {"RecordField",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"reward": {"gems": 1}}}]}]})", {},
     "content/scenes/Bad.json: /A: DataProbe.reward: DataReward has no field gems"},
    {"MissingObjectInArray",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"list": ["/Tasks/Task0", "/Tasks/Task3"]}}]},
                     {"name": "Tasks", "children": [{"name": "Task0"}]}]})",
     {}, "content/scenes/Bad.json: /A: DataProbe.list: element 1: no object at /Tasks/Task3"},
    {"MissingRelative",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "DataProbe", "fields": {"target": "../C"}}]}]}]})",
     {}, "content/scenes/Bad.json: /A/B: DataProbe.target: no object at ../C (from /A/B)"},
    {"NotAPath", R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"target": "A"}}]}]})",
     {}, "content/scenes/Bad.json: /A: DataProbe.target: \"A\": a reference path starts with /, ./ or ../"},
    {"ClimbsAboveTheScene",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"target": "../B"}}]}, {"name": "B"}]})",
     {}, "content/scenes/Bad.json: /A: DataProbe.target: \"../B\" climbs above the scene's roots"},
    {"LacksTheComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"peer": "/B"}}]}, {"name": "B"}]})",
     {}, "content/scenes/Bad.json: /A: DataProbe.peer: object /B has no DataProbe"},
    {"WrongNamedComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "DataTimer"},
         {"type": "DataProbe", "fields": {"peer": {"ref": "/A", "component": "DataTimer"}}}]}]})",
     {}, "content/scenes/Bad.json: /A: DataProbe.peer: component DataTimer is not a DataProbe"},
    {"MissingPrefab", R"({"objects": [{"name": "A"}, {"prefab": "prefabs/Nope.json", "name": "P"}]})", {},
     "content/scenes/Bad.json: /P: prefab: content/prefabs/Nope.json: file not found"},
    {"BrokenPrefab", R"({"objects": [{"prefab": "prefabs/Broken.json", "name": "P"}]})",
     {{"prefabs/Broken.json", "{\"name\": \"X\""}},
     "content/scenes/Bad.json: /P: prefab: content/prefabs/Broken.json: line 1, column 13: syntax error", true},
    {"PrefabOutsideItsFolder", R"({"objects": [{"prefab": "prefabs/../scenes/Good.json", "name": "P"}]})", {},
     "content/scenes/Bad.json: /P: prefab: \"prefabs/../scenes/Good.json\" is not a prefab path (prefabs/<Name>.json, "
     "no \"..\")"},
    {"PrefabPlacesItself", R"({"objects": [{"prefab": "prefabs/Loop.json", "name": "P"}]})",
     {{"prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "prefabs/Loop.json"}]})"}},
     "content/prefabs/Loop.json: /P/Loop: prefab prefabs/Loop.json places itself"},
    {"ErrorInsideAPrefab", R"({"objects": [{"prefab": "prefabs/BadField.json", "name": "P"}]})",
     {{"prefabs/BadField.json", R"({"components": [{"type": "DataProbe", "fields": {"count": 1.5}}]})"}},
     "content/prefabs/BadField.json: /P: DataProbe.count: expected an integer"},
    {"PrefabClimbsOut", R"({"objects": [{"prefab": "prefabs/Climb.json", "name": "P"}, {"name": "Outside"}]})",
     {{"prefabs/Climb.json", R"({"components": [{"type": "DataProbe", "fields": {"target": "../Outside"}}]})"}},
     "content/prefabs/Climb.json: /P: DataProbe.target: \"../Outside\" climbs above the prefab's root"},
    {"PrefabPathsStartAtItsRoot", R"({"objects": [{"prefab": "prefabs/Abs.json", "name": "P"}, {"name": "Outside"}]})",
     {{"prefabs/Abs.json", R"({"components": [{"type": "DataProbe", "fields": {"target": "/Outside"}}]})"}},
     "content/prefabs/Abs.json: /P: DataProbe.target: no object at /Outside"},
    {"InstanceComponents", R"({"objects": [{"prefab": "prefabs/Marked.json", "name": "P", "components": []}]})",
     {kMarked},
     "content/scenes/Bad.json: /P: unknown key \"components\" (a prefab instance changes components through "
     "\"overrides\")"},
    {"OverrideOfAMissingObject",
     R"({"objects": [{"prefab": "prefabs/Marked.json", "name": "P", "overrides": {"Nope": {"active": false}}}]})",
     {kMarked}, "content/scenes/Bad.json: /P: overrides: no object \"Nope\" in the instance"},
    {"OverrideOfAMissingComponent",
     R"({"objects": [{"prefab": "prefabs/Marked.json", "name": "P",
         "overrides": {"Marker": {"components": {"DataTimer": {"maxTime": 1}}}}}]})",
     {kMarked}, "content/scenes/Bad.json: /P/Marker: DataTimer: the object has no such component"},
    {"OverrideOfAnUnknownField",
     R"({"objects": [{"prefab": "prefabs/Marked.json", "name": "P",
         "overrides": {"Marker": {"components": {"DataProbe": {"nope": 1}}}}}]})",
     {kMarked}, "content/scenes/Bad.json: /P/Marker: DataProbe.nope: no such field"},
    {"OverrideWithABadReference",
     R"({"objects": [{"prefab": "prefabs/Marked.json", "name": "P",
         "overrides": {"Marker": {"components": {"DataProbe": {"target": "/Q"}}}}}]})",
     {kMarked}, "content/scenes/Bad.json: /P/Marker: DataProbe.target: no object at /Q"},
    {"FirstErrorIsReported",
     R"({"objects": [{"name": "A", "components": [{"type": "NoSuch"}]}, {"name": "B", "actve": true}]})", {},
     "content/scenes/Bad.json: /A: unknown component type NoSuch"},
};

// gtest finds this by argument lookup in the type's own namespace; without it a failing case would
// be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class SceneErrorTest : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

}  // namespace

TEST_P(SceneErrorTest, TheErrorNamesFileObjectAndFieldAndNothingLoads) {
  const ErrorCase& c = GetParam();
  const auto content = tmp.path() / "content";
  // Build positions follow this list: Good is 0 and Bad is 1, the numbers passed to the loads
  // below.
  WriteFile(content / "build.json", R"({"scenes": ["Good", "Bad"]})");
  WriteFile(content / "scenes/Good.json", R"({"objects": [{"name": "Keep", "components": [{"type": "DataProbe"}]}]})");
  WriteFile(content / "scenes/Bad.json", c.scene);
  // Written before Start, so the files of the case are in place when the engine reads the content.
  for (auto& [path, text] : c.files) WriteFile(content / path, text);
  Start(content);
  std::string error;
  // The good scene has to load first; otherwise the later checks that it survived would mean
  // nothing.
  ASSERT_TRUE(engine->LoadSceneNow(0, error)) << error;
  // A Ref tests false once its object is destroyed, so it shows that Keep itself survived and was
  // not rebuilt under the same name.
  Ref<GameObject> keep(At("/Keep"));
  // Taken with Good loaded and Bad not yet tried. Objects left over from the failed load would
  // raise the count.
  const size_t objects = engine->objectCount();

  // Marked after the good load, so the single line expected below can only come from the failed
  // one.
  const int64_t before = Log::Next();
  EXPECT_FALSE(engine->LoadSceneNow(1, error));
  // rfind with position 0 can match only at the very start, so a result of 0 means that the error
  // begins with c.error.
  if (c.prefix) EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  else EXPECT_EQ(error, c.error);
  auto lines = Log::Since(before);
  // Fatal, because lines[0] below needs an element. Exactly one line also means that the failure
  // is not logged twice on its way up, and that a file with two faults reports just one of them.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[0].text, error);

  EXPECT_EQ(engine->objectCount(), objects) << "the failed build's objects are gone";
  EXPECT_EQ(engine->ActiveScene().name, "Good");
  EXPECT_TRUE(keep);
  EXPECT_EQ(engine->ActiveScene().rootCount(), 1);
  // One more frame gives a delayed scene change or destruction the chance to show; Keep must
  // outlast that too.
  Frame();
  EXPECT_TRUE(keep);
}

// The name function makes the row's name the last part of the test's name, which is what a
// command-line filter can select.
INSTANTIATE_TEST_SUITE_P(Table, SceneErrorTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The asynchronous path hands the caller no error string, so the failure has to show as failed()
// on the operation and as a line in the log.
TEST_F(ContentTest, AFailedAsyncLoadKeepsThePreviousScene) {
  const auto content = tmp.path() / "content";
  WriteFile(content / "build.json", R"({"scenes": ["Good", "Bad"]})");
  WriteFile(content / "scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
  // The text parses and the component type is known; only the reference fails, because no object
  // stands at /Nope.
  WriteFile(content / "scenes/Bad.json",
            R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"target": "/Nope"}}]}]})");
  Start(content);
  std::string error;
  ASSERT_TRUE(engine->LoadSceneNow(0, error));
  const size_t objects = engine->objectCount();
  const int64_t before = Log::Next();
  // Not null, because Bad is in the build list; the failure comes through the operation.
  auto op = engine->LoadSceneAsync("Bad");
  ASSERT_TRUE(op);
  // Runs frames until the load finishes, with a cap of ten, so that a load that never ends fails
  // the check below and does not hang the test.
  for (int i = 0; i < 10 && !op->isDone(); ++i) Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(Log::Contains("content/scenes/Bad.json: /A: DataProbe.target: no object at /Nope", before));
  EXPECT_EQ(engine->ActiveScene().name, "Good");
  EXPECT_EQ(engine->objectCount(), objects);
}
