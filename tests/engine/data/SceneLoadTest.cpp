/*
 * Loads well-formed content through the JSON scene source and checks what ends up in the engine:
 * properties, poses, component fields, references, prefab instances and overrides. Later tests
 * turn to the source itself: the build list that maps names to positions, aliases, the reuse of
 * parsed prefabs, and the errors for bad lists and missing files. SceneLoadTest starts on a shared
 * content folder whose build list is Start 0, Level 1 and Listed 2; tests that write or delete
 * files do so in a temporary folder.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/data/DataTestSupport.h"

using namespace eng;
using namespace datatest;

namespace {

struct SceneLoadTest : ContentTest {
  // Puts the shared content in place; a test that needs a scene still has to load it.
  void SetUp() override { Start(FixtureContent()); }
  // ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper, not the
  // calling test.
  void LoadLevel() {
    std::string error;
    ASSERT_TRUE(LoadNow("Level", error)) << error;
  }
};

// Compares within 1e-4 because rotation goes through float arithmetic: a yaw of 90 degrees can
// leave a tiny remainder where an exact 0 is wanted.
void ExpectVec(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

}  // namespace

TEST_F(SceneLoadTest, ObjectsGetTheirPropertiesAndPosesInFileOrder) {
  LoadLevel();
  Scene& scene = engine->ActiveScene();
  EXPECT_EQ(scene.name, "Level");
  EXPECT_EQ(scene.buildIndex, 1);
  // Comparing whole vectors checks the order and the number of the roots as well as their names.
  std::vector<std::string> roots;
  for (GameObject* r : scene.roots()) roots.push_back(r->name);
  EXPECT_EQ(roots, (std::vector<std::string>{"Controller", "Tasks", "CP1", "CP2", "CP3"}));

  GameObject& c = Obj("/Controller");
  EXPECT_EQ(c.tag, "GameController");
  EXPECT_EQ(c.layer, 3);
  ExpectVec(c.transform().localPosition(), {1, 2, 3});
  ExpectVec(c.transform().Forward(), {1, 0, 0});  // a yaw of 90 turns +Z to +X
  ExpectVec(c.transform().localScale(), {1, 1, 1});
  EXPECT_TRUE(Obj("/Tasks/Task0").activeInHierarchy());
  // Task1 is switched off, yet Obj and At still reach it by its path; Find, below, skips it.
  EXPECT_FALSE(Obj("/Tasks/Task1").activeSelf());
  EXPECT_EQ(GameObject::Find("Task1"), nullptr) << "inactive objects stay hidden";
}

TEST_F(SceneLoadTest, FieldsOfEveryKindAreSet) {
  LoadLevel();
  const DataProbe& p = Get<DataProbe>("/Controller");
  EXPECT_EQ(p.count, 7);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.label, "main");
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.mode, DataMode::Hard);
  ExpectVec(p.offset, {0, 1, 0});
  EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p.reward.coins, 50);
  EXPECT_EQ(p.reward.label, "none") << "fields a record entry leaves out keep their defaults";
  ASSERT_EQ(p.rewards.size(), 2u);
  EXPECT_EQ(p.rewards[0].coins, 1);
  EXPECT_EQ(p.rewards[0].label, "a");
  // 10 is the default of coins, so a record inside an array starts from its defaults just as a
  // single one does.
  EXPECT_EQ(p.rewards[1].coins, 10);
  EXPECT_EQ(p.rewards[1].label, "b");

  // The second argument picks among the components of one type on the object, counting from 0. The
  // two timers differ in both checked values, so a mix-up cannot pass.
  const DataTimer& off = Get<DataTimer>("/Controller", 0);
  const DataTimer& on = Get<DataTimer>("/Controller", 1);
  EXPECT_FALSE(off.enabled());
  EXPECT_TRUE(on.enabled());
  EXPECT_FLOAT_EQ(off.maxTime, 30);
  EXPECT_FLOAT_EQ(on.maxTime, 90);
}

TEST_F(SceneLoadTest, ReferencesResolveForwardRelativeAndToComponents) {
  LoadLevel();
  // The references below are compared by address, so a copy with equal values or another object of
  // the same name would fail.
  const DataProbe& p = Get<DataProbe>("/Controller");
  GameObject* task0 = At("/Tasks/Task0");
  GameObject* task1 = At("/Tasks/Task1");
  // Task1 sits under a root that comes after Controller in the file, so this reference can be
  // resolved only once the later objects exist.
  EXPECT_EQ(p.target.get(), task1) << "forward reference";
  EXPECT_EQ(p.peer.get(), &Get<DataProbe>("/Tasks/Task0")) << "a plain path takes the first DataProbe there";
  ASSERT_EQ(p.list.size(), 3u);
  EXPECT_EQ(p.list[0].get(), task0);
  EXPECT_EQ(p.list[1].get(), task1);
  EXPECT_FALSE(p.list[2]) << "null is an empty reference";

  EXPECT_EQ(Get<DataTimer>("/Controller", 0).probe.get(), &p) << "\".\" is the holder";
  EXPECT_EQ(Get<DataProbe>("/Tasks/Task0").target.get(), task1) << "../Task1 is a sibling";
  const DataProbe& t1 = Get<DataProbe>("/Tasks/Task1");
  EXPECT_EQ(t1.target.get(), At("/Tasks")) << "\"..\" is the parent";
  EXPECT_EQ(t1.timer.get(), &Get<DataTimer>("/Controller", 1)) << "component and index pick the second timer";
}

TEST_F(SceneLoadTest, CreationCallbacksRunOnceAfterFieldsAreSet) {
  LoadLevel();
  const DataProbe& p = Get<DataProbe>("/Controller");
  EXPECT_EQ(p.awakeCount, 1);
  // A name here, and not an empty text, shows that the reference was already resolved when the
  // callback ran.
  EXPECT_EQ(p.awakeTarget, "Task1");
  // Task1 is inactive, so its callback has not run although its fields are set.
  EXPECT_EQ(Get<DataProbe>("/Tasks/Task1").awakeCount, 0) << "hidden objects wait";
}

TEST_F(SceneLoadTest, PrefabInstancesKeepTheirReferencesInsideThemselves) {
  LoadLevel();
  // std::string and not const char*, so that the paths below can be joined with +.
  for (const std::string cp : {"/CP1", "/CP2", "/CP3"}) {
    SCOPED_TRACE(cp);
    // The instances share the prefab's path text, yet each must find its own Marker. A lookup from
    // the scene's root would find no /Marker at all.
    EXPECT_EQ(Get<DataTimer>(cp).probe.get(), &Get<DataProbe>(cp + "/Marker")) << "\"/Marker\" of this instance";
    // The innermost instance sets the root, so / means Light here and not the checkpoint around
    // it.
    EXPECT_EQ(Get<DataProbe>(cp + "/Light").target.get(), At(cp + "/Light")) << "\"/\" of the nested instance";
  }
  EXPECT_EQ(Get<DataProbe>("/CP1/Marker").target.get(), At("/CP1"));
  EXPECT_EQ(Get<DataProbe>("/CP3/Marker").target.get(), At("/CP3"));
  ExpectVec(Obj("/CP1").transform().localPosition(), {10, 0, 0});
  // localPosition is checked on the root and the world position on the child: the child's x of 10
  // comes from where the instance was placed.
  ExpectVec(Obj("/CP1/Marker").transform().GetPosition(), {10, 2, 0});
  EXPECT_EQ(Obj("/CP1").tag, "Untagged");
  // The value of an instance whose timer is left alone; the next test finds 600 and 999 in the
  // other two.
  EXPECT_FLOAT_EQ(Get<DataTimer>("/CP1").maxTime, 60);

  // Extra children of an instance belong to the placing file.
  ASSERT_NE(At("/CP1/Flag"), nullptr);
  // A path is read from the root of the file that wrote it. Flag is added by the scene, so
  // /Controller starts at the scene's root, unlike the prefab's /Marker above.
  EXPECT_EQ(Get<DataProbe>("/CP1/Flag").target.get(), At("/Controller"));
  EXPECT_EQ(At("/CP2/Flag"), nullptr);
}

TEST_F(SceneLoadTest, OverridesChangeOneInstanceAndTheOuterFileWins) {
  LoadLevel();
  EXPECT_EQ(Obj("/CP2").tag, "Finish");
  EXPECT_FLOAT_EQ(Get<DataTimer>("/CP2").maxTime, 600);
  EXPECT_FALSE(Obj("/CP2/Marker").activeSelf());
  // The neighbour stays active, which shows that the override changed one instance and not the
  // shared prefab.
  EXPECT_TRUE(Obj("/CP1/Marker").activeSelf());
  EXPECT_EQ(Get<DataProbe>("/CP2/Marker").target.get(), At("/Controller")) << "override paths are the scene's";
  EXPECT_EQ(Get<DataProbe>("/CP2/Marker").label, "marker") << "fields not overridden keep the prefab's";

  // Two layers meet on Light: the checkpoint prefab sets the nested label, and in /CP2 the scene
  // sets it again. The file further out wins, so /CP1 keeps the checkpoint's text and /CP2 shows
  // the scene's.
  EXPECT_EQ(Get<DataProbe>("/CP1/Light").label, "from checkpoint");
  EXPECT_EQ(Get<DataProbe>("/CP1/Light").count, 1);
  EXPECT_EQ(Get<DataProbe>("/CP2/Light").label, "from scene");

  // A variant (a prefab whose root places another) over its base, then the scene over both.
  EXPECT_FLOAT_EQ(Get<DataTimer>("/CP3").maxTime, 999);
  ExpectVec(Obj("/CP3").transform().localScale(), {2, 2, 2});
  ExpectVec(Obj("/CP3").transform().localPosition(), {30, 0, 0});
  EXPECT_EQ(Obj("/CP3/Marker").tag, "Big");
  EXPECT_EQ(Get<DataProbe>("/CP3/Light").label, "from checkpoint");
}

TEST_F(SceneLoadTest, LoadsByBuildPositionAndReplacesTheScene) {
  std::string error;
  ASSERT_TRUE(engine->LoadSceneNow(0, error)) << error;
  EXPECT_EQ(engine->ActiveScene().name, "Start");
  EXPECT_EQ(Get<DataProbe>("/Title").label, "start");
  // Turns false when the scene change destroys the object, which tells a replaced scene from one
  // that was merely added to.
  Ref<GameObject> title(At("/Title"));
  // A true result means that the request was accepted; the new scene is looked at only after a
  // Frame has run.
  ASSERT_TRUE(engine->LoadScene(1));
  Frame();
  EXPECT_FALSE(title);
  EXPECT_EQ(engine->ActiveScene().name, "Level");
  EXPECT_EQ(engine->ActiveScene().buildIndex, 1);
  ASSERT_TRUE(engine->LoadScene("Start"));
  Frame();
  EXPECT_EQ(engine->ActiveScene().name, "Start");
  EXPECT_EQ(engine->ActiveScene().rootCount(), 1);
}

TEST_F(SceneLoadTest, UnknownSceneNameWritesAnErrorAndLoadsNothing) {
  std::string error;
  ASSERT_TRUE(engine->LoadSceneNow(0, error));
  const int64_t before = Log::Next();
  EXPECT_FALSE(engine->LoadScene("Nowhere"));
  EXPECT_EQ(engine->LoadSceneAsync("Nowhere"), nullptr);
  Frame();
  auto lines = Log::Since(before);
  // One line from LoadScene and one from LoadSceneAsync. The Frame adds none, as neither refused
  // call left anything to do.
  ASSERT_EQ(lines.size(), 2u);
  for (auto& l : lines) {
    EXPECT_EQ(l.level, LogLevel::Error);
    EXPECT_NE(l.text.find("'Nowhere'"), std::string::npos) << l.text;
  }
  EXPECT_EQ(engine->ActiveScene().name, "Start");
  EXPECT_NE(At("/Title"), nullptr);
}

TEST_F(SceneLoadTest, AListedSceneWithoutAFileFailsOnlyWhenLoaded) {
  // Constructing the source wrote nothing: the missing file is not looked at yet.
  const int64_t before = Log::Next();
  // A second source beside the engine's own, made only to watch what its construction logs.
  JsonSceneSource source(FixtureContent());
  EXPECT_TRUE(Log::Since(before).empty());
  ASSERT_EQ(source.SceneCount(), 3);
  EXPECT_EQ(source.IndexOf("Listed"), 2);
  EXPECT_EQ(source.NameAt(2), "Listed");

  std::string error;
  ASSERT_TRUE(engine->LoadSceneNow(0, error));
  const std::string expected =
      "content/scenes/Listed.json: file not found (scene \"Listed\" of content/build.json)";
  // The three ways to load report the same missing file differently: LoadNow through its error
  // string, LoadScene by a log line during the next Frame, and LoadSceneAsync by an operation that
  // has already failed when it is returned.
  EXPECT_FALSE(LoadNow("Listed", error));
  EXPECT_EQ(error, expected);
  EXPECT_TRUE(engine->LoadScene("Listed")) << "the name is in the build list";
  // A new mark, because the failed load above may have logged the same text.
  const int64_t beforeFrame = Log::Next();
  Frame();
  EXPECT_TRUE(Log::Contains(expected, beforeFrame));
  auto op = engine->LoadSceneAsync("Listed");
  ASSERT_TRUE(op);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(engine->ActiveScene().name, "Start");
}

TEST_F(SceneLoadTest, PrefabFilesAreReadOncePerSource) {
  // A copy, because the test deletes the prefab folder.
  const auto content = CopyFixture();
  Start(content);
  LoadLevel();
  // From here on prefabs can come only from what the source has kept in memory.
  std::filesystem::remove_all(content / "prefabs");
  std::string error;
  ASSERT_TRUE(LoadNow("Level", error)) << "the second load uses the parsed prefabs: " << error;
  EXPECT_EQ(Get<DataTimer>("/CP2").maxTime, 600);

  // A new source reads the files again.
  engine->SetSceneSource(std::make_unique<JsonSceneSource>(content));
  // The new source holds no parsed prefabs, so it fails at the first instance in the scene, /CP1.
  EXPECT_FALSE(LoadNow("Level", error));
  EXPECT_EQ(error, "content/scenes/Level.json: /CP1: prefab: content/prefabs/Checkpoint.json: file not found");
}

struct BuildListCase {
  const char* name;
  const char* text;  // nullptr: no build.json at all
  const char* error;
};

void PrintTo(const BuildListCase& c, std::ostream* os) { *os << c.name; }

class BuildListTest : public ContentTest, public ::testing::WithParamInterface<BuildListCase> {};

TEST_P(BuildListTest, ABadBuildListIsAnErrorLineAndAnEmptyList) {
  const auto content = tmp.path() / "content";
  // Needed for the case without a build.json, where no WriteFile call runs.
  std::filesystem::create_directories(content);
  if (GetParam().text) WriteFile(content / "build.json", GetParam().text);
  const int64_t before = Log::Next();
  JsonSceneSource source(content);
  EXPECT_EQ(source.SceneCount(), 0);
  // Start does appear in three of the texts, but each of these faults drops the whole list and not
  // just the bad part.
  EXPECT_EQ(source.IndexOf("Start"), -1);
  auto lines = Log::Since(before);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[0].text.rfind(GetParam().error, 0), 0u) << lines[0].text;
}

// In the syntax case the trailing comma is column 20 and the bracket after it, where another name
// is due, is column 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildListTest,
    ::testing::Values(
        BuildListCase{"Missing", nullptr, "content/build.json: file not found"},
        BuildListCase{"BadJson", "{\"scenes\": [\"Start\",]}", "content/build.json: line 1, column 21: syntax error"},
        BuildListCase{"NoList", "{\"levels\": [\"Start\"]}", "content/build.json: expected {\"scenes\": [\"Start\", ...]}"},
        BuildListCase{"NotNames", "{\"scenes\": [\"Start\", 3]}", "content/build.json: scenes: element 1: expected a scene name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, SceneNamesThatLeaveTheScenesFolderAreRefused) {
  const auto content = tmp.path() / "content";
  // Seen from the scenes folder, ../secret is content/secret.json. That file is written below, so
  // the load is refused for the name and not for want of a file.
  WriteFile(content / "build.json", R"({"scenes": ["Start", "../secret"]})");
  WriteFile(content / "scenes/Start.json", R"({"objects": []})");
  WriteFile(content / "secret.json", R"({"objects": [{"name": "Secret"}]})");
  const int64_t before = Log::Next();
  Start(content);
  EXPECT_TRUE(Log::Contains("content/build.json: scenes: \"../secret\" is not a plain file name", before));
  EXPECT_EQ(engine->sceneSource()->IndexOf("../secret"), 1) << "build positions stay as written";
  std::string error;
  EXPECT_FALSE(engine->LoadSceneNow(1, error));
  EXPECT_EQ(error, "content/build.json: scene \"../secret\" is not a plain file name");
  // One refused entry leaves the other usable, and an empty object list is a valid scene.
  EXPECT_TRUE(engine->LoadSceneNow(0, error)) << error;
}

TEST(SceneAliasTest, AnAliasEntryLoadsAnotherNamesFileAndCaseOnlyFileClashesAreRefused) {
  testsupport::TempDir tmp;
  const std::filesystem::path content = tmp.path() / "content";
  WriteFile(content / "scenes/Menu.json", R"({"objects": [{"name": "Title"}]})");
  // A plain string serves as both scene name and file name; an object gives the two apart.
  // Position 1 is the scene startMenu read from Menu.json, and position 2 is Gone, whose missing
  // file goes unreported until it is loaded.
  WriteFile(content / "build.json",
            R"({"scenes": ["Menu", {"name": "startMenu", "file": "Menu"}, {"name": "Gone", "file": "Nowhere"}]})");
  eng::Engine engine(eng::EngineConfig{.dataDir = tmp.path()});
  const int64_t mark = Log::Next();
  engine.SetSceneSource(std::make_unique<JsonSceneSource>(content));
  EXPECT_TRUE(Log::Since(mark).empty());
  EXPECT_EQ(engine.sceneSource()->IndexOf("startMenu"), 1);
  EXPECT_EQ(engine.sceneSource()->IndexOf("StartMenu"), -1) << "names stay case-sensitive";
  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(1, error)) << error;
  // The scene carries the alias, not the name of the file it came from.
  EXPECT_EQ(engine.ActiveScene().name, "startMenu");
  EXPECT_NE(At("/Title"), nullptr);
  EXPECT_FALSE(engine.LoadSceneNow(2, error));
  EXPECT_EQ(error, "content/scenes/Nowhere.json: file not found (scene \"Gone\" of content/build.json)");

  // This list breaks two rules, the clash in case and the entry without a file, yet the comparison
  // allows one line: the bad entry is reported and the clash is not.
  WriteFile(content / "build.json", R"({"scenes": ["Menu", "menu", {"name": "x"}]})");
  const int64_t mark2 = Log::Next();
  JsonSceneSource bad(content);
  std::vector<std::string> lines;
  for (const LogLine& l : Log::Since(mark2)) lines.push_back(l.text);
  EXPECT_EQ(lines, std::vector<std::string>{
                       "content/build.json: scenes: element 2: expected a scene name or {\"name\": ..., \"file\": ...}"});
  // Only the clash is left. On a file system that ignores case both names would open one file, on
  // others two.
  WriteFile(content / "build.json", R"({"scenes": ["Menu", "menu"]})");
  // A fresh mark keeps the previous source's line out of this comparison.
  const int64_t mark3 = Log::Next();
  JsonSceneSource clash(content);
  lines.clear();
  for (const LogLine& l : Log::Since(mark3)) lines.push_back(l.text);
  EXPECT_EQ(lines, std::vector<std::string>{
                       "content/build.json: scenes: the files \"Menu\" and \"menu\" differ only in case; give one an "
                       "alias entry {\"name\", \"file\"} instead"});
}
