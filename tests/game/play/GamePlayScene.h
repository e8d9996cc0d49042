#pragma once
// A fresh engine on the real content with the "GamePlay" scene, and the few reads a player's eye
// gives: shown objects, labels, saved keys, log lines. Launch() again on the same data directory
// is a new run of the game: the old engine shuts down and the process-wide statics start empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/GameStatics.h"
#include "engine/core/Automation.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/ads/AdInitializer.h"
#include "game/ads/AdInitializerJS.h"
#include "game/framework/RatingSystem.h"
#include "game/framework/TAVOApplication.h"
#include "game/play/Timer.h"
#include "game/play/TruckGamePlay.h"
#include "game/state/AppSingleton.h"
#include "game/state/MusicManager.h"
#include "tests/support/TestSupport.h"

namespace gameplaytest {

using Prefs = std::vector<std::pair<std::string, int>>;

class GamePlayScene : public ::testing::Test {
 public:
  testsupport::TempDir data;
  std::unique_ptr<eng::Engine> engine;
  uint64_t seed = 7;

  void SetUp() override {
    eng::Clock::Reset();
    Launch();
  }
  void TearDown() override {
    engine.reset();
    ResetStatics();
    eng::Clock::Reset();
  }

  static std::filesystem::path Content() { return testsupport::SourceDir() / "content"; }

  /// Ends the current run (if any) and starts a new one on the same data directory.
  void Launch() {
    engine.reset();
    ResetStatics();
    engine = std::make_unique<eng::Engine>(
        eng::EngineConfig{.dataDir = data.path(), .contentDir = Content(), .seed = seed, .seeded = true});
    engine->SetSceneSource(std::make_unique<eng::JsonSceneSource>(Content()));
    eng::Application::Reset();
  }

  /// What a new process starts with: no live instances, no relay object, no menu displays.
  static void ResetStatics() {
    gametest::ResetGameStatics();
  }

  /// Writes the saved selection, then loads "GamePlay" between frames (its first frame runs on the next Frame()).
  void Load(const Prefs& prefs = {}) {
    for (auto& [key, value] : prefs) eng::PlayerPrefs::SetInt(key, value);
    const int index = engine->sceneSource()->IndexOf("GamePlay");
    ASSERT_GE(index, 0) << "GamePlay is not in content/build.json";
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(index, error)) << error;
  }
  /// Load() and one frame, so the level controller's start-up has run.
  void Start(const Prefs& prefs = {}) {
    Load(prefs);
    Frame();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  /// Frames of 1/60 s until `seconds` of game time have passed; at most as many frames as that
  /// takes at time scale 1 (under a result panel's tiny time scale game time barely moves).
  void GameSeconds(double seconds) {
    const double end = eng::Time::time() + seconds - 1e-9;
    const int maxFrames = int(seconds * 60) + 3;
    for (int i = 0; i < maxFrames && eng::Time::time() < end; ++i) Frame();
  }

  static eng::GameObject* Find(const std::string& path) { return eng::automation::FindPath(path); }
  static eng::GameObject& At(const std::string& path) {
    eng::GameObject* o = Find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  static bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
  static std::string Label(const std::string& path) {
    auto* t = At(path).GetComponent<eng::Text>();
    if (!t) throw std::runtime_error(path + " has no Text");
    return t->text;
  }
  static TruckGamePlay& Game() { return *At("/GamePlayController").GetComponent<TruckGamePlay>(); }
  /// A full tap on a UI element, as a finger gives it; false when nothing took it.
  static bool Tap(const std::string& path) { return eng::EventSystem::current()->Click(At(path)); }
  static void Send(const std::string& path, const std::string& message) { At(path).SendMessage(message); }

  static int Pref(const std::string& key) { return eng::PlayerPrefs::GetInt(key); }
  static std::string PrefText(const std::string& key) { return eng::PlayerPrefs::GetString(key); }
  static float TimeScale() { return eng::Time::timeScale(); }

  /// Texts of the log lines written since line `since`.
  static std::vector<std::string> LogSince(int64_t since) { return testsupport::LogSince(since); }
  static int CountLines(int64_t since, const std::string& text) { return testsupport::CountLines(since, text); }
  /// Position of the first line with exactly this text after `since`, or -1.
  static int64_t LineOf(int64_t since, const std::string& text) {
    for (auto& l : eng::Log::Since(since))
      if (l.text == text) return l.n;
    return -1;
  }
};

/// The task records as authored (TASKS in tools/content/truck/tasks.py): HUD flags and world per task.
struct TaskFacts {
  int task;
  bool objects, photos, checkpoints, offroad;
  const char* helpLine;
};

}  // namespace gameplaytest
