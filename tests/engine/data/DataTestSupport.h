#pragma once
// An engine per test whose scene source reads a content directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/JsonSceneSource.h"
#include "tests/engine/data/DataTypes.h"
#include "tests/support/TestSupport.h"

namespace datatest {

inline std::filesystem::path FixtureContent() { return testsupport::SourceDir() / "tests/fixtures/data/content"; }

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

/// The object at a path of names from the active scene's roots, hidden ones included.
inline eng::GameObject* At(const std::string& path) {
  std::string rest = path.substr(1);
  const size_t slash = rest.find('/');
  const std::string first = rest.substr(0, slash);
  for (eng::GameObject* r : eng::Engine::Current().ActiveScene().roots()) {
    if (r->name != first) continue;
    if (slash == std::string::npos) return r;
    eng::Transform* t = r->transform().Find(rest.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
  }
  return nullptr;
}

/// As At, for tests that go on to use the object: a missing one fails the test, not the run.
inline eng::GameObject& Obj(const std::string& path) {
  eng::GameObject* o = At(path);
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

template <class T>
T& Get(const std::string& path, int index = 0) {
  auto all = Obj(path).GetComponents<T>();
  if (int(all.size()) <= index) throw std::runtime_error("no such component on " + path);
  return *all[index];
}

/// A fresh engine reading `content` (the fixture content unless a test writes its own).
struct ContentTest : ::testing::Test {
  testsupport::TempDir tmp;
  std::unique_ptr<eng::Engine> engine;

  void Start(const std::filesystem::path& content) {
    engine.reset();  // one engine at a time
    engine = std::make_unique<eng::Engine>(eng::EngineConfig{.dataDir = tmp.path() / "data", .contentDir = content});
    engine->SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
  }
  /// A writable copy of the fixture content.
  std::filesystem::path CopyFixture() {
    const auto dir = tmp.path() / "content";
    std::filesystem::copy(FixtureContent(), dir, std::filesystem::copy_options::recursive);
    return dir;
  }
  bool LoadNow(const std::string& name, std::string& error) {
    return engine->LoadSceneNow(engine->sceneSource()->IndexOf(name), error);
  }
  void Frame() { engine->Frame(1.0 / 60); }
};

}  // namespace datatest
