/*
 * Checks the saved-key builders, the preference defaults and the components that hold sound and
 * app state, using an engine whose scenes are empty. Each fixture test starts with its own
 * temporary data directory and scene 0 already loaded, then creates its objects by hand.
 * Components act on start-up and destroyed objects vanish only as frames run, so most checks come
 * after a call to Frame(). The static instance pointers outlive a single engine, which is why the
 * fixture clears them before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/AppSingleton.h"
#include "game/state/GameConstants.h"
#include "game/state/Keys.h"
#include "game/state/MusicManager.h"
#include "game/state/SoundController.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

// Three empty scenes by build position, so the music keeper's rule can be driven by loads.
class ThreeScenes : public SceneSource {
 public:
  int SceneCount() const override { return 3; }
  std::string NameAt(int i) const override { return "Scene" + std::to_string(i); }
  // An unknown name gives -1, while "Scene0" to "Scene2" give 0 to 2, the inverse of NameAt.
  int IndexOf(const std::string& n) const override {
    for (int i = 0; i < 3; ++i)
      if (NameAt(i) == n) return i;
    return -1;
  }
  // Ignores the index and never sets an error. The build is finished at once and hands over no
  // roots, so whatever exists after a load was either carried over or created by the test.
  std::unique_ptr<SceneBuild> Begin(int, std::string&) override {
    struct Empty : SceneBuild {
      // Error() returns a reference, so the empty text has to live as long as the build.
      std::string none;
      float Step() override { return 1; }
      bool Done() const override { return true; }
      const std::string& Error() const override { return none; }
      std::vector<GameObject*> TakeRoots() override { return {}; }
    };
    return std::make_unique<Empty>();
  }
};

struct StateTest : ::testing::Test {
  // Declared before the engine because the engine's initialiser reads its path. Members are
  // destroyed in reverse order, so the engine goes before its directory does.
  testsupport::TempDir dir;
  Engine engine{EngineConfig{.dataDir = dir.path()}};
  StateTest() {
    engine.SetSceneSource(std::make_unique<ThreeScenes>());
    std::string error;
    engine.LoadSceneNow(0, error);
    MusicManager::instance = nullptr;
    AppSingleton::instance = nullptr;
  }
  void Frame() { engine.Frame(1.0 / 60); }
  // A failed load is recorded with EXPECT, since ASSERT cannot be used in a function that returns
  // a value. The caller then receives a null clip.
  std::shared_ptr<AudioClip> Clip(const std::string& name) {
    std::string error;
    auto c = AudioClip::LoadWav(testsupport::SourceDir() / "content/audio" / (name + ".wav"), name, error);
    EXPECT_TRUE(c) << error;
    return c;
  }
};

}  // namespace

TEST(KeysTest, ComposedKeysPutWholeNumbersInFrontOrBehindWithNoSeparator) {
  EXPECT_EQ(keys::Star(12), "Star12");
  EXPECT_EQ(keys::WheelNum(10), "10WheelNum");
  EXPECT_EQ(keys::PurchaseLock(10, keys::PaintPrefix, 3), "10JeepColor3");
  EXPECT_EQ(keys::PurchaseLock(2, keys::WheelPrefix, 3), "2JeepWheel3");
  EXPECT_EQ(keys::AssetNum(0), "0AssetNum");
  EXPECT_EQ(keys::Product(3), "Product3");
  // The paint locks are built on "JeepColor", as the lock above shows. JeepColour is a different
  // key, and swapping the two would read another saved value.
  EXPECT_NE(keys::JeepColour, keys::PaintPrefix);
}

TEST_F(StateTest, FreshInstallReadsTheAbsentValues) {
  for (auto key : {keys::SelectedVehicle, keys::SelectedTask, keys::FreeMode, keys::LockFrom, keys::TotalCoins,
                   keys::GameSounds})
    EXPECT_EQ(PlayerPrefs::GetInt(key), 0) << key;
  EXPECT_EQ(PlayerPrefs::GetString(keys::UserName), "");
}

TEST_F(StateTest, CreateAudioSourceMakesAStoppedOneShotSource) {
  auto& o = GameObject::Create("Sounds");
  AudioSource* s = GameConstants::CreateAudioSource(Clip("click"), o);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(&s->gameObject(), &o);
  EXPECT_EQ(s->clip->name(), "click");
  EXPECT_FALSE(s->playOnAwake);
  EXPECT_FALSE(s->loop);
  EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(StateTest, SoundControllerReplacesItsSourcesWhenClipsAreSetAndPlaysTheClickOnRequest) {
  auto& o = GameObject::Create("GameSounds");
  auto& sc = o.AddComponent<SoundController>();
  auto& editorSource = o.AddComponent<AudioSource>();
  // Assigned before the first frame, because the controller decides at start-up whether to replace
  // this source.
  sc.ButtonAudioSource = &editorSource;
  sc.ButtonAudioClip = Clip("click");
  sc.photoAudioClip = Clip("shutter");
  Frame();
  ASSERT_TRUE(sc.ButtonAudioSource);
  EXPECT_NE(sc.ButtonAudioSource.get(), &editorSource);
  EXPECT_EQ(sc.ButtonAudioSource->clip->name(), "click");
  EXPECT_EQ(sc.photoAudioSource->clip->name(), "shutter");
  EXPECT_FALSE(sc.ButtonAudioSource->isPlaying()) << "factory sources never start on their own";
  // SendMessage returns how many receivers handled the message, here the one controller.
  EXPECT_EQ(o.SendMessage("ButtonClick"), 1);
  EXPECT_TRUE(sc.ButtonAudioSource->isPlaying());
  for (int i = 0; i < 10; ++i) Frame();  // 0.17 s: the 40 ms click is over and did not loop
  EXPECT_FALSE(sc.ButtonAudioSource->isPlaying());
}

TEST_F(StateTest, SoundControllerWithoutClipsKeepsTheEditorSource) {
  auto& o = GameObject::Create("GameSounds");
  auto& sc = o.AddComponent<SoundController>();
  auto& editorSource = o.AddComponent<AudioSource>();
  editorSource.playOnAwake = false;
  sc.ButtonAudioSource = &editorSource;
  Frame();
  EXPECT_EQ(sc.ButtonAudioSource.get(), &editorSource);
}

TEST_F(StateTest, SecondMusicKeeperRemovesItselfAndOnlyScenesZeroAndOneKeepIt) {
  auto& first = GameObject::Create("Music");
  first.AddComponent<MusicManager>();
  auto& second = GameObject::Create("Music2");
  second.AddComponent<MusicManager>();
  // A Ref turns false once its object is destroyed, so it can still be tested where a plain
  // reference would dangle.
  Ref<GameObject> keeper(&first), later(&second);
  Frame();
  Frame();
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(later) << "the second to start destroys itself";

  std::string error;
  ASSERT_TRUE(engine.LoadSceneNow(1, error));
  Frame();
  EXPECT_TRUE(keeper) << "scene 1 keeps the music";
  ASSERT_TRUE(engine.LoadSceneNow(2, error));
  EXPECT_TRUE(keeper) << "still there until its next frame";
  Frame();
  EXPECT_FALSE(keeper);
  EXPECT_FALSE(MusicManager::instance);

  ASSERT_TRUE(engine.LoadSceneNow(0, error));
  auto& again = GameObject::Create("Music");
  again.AddComponent<MusicManager>();
  Frame();
  EXPECT_EQ(MusicManager::instance.get(), again.GetComponent<MusicManager>()) << "a new keeper takes over";
}

TEST_F(StateTest, AppSingletonInstanceCreatesExactlyOneAndLaterCopiesGo) {
  // Marks the log before the first Instance() call, so only lines written from here on can match.
  const auto before = Log::Next();
  AppSingleton* a = AppSingleton::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AppSingleton::Instance(), a);
  EXPECT_EQ(a->gameObject().name, "AppSingleton");
  EXPECT_TRUE(Log::Contains("This Will Get Called One Time Only, No Matter What Happens", before));
  std::string error;
  // The copy is made in a new scene, so one test covers both surviving a load and rejecting a
  // duplicate.
  ASSERT_TRUE(engine.LoadSceneNow(1, error));
  auto& copy = GameObject::Create("Copy");
  Ref<GameObject> copyRef(&copy);
  copy.AddComponent<AppSingleton>();
  Frame();
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(AppSingleton::Instance(), a) << "the first survives the scene load";
}

TEST_F(StateTest, ResetAllWritesFirstTimeZero) {
  // Starts from 1 because an absent key also reads 0, and the check would then pass even if
  // ResetAll did nothing.
  PlayerPrefs::SetInt(keys::FirstTime, 1);
  GameConstants::ResetAll();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::FirstTime), 0);
}
