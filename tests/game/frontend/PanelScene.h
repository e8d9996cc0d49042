#pragma once
// A fresh engine on a content folder (the front-end test scenes by default) and the reads a
// player's eye gives: shown objects, labels, saved keys, log lines, the time scale. Launch() again
// on the same data directory is a new run of the game.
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
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdInitializer.h"
#include "game/ads/AdInitializerJS.h"
#include "game/framework/RatingSystem.h"
#include "game/framework/TAVOApplication.h"
#include "game/state/AppSingleton.h"
#include "game/state/MusicManager.h"
#include "tests/support/TestSupport.h"

namespace paneltest {

using Prefs = std::vector<std::pair<std::string, int>>;

class PanelScene : public ::testing::Test {
 public:
  testsupport::TempDir data;
  std::unique_ptr<eng::Engine> engine;
  std::filesystem::path content = testsupport::SourceDir() / "tests" / "fixtures" / "frontend";

  void SetUp() override {
    eng::Clock::Reset();
    Launch();
  }
  void TearDown() override {
    engine.reset();
    ResetStatics();
    eng::Clock::Reset();
  }

  /// What a new process starts with: no live instances, no relay object, no menu displays.
  static void ResetStatics() {
    gametest::ResetGameStatics();
  }

  void Launch() {
    engine.reset();
    ResetStatics();
    engine = std::make_unique<eng::Engine>(eng::EngineConfig{.dataDir = data.path(), .contentDir = content});
    engine->SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
    eng::Application::Reset();
  }

  /// Writes `prefs`, loads the scene between frames and runs one frame (first-frame callbacks).
  void Open(const std::string& scene, const Prefs& prefs = {}) {
    for (auto& [key, value] : prefs) eng::PlayerPrefs::SetInt(key, value);
    const int index = engine->sceneSource()->IndexOf(scene);
    ASSERT_GE(index, 0) << scene;
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(index, error)) << error;
    Frame();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
  }
  /// The back key, as the window runner feeds Escape (and the platform's back key), for one frame.
  void PressEscape() {
    eng::Input::FeedKey(eng::KeyCode::Escape, true);
    Frame();
    eng::Input::FeedKey(eng::KeyCode::Escape, false);
    Frame();
  }

  static eng::GameObject& At(const std::string& path) {
    eng::GameObject* o = eng::automation::FindPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  static bool Exists(const std::string& path) { return eng::automation::FindPath(path) != nullptr; }
  static bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
  static std::string Label(const std::string& path) {
    auto* t = At(path).GetComponent<eng::Text>();
    if (!t) throw std::runtime_error(path + " has no Text");
    return t->text;
  }
  static eng::Color ColorOf(const std::string& path) {
    auto* i = At(path).GetComponent<eng::Image>();
    if (!i) throw std::runtime_error(path + " has no Image");
    return i->color;
  }
  /// A full tap on a UI element, as a finger gives it; false when nothing took it.
  static bool Tap(const std::string& path) { return eng::EventSystem::current()->Click(At(path)); }
  template <class T>
  static T& Comp(const std::string& path) {
    auto* c = At(path).GetComponent<T>();
    if (!c) throw std::runtime_error(path + " lacks the component");
    return *c;
  }

  static int Pref(const std::string& key) { return eng::PlayerPrefs::GetInt(key); }
  static bool HasPref(const std::string& key) {
    return eng::PlayerPrefs::Store()->KindOf(key) != eng::PrefStore::Kind::Absent;
  }
  static float TimeScale() { return eng::Time::timeScale(); }
  static std::vector<std::string> LogSince(int64_t since) { return testsupport::LogSince(since); }
  static int CountLines(int64_t since, const std::string& text) { return testsupport::CountLines(since, text); }
  static std::vector<std::string> Errors(int64_t since) { return testsupport::ErrorsSince(since); }
};

}  // namespace paneltest
