// The command line and the engine configuration it gives.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"

namespace {

// Puts a program name in front as argv[0]. The pointers refer to the strings in args, which live
// until the call returns. An empty result means there is nothing to run, and code then tells
// success (--help) from failure.
std::optional<eng::AppOptions> Parse(std::vector<std::string> args, int& code) {
  args.insert(args.begin(), "truckgame");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  return eng::ParseAppOptions(int(argv.size()), argv.data(), code);
}

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because the pointer from getenv may go stale when setenv
    // changes the variable.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Just the pointer is kept, so the name must outlive this object; the tests pass literals.
  const char* name_;
  // Empty when the variable was not set, so that the destructor removes it again and does not
  // leave an empty value behind.
  std::optional<std::string> old_;
};

TEST(AppOptions, EveryFlagReachesTheEngineConfig) {
  int code = -1;
  const auto o = Parse({"--headless", "--automation", "--data-dir", "/tmp/td", "--seed", "42", "--dt", "0.05",
                        "--platform", "android-sim", "--render", "offscreen"},
                       code);
  ASSERT_TRUE(o);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->automation);
  EXPECT_DOUBLE_EQ(o->frameSeconds, 0.05);
  const eng::EngineConfig c = eng::MakeEngineConfig(*o);
  EXPECT_EQ(c.dataDir, "/tmp/td");
  EXPECT_TRUE(c.seeded);
  EXPECT_EQ(c.seed, 42u);
  EXPECT_TRUE(c.headless);
  EXPECT_TRUE(c.renderOffscreen);
  EXPECT_EQ(c.platform, "android-sim");
  EXPECT_TRUE(c.logToStderr);
}

TEST(AppOptions, DefaultsAreAWindowedDesktopRunSeededFromTheClock) {
  // A fixed value makes the expected data directory independent of the machine's own environment.
  EnvVar xdg("XDG_DATA_HOME", "/srv/xdg");
  int code = -1;
  const auto o = Parse({}, code);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  EXPECT_FALSE(o->automation);
  EXPECT_DOUBLE_EQ(o->frameSeconds, 1.0 / 60);
  EXPECT_EQ(o->dataDir, "/srv/xdg/truckgame");
  EXPECT_EQ(o->platform, "desktop");
  EXPECT_FALSE(o->renderOffscreen);
  EXPECT_FALSE(eng::MakeEngineConfig(*o).seeded);
}

TEST(AppOptions, DataDirectoryFollowsTheXdgRules) {
  {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", "/home/ann");
    EXPECT_EQ(eng::DefaultDataDir(), "/home/ann/.local/share/truckgame");
  }
  {
    EnvVar xdg("XDG_DATA_HOME", "relative/dir");  // not absolute: ignored
    EnvVar home("HOME", "/home/ann");
    EXPECT_EQ(eng::DefaultDataDir(), "/home/ann/.local/share/truckgame");
  }
}

TEST(AppOptions, ContentComesFromTheSourceTreeUnlessTheEnvironmentSaysOtherwise) {
  {
    EnvVar content("TRUCK_CONTENT_DIR", nullptr);
    EXPECT_EQ(eng::DefaultContentDir(), std::filesystem::path(TRUCK_SOURCE_DIR) / "content");
  }
  // The guard in the block above has already restored the variable, so this one saves the real old
  // value.
  EnvVar content("TRUCK_CONTENT_DIR", "/opt/content");
  int code = -1;
  EXPECT_EQ(Parse({"--headless"}, code)->contentDir, "/opt/content");
}

TEST(AppOptions, HelpAndBadFlagsEndTheProcessAtOnce) {
  struct Case {
    std::vector<std::string> args;
    bool success;
  } cases[] = {
      {{"--help"}, true},
      {{"--platform", "ios"}, false},
      {{"--render", "window"}, false},
      {{"--dt", "0"}, false},
      {{"--dt", "-0.1"}, false},
      {{"--dt", "fast"}, false},
      {{"--seed", "-3"}, false},
      {{"--seed"}, false},
      {{"--fullscreen"}, false},
  };
  for (const Case& c : cases) {
    int code = -1;
    // Both streams are captured and joined, so the check below asks for some message without
    // caring where it was printed.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Parse(c.args, code)) << c.args[0];
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // code starts at -1, so --help passes only when the parser itself writes 0.
    EXPECT_EQ(code == 0, c.success) << c.args[0] << " -> " << code;
    EXPECT_FALSE(out.empty()) << c.args[0];
  }
}

}  // namespace
