// The road from the splash to a drive and back, through the real scenes: the start scene's
// timing, every scene of the build list loading cleanly, the loading scene, the menu's loading
// panel, and what a failed load leaves the player with.
#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "game/frontend/ASyncSceneLoader.h"
#include "tests/game/frontend/FrontendScene.h"

using namespace frontendtest;

namespace {

class SceneFlow : public FrontendScene {};

TEST_F(SceneFlow, EverySceneOfTheBuildListLoadsWithoutAWarning) {
  Launch();
  auto* source = engine->sceneSource();
  ASSERT_EQ(source->SceneCount(), 13);
  for (int i = 0; i < source->SceneCount(); ++i) {
    const int64_t mark = eng::Log::Next();
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(i, error)) << source->NameAt(i) << ": " << error;
    Frame(2);
    EXPECT_EQ(Problems(mark), std::vector<std::string>{}) << source->NameAt(i);
    EXPECT_EQ(SceneName(), source->NameAt(i));
  }
}

TEST_F(SceneFlow, TheStartSceneOpensTheMainMenuAfterOnePointTwoSeconds) {
  Launch();
  EXPECT_EQ(engine->sceneSource()->NameAt(0), "Start");
  Open("Start");
  Frame(1);  // first frame: the call is scheduled here
  Seconds(1.15);
  EXPECT_EQ(SceneName(), "Start");
  Seconds(0.1);
  EXPECT_EQ(SceneName(), "MainMenu");
  // The start scene's music object survives into the menu; the menu's own copy removes itself.
  Frame(2);
  int music = 0;
  for (eng::GameObject* r : eng::LoadedRoots()) music += r->GetComponent<MusicManager>() != nullptr;
  EXPECT_EQ(music, 1);
  EXPECT_TRUE(MusicManager::instance->gameObject().GetComponent<eng::AudioSource>()->isPlaying());
}

TEST_F(SceneFlow, LoadLevelGoesThroughTheLoadingSceneWithProgress) {
  Launch();
  Open("MainMenu");
  Frame(1);
  TAVOApplication::LoadLevel("GamePlay");
  EXPECT_EQ(eng::PlayerPrefs::GetString("TAVOSceneToLoadName"), "GamePlay");
  Frame(1);
  ASSERT_EQ(SceneName(), "TAVOInGameLoadingAnimated");
  Frame(1);  // first frame: the loader starts
  EXPECT_TRUE(Shown("/Canvas/LoadingScreen"));
  EXPECT_EQ(Label("/Canvas/LoadingScreen/Percentage"), "0");
  Seconds(0.9);  // the fade-in wait: nothing moves yet
  EXPECT_EQ(Label("/Canvas/LoadingScreen/Percentage"), "0");
  EXPECT_EQ(SceneName(), "TAVOInGameLoadingAnimated");
  std::vector<std::string> labels;
  for (int i = 0; i < 600 && SceneName() != "GamePlay"; ++i) {
    Frame(1);
    if (SceneName() == "TAVOInGameLoadingAnimated") labels.push_back(Label("/Canvas/LoadingScreen/Percentage"));
  }
  ASSERT_EQ(SceneName(), "GamePlay");
  // The label climbed through values between 0 and 90 while the gameplay scene was built.
  std::set<std::string> distinct(labels.begin(), labels.end());
  EXPECT_GE(distinct.size(), 3u) << "progress did not move over frames";
}

TEST_F(SceneFlow, TheMenuLoadingPanelMutesTheMenuAndLoadsGamePlayOneSecondLater) {
  Launch();
  Open("MainMenu");
  Frame(1);
  At("/Canvas/Loading").SetActive(true);
  Frame(1);
  EXPECT_EQ(At("/GameSounds").GetComponent<eng::AudioSource>()->volume(), 0.0f);
  Seconds(0.9);
  EXPECT_EQ(SceneName(), "MainMenu");
  Seconds(0.2);
  EXPECT_EQ(SceneName(), "GamePlay");
}

TEST_F(SceneFlow, AFailedLoadClosesTheLoadingPanelWithTheErrorAndTheMenuKeepsWorking) {
  // The real content without the gameplay scene's file.
  testsupport::TempDir copy;
  std::filesystem::copy(RealContent(), copy.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(copy.path() / "scenes" / "GamePlay.json");
  Launch(copy.path());
  Open("MainMenu");
  Frame(1);
  At("/Canvas/Loading").SetActive(true);
  Seconds(1.2);
  EXPECT_EQ(SceneName(), "MainMenu");
  EXPECT_FALSE(Shown("/Canvas/Loading"));
  ASSERT_TRUE(Shown("/Canvas/LoadError"));
  const std::string message = Label("/Canvas/LoadError/Window/Message");
  EXPECT_NE(message.find("LOADING FAILED"), std::string::npos) << message;
  EXPECT_NE(message.find("GamePlay.json: file not found"), std::string::npos) << message;
  Frame(1);
  EXPECT_TRUE(Tap("/Canvas/LoadError/Window/OkButton"));
  EXPECT_FALSE(Shown("/Canvas/LoadError"));
  EXPECT_TRUE(Tap("/Canvas/MainMenuPanel/FreeDriveButton"));
  EXPECT_EQ(Pref("FreeMode"), 1);
  EXPECT_TRUE(Shown("/Canvas/BusSelection"));
}

TEST_F(SceneFlow, TheLoadingSceneWithNoSavedNameShowsTheErrorAndAWayBack) {
  Launch();
  Open("TAVOInGameLoadingAnimated");
  Seconds(1.5);
  EXPECT_EQ(SceneName(), "TAVOInGameLoadingAnimated");
  EXPECT_FALSE(Shown("/Canvas/LoadingScreen"));
  ASSERT_TRUE(Shown("/Canvas/LoadError"));
  Frame(1);
  EXPECT_TRUE(Tap("/Canvas/LoadError/Window/MenuButton"));
  Frame(1);
  EXPECT_EQ(SceneName(), "MainMenu");
}

}  // namespace
