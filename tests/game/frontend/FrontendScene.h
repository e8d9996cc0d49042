/*
 * Runs the game engine in-process for a test and steps it by hand at 60 frames a second. Launch
 * comes first, since it builds the engine that Open, Frame and SceneName use; a test then opens a
 * scene, steps time and reads the result through the static helpers. Those helpers work on the
 * engine's global state and not on a handle, so one engine is alive at a time and the game's
 * statics are reset around it.
 */
#pragma once
// A fresh engine on a content directory (the real one, or a copy with a file taken away), with
// the reads a player's eye gives: the scene, shown objects, labels, saved keys, log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/GameStatics.h"
#include "engine/core/Automation.h"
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
#include "game/state/AppSingleton.h"
#include "game/state/MusicManager.h"
#include "tests/support/TestSupport.h"

namespace frontendtest {

class FrontendScene : public ::testing::Test {
 public:
  // Declared before `engine` so that it is destroyed after it. Each Launch within a test gets this
  // same directory.
  testsupport::TempDir data;
  std::unique_ptr<eng::Engine> engine;

  void TearDown() override {
    // The engine goes first, so whatever its teardown still writes to the game's statics is wiped
    // by the reset after it.
    engine.reset();
    ResetStatics();
  }

  static std::filesystem::path RealContent() { return testsupport::SourceDir() / "content"; }

  void Launch(const std::filesystem::path& content = RealContent(), const std::string& platform = "desktop") {
    // The old engine must be gone before the new one is built: make_unique alone would construct
    // the second while the first still lived.
    engine.reset();
    ResetStatics();
    engine = std::make_unique<eng::Engine>(eng::EngineConfig{
        .dataDir = data.path(), .contentDir = content, .seed = 7, .seeded = true, .platform = platform});
    engine->SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
    eng::Application::Reset();
  }
  static void ResetStatics() {
    gametest::ResetGameStatics();
  }

  /// Loads a scene by name between frames, as automation's `load` does.
  void Open(const std::string& scene) {
    const int index = engine->sceneSource()->IndexOf(scene);
    // A failed ASSERT_ leaves only Open, not the test that called it, so that test runs on in the
    // scene it had.
    ASSERT_GE(index, 0) << scene << " is not in build.json";
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(index, error)) << error;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one: 6.05 s gives 363 frames.
  void Seconds(double s) { Frame(int(s * 60 + 0.5)); }

  std::string SceneName() { return engine->ActiveScene().name; }
  static eng::GameObject& At(const std::string& path) {
    eng::GameObject* o = eng::automation::FindPath(path);
    // A wrong path throws and fails the test, so Shown returning false means a hidden object,
    // never a missing one.
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  static bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
  static std::string Label(const std::string& path) { return At(path).GetComponent<eng::Text>()->text; }
  static bool Tap(const std::string& path) { return eng::EventSystem::current()->Click(At(path)); }
  static int Pref(const std::string& key) { return eng::PlayerPrefs::GetInt(key); }

  /// Warning and error lines since `since`, with their level.
  static std::vector<std::string> Problems(int64_t since) {
    std::vector<std::string> out;
    for (const eng::LogLine& l : eng::Log::Since(since))
      if (l.level != eng::LogLevel::Info) out.push_back(std::string(eng::LogLevelName(l.level)) + ": " + l.text);
    return out;
  }
  static int Count(int64_t since, eng::LogLevel level, const std::string& text) {
    int n = 0;
    // Adds 1 for a line whose level and whole text both match; part of a text does not count.
    for (const eng::LogLine& l : eng::Log::Since(since)) n += l.level == level && l.text == text;
    return n;
  }
};

}  // namespace frontendtest
