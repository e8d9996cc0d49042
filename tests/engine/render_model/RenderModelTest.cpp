// Cameras, quality levels, screen capture, the sky and the render part of `platform`.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sky.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace eng;
using automation::json;

// Exercises the render side of the engine through its public state, without drawing anything. Each
// test builds objects in a new scene opened by the fixture, steps the engine with Frame where an
// effect is deferred, and reads the result back from the static settings, the log, the file system
// or a recording backend. Automation requests go through Op, which looks a handler up by name and
// calls it directly, while ErrorOf turns a refusal into its text. Order matters throughout: log
// marks are taken before the call they watch, and captures asked of ScreenCapture complete only
// when a frame runs.
json Op(const std::string& op, const json& request = json::object()) {
  const automation::Handler* h = automation::Find(op);
  if (!h) throw std::runtime_error("op " + op + " is not registered");
  return (*h)(request);
}

// Gives the refusal's message, or an empty string when the request succeeded. Other exception
// types pass through to the test.
std::string ErrorOf(const std::string& op, const json& request) {
  try {
    Op(op, request);
  } catch (const automation::Error& e) {
    return e.what();
  }
  return "";
}

// The members depend on their order: the directory must exist before the engine is given its path,
// and reverse destruction takes the engine down while the directory is still there.
struct RenderTest : ::testing::Test {
  testsupport::TempDir data;
  Engine engine{EngineConfig{.dataDir = data.path()}};
  RenderTest() { engine.NewScene("Test"); }
  // With the default tag a camera can be main only as the fallback, so a test that wants the
  // tagged choice must pass "MainCamera".
  Camera& MakeCamera(const std::string& name, float depth = 0, const std::string& tag = "Untagged") {
    GameObject& o = GameObject::Create(name);
    o.tag = tag;
    Camera& c = o.AddComponent<Camera>();
    c.depth = depth;
    return c;
  }
};

// The depths are chosen so that the two questions get different answers: main ignores depth and
// returns the tagged camera at depth 0, while Rendering takes the highest, 9. Without a tagged
// camera, main falls back to First at depth 5, not to the deeper one.
TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera("First", 5);
  Camera& tagged = MakeCamera("Tagged", 0, "MainCamera");
  Camera& deep = MakeCamera("Deep", 9);
  EXPECT_EQ(Camera::main(), &tagged);
  EXPECT_EQ(Camera::Rendering(), &deep);

  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  deep.SetEnabled(false);
  EXPECT_EQ(Camera::Rendering(), &first);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&first}));

  tagged.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &tagged);
  // Destroy, unlike DestroyImmediate, is given a frame to take effect before main is read again.
  Destroy(&tagged.gameObject());
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Camera::main(), &first);
}

TEST_F(RenderTest, ScreenPointsAndRaysAgree) {
  Camera& cam = MakeCamera("Cam");
  cam.transform().SetPosition(Vec3(0, 2, -10));
  cam.transform().SetEulerAngles(Vec3(0, 30, 0));
  const Vec3 world(3, 1, 5);
  const Vec3 screen = cam.WorldToScreenPoint(world);
  const Ray ray = cam.ScreenPointToRay(Vec2(screen));
  // For a unit direction this dot product is the distance along the ray to the point nearest to
  // world, so the length checked next is how far the ray misses it.
  const float along = glm::dot(world - ray.origin, ray.direction);
  EXPECT_LT(glm::length(ray.GetPoint(along) - world), 1e-3f);
  // The screen centre looks straight ahead; y counts down from the top.
  const Ray centre = cam.ScreenPointToRay(Vec2(Screen::width() / 2.0f, Screen::height() / 2.0f));
  EXPECT_LT(glm::length(centre.direction - cam.transform().Forward()), 1e-5f);
  // The camera is turned only about the vertical axis, so straight ahead has y 0 and a ray through
  // the top edge must climb.
  EXPECT_GT(cam.ScreenPointToRay(Vec2(640, 0)).direction.y, 0.0f);
}

// Changes the quality level from inside a frame and notes what is in force later in that frame.
struct QualityChanger : Behaviour {
  // The last of the five levels, two above the starting one, so both the level number and the
  // shadows differ from before.
  int level = 4;
  bool expensive = false;
  bool done = false;
  ShadowQuality shadowsLate{};
  int levelLate = -1;
  void Update() override {
    // Update runs before LateUpdate, so the change and the reading fall in the same frame.
    // LateUpdate then sets done, and later frames neither ask again nor overwrite what was noted.
    if (done) return;
    QualitySettings::SetQualityLevel(level, expensive);
  }
  void LateUpdate() override {
    if (done) return;
    done = true;
    shadowsLate = QualitySettings::shadows();
    levelLate = QualitySettings::GetQualityLevel();
  }
};

TEST_F(RenderTest, QualityWithoutExpensiveChangesSwitchesShadowsAtTheNextFrame) {
  ASSERT_EQ(QualitySettings::names(), (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High"}));
  ASSERT_EQ(QualitySettings::GetQualityLevel(), 2);
  auto& q = GameObject::Create("Settings").AddComponent<QualityChanger>();
  engine.Frame(1.0 / 60);
  // The level number changes at once, while the costly part waits: appliedLevel stays 2 and the
  // change is pending until the second frame applies it.
  EXPECT_EQ(q.levelLate, 4);
  EXPECT_EQ(q.shadowsLate, ShadowQuality::HardOnly);  // still level 2's in this frame
  EXPECT_EQ(QualitySettings::appliedLevel(), 2);
  EXPECT_TRUE(QualitySettings::expensiveChangePending());
  engine.Frame(1.0 / 60);
  EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
  EXPECT_EQ(QualitySettings::antiAliasing(), 4);
  EXPECT_FALSE(QualitySettings::expensiveChangePending());

  // With expensive changes allowed the shadows follow immediately, with no frame in between.
  QualitySettings::SetQualityLevel(0, true);
  EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
  // Out-of-range levels are clamped to 0..4 and not refused: 9 becomes 4 and -3 becomes 0.
  QualitySettings::SetQualityLevel(9);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
  QualitySettings::SetQualityLevel(-3);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(RenderTest, CapturesTakeAPlainPngNameAndGoToTheScreenshotsFolder) {
  // The names fail for different reasons: a path separator, nothing before the extension, an
  // upper-case extension, or another extension.
  const std::vector<std::string> refused = {"../x.png", "/tmp/x.png", "shots/x.png", "", ".", ".png", "x.PNG",
                                            "x.png/", "x.jpg", "a\\b.png"};
  for (const std::string& name : refused) {
    // The mark limits Since to lines logged by this one call, so the size check also shows that a
    // refusal is reported exactly once.
    const int64_t mark = Log::Next();
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(name, 1)) << name;
    const auto lines = Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u) << name;
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "ScreenCapture: capture file \"" + name +
                                 "\" must be a plain file name ending in .png (letters, digits, spaces, '-', '_', "
                                 "'.'); captures go to the screenshots folder of the data directory");
  }
  EXPECT_TRUE(ScreenCapture::requests().empty());

  ASSERT_TRUE(ScreenCapture::CaptureScreenshot("Image 1.png", 4));
  ASSERT_EQ(ScreenCapture::requests().size(), 1u);
  // Requests hold an absolute, normalised path, so the expected one is built the same way; the
  // comparison is by path text, not by file.
  const auto base = std::filesystem::absolute(data.path()).lexically_normal();
  EXPECT_EQ(ScreenCapture::requests()[0].path, base / "screenshots" / "Image 1.png");
  EXPECT_EQ(ScreenCapture::requests()[0].sizeMultiplier, 4);
}

// Without a backend a queued capture is still finished by the frame: done becomes true so it does
// not wait forever, while written stays false and the log gives the reason. The automation op
// reports the same condition as an error.
TEST_F(RenderTest, WithoutARendererNothingIsWrittenAndScreenshotSaysWhy) {
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot("Image 1.png", 1));
  const int64_t mark = Log::Next();
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(ScreenCapture::requests()[0].done);
  EXPECT_FALSE(ScreenCapture::requests()[0].written);
  EXPECT_TRUE(Log::Contains("ScreenCapture: Image 1.png not written: nothing is rendered without a renderer", mark));
  EXPECT_FALSE(std::filesystem::exists(data.path() / "Image 1.png"));
  EXPECT_EQ(ErrorOf("screenshot", {{"file", "shot.png"}}),
            "nothing is rendered in plain --headless; start with --render offscreen or a window");
}

// A renderer that draws nothing but writes what it is asked to capture, to pin the hand-off.
struct RecordingBackend : RenderBackend {
  // Owned by the test, not by the backend, which is moved into RenderSystem; the test reads the
  // calls through its own vector.
  std::vector<std::string>* calls;
  explicit RecordingBackend(std::vector<std::string>* c) : calls(c) {}
  void Render(Engine&) override { calls->push_back("render"); }
  bool Capture(const std::filesystem::path& path, int multiplier) override {
    calls->push_back("capture " + path.filename().string() + " x" + std::to_string(multiplier));
    // An output stream creates no folders, so the target folder has to exist before Capture is
    // called.
    std::ofstream(path) << "png";
    return true;
  }
};

TEST_F(RenderTest, ACaptureAskedDuringAFrameIsTakenAfterThatFrameIsDrawn) {
  std::vector<std::string> calls;
  RenderSystem::Get().SetBackend(std::make_unique<RecordingBackend>(&calls));
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot("Image 1.png", 2));
  engine.Frame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"render", "capture Image 1.png x2"}));
  EXPECT_TRUE(ScreenCapture::requests()[0].written);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "screenshots" / "Image 1.png"));

  // The op captures without waiting for a frame: it adds one call to the two already recorded, and
  // the frame after it adds the fourth.
  const json answer = Op("screenshot", {{"file", "now.png"}});
  EXPECT_EQ(answer["file"],
            (std::filesystem::absolute(data.path()).lexically_normal() / "screenshots" / "now.png").string());
  engine.Frame(1.0 / 60);
  EXPECT_EQ(calls.size(), 4u);  // the automation capture, then the next frame's render; nothing twice
}

// With a renderer that really writes, no request can put a capture over the game's own files.
TEST_F(RenderTest, NoCaptureCanOverwriteTheStoreItsJournalsOrTheLog) {
  std::vector<std::string> calls;
  RenderSystem::Get().SetBackend(std::make_unique<RecordingBackend>(&calls));
  const std::vector<std::string> own = {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "truckgame.log"};
  for (const std::string& file : own) std::ofstream(data.path() / file) << "kept " << file;
  std::filesystem::create_directories(data.path() / "screenshots");
  // The link has an acceptable name but leads to the store, and a backend opening it for writing
  // would follow it and truncate the target. A check on the name alone cannot catch this.
  std::filesystem::create_symlink(data.path() / "prefs.sqlite", data.path() / "screenshots" / "link.png");

  std::vector<std::string> names = {"link.png"};
  // Five spellings for each of four files, plus the link, make 21 names that both ways of asking
  // must refuse.
  for (const std::string& file : own)
    for (const std::string& form :
         {file, "../" + file, "../" + file + ".png", (data.path() / file).string(), "./" + file})
      names.push_back(form);
  for (const std::string& name : names) {
    EXPECT_FALSE(ErrorOf("screenshot", {{"file", name}}).empty()) << name;
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(name, 1)) << name;
  }
  const auto shots = std::filesystem::absolute(data.path()).lexically_normal() / "screenshots";
  // With .png added the same names become legal: "prefs.sqlite.png" is a separate file in the
  // screenshots folder, beside nothing of the engine's.
  for (const std::string& file : own) {
    EXPECT_EQ(Op("screenshot", {{"file", file + ".png"}})["file"], (shots / (file + ".png")).string());
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot(file + ".png", 1));
  }
  EXPECT_EQ(ErrorOf("screenshot", {{"file", "link.png"}}),
            "capture file \"link.png\" exists in the screenshots folder and is not a plain file (a link or a folder); "
            "it is left as it is");
  // Runs the queued captures, so the files are read only after every accepted request has had its
  // chance to write.
  engine.Frame(1.0 / 60);
  for (const std::string& file : own) {
    std::ifstream in(data.path() / file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The log file goes on taking the engine's lines; nothing replaced what was there.
    EXPECT_EQ(text.rfind("kept " + file, 0), 0u) << file;
  }
  EXPECT_TRUE(std::filesystem::exists(shots / "prefs.sqlite.png"));
}

TEST_F(RenderTest, SkyHoursWrapAndTheSunLightTakesTheIntensity) {
  GameObject& o = GameObject::Create("Sky");
  Sky& sky = o.AddComponent<Sky>();
  // Hours wrap modulo 24 in both directions: 49.5 - 48 = 1.5 and -1 + 24 = 23, while 24 itself
  // becomes 0.
  const std::vector<std::pair<float, float>> hours = {{6.5f, 6.5f}, {24, 0}, {25, 1}, {-1, 23}, {49.5f, 1.5f}};
  for (auto [given, wrapped] : hours) {
    sky.SetTimeOfDay(given);
    EXPECT_FLOAT_EQ(sky.TimeOfDay(), wrapped) << given;
  }
  sky.SetSunIntensity(0.15f);  // no light yet: the sky keeps the value
  EXPECT_FLOAT_EQ(sky.SunIntensity(), 0.15f);
  Light& sun = o.AddComponent<Light>();
  sky.SetSunIntensity(1.2f);
  EXPECT_FLOAT_EQ(sun.intensity, 1.2f);
  // The light is changed behind the sky's back, and the registry field must report the light's
  // present value, not the 1.2 last set through the sky.
  sun.intensity = 0.7f;
  EXPECT_EQ(sky.type()->Field("SunIntensity")->get(&sky), json(0.7f));
}

TEST_F(RenderTest, PlatformReportsFogQualityAndScreen) {
  // Must come before the assignments below, because creating this component applies its own
  // settings and would overwrite them.
  GameObject::Create("Lighting").AddComponent<SceneRenderSettings>();  // defaults: no fog
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Exponential;
  RenderSettings::fogDensity = 0.009f;
  QualitySettings::SetQualityLevel(4, false);
  Screen::SetResolution(Screen::currentResolution().width, Screen::currentResolution().height, true);
  const json report = Op("platform.render");
  // The density is written as the same float on both sides, so both widen to the same JSON number
  // and exact comparison holds.
  EXPECT_EQ(report["fog"], (json{{"enabled", true}, {"mode", "Exponential"}, {"density", 0.009f}}));
  EXPECT_EQ(report["quality_level"], 4);
  EXPECT_EQ(report["fullscreen"], true);
  EXPECT_EQ(report["resolution"], (json{1920, 1080}));

  Screen::SetResolution(0, 720, false);  // refused
  EXPECT_EQ(Screen::width(), 1920);
  auto& scene = GameObject::Create("Other").AddComponent<SceneRenderSettings>();
  EXPECT_FALSE(RenderSettings::fog);  // a scene's own settings apply when it is created
  EXPECT_EQ(scene.fogMode, FogMode::ExponentialSquared);
}

}  // namespace
