// Preferences, scenes, frames, the log, the clock and quitting, through the wire.
#include <regex>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/app/AppTestSupport.h"

using namespace apptest;
using eng::GameObject;

using PrefsOps = ServerTest;

TEST_F(PrefsOps, SetGetAndDumpFollowTheStore) {
  Ok({{"op", "prefs.set"}, {"key", "Coins"}, {"int", 250}});
  Ok({{"op", "prefs.set"}, {"key", "Name"}, {"string", "  Ann  "}});
  // The second write changes the kind of the value as well. The key must then appear among the
  // strings and no longer among the ints.
  Ok({{"op", "prefs.set"}, {"key", "Both"}, {"int", 1}});
  Ok({{"op", "prefs.set"}, {"key", "Both"}, {"string", "now text"}});
  EXPECT_EQ(Ok({{"op", "prefs.get"}, {"key", "Coins"}})["int"], 250);
  EXPECT_EQ(Ok({{"op", "prefs.get"}, {"key", "Name"}})["string"], "  Ann  ");
  // Keys are case-sensitive, and a key that is not there is a good answer marked absent, not an
  // error.
  EXPECT_EQ(Ok({{"op", "prefs.get"}, {"key", "coins"}})["absent"], true);
  const json dump = Ok({{"op", "prefs.dump"}});
  EXPECT_EQ(dump["ints"], json({{"Coins", 250}}));
  EXPECT_EQ(dump["strings"], json({{"Name", "  Ann  "}, {"Both", "now text"}}));
  // What the game reads is what automation wrote.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("Coins"), 250);
}

// The store file is swapped for a link to a folder that does not exist: nothing can be saved
// any more, and prefs.set must say so rather than answer ok.
TEST_F(PrefsOps, AWriteThatIsNotCommittedAnswersAnError) {
  const auto file = dir.path() / "prefs.sqlite";
  // The real file goes first because create_symlink fails when the name is taken.
  std::filesystem::remove(file);
  std::filesystem::create_symlink(dir.path() / "gone" / "prefs.sqlite", file);
  const int64_t mark = eng::Log::Next();
  // Tries both kinds of value under one key, so the second replaces the first in memory.
  for (const json& value : {json{{"int", 7}}, json{{"string", "seven"}}}) {
    json req = {{"op", "prefs.set"}, {"key", "Coins"}};
    req.update(value);
    const std::string error = Err(req);
    // Searching backwards from position 0 can match just at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(error.rfind("\"Coins\" was not saved: ", 0), 0u) << error;
    EXPECT_NE(error.find("(kept for this run only)"), std::string::npos) << error;
  }
  // The failed write still serves reads during this run, as the error text says.
  EXPECT_EQ(Ok({{"op", "prefs.get"}, {"key", "Coins"}})["string"], "seven");
  bool logged = false;
  for (const auto& line : eng::Log::Since(mark))
    logged |= line.level == eng::LogLevel::Error && line.text.rfind("PrefStore: could not save \"Coins\"", 0) == 0;
  EXPECT_TRUE(logged);
}

TEST_F(PrefsOps, BadRequestsAreErrors) {
  EXPECT_NE(Err({{"op", "prefs.set"}, {"key", "K"}}).find("exactly one"), std::string::npos);
  EXPECT_NE(Err({{"op", "prefs.set"}, {"key", "K"}, {"int", 1}, {"string", "x"}}).find("exactly one"), std::string::npos);
  EXPECT_NE(Err({{"op", "prefs.set"}, {"key", "K"}, {"int", 1.5}}).find("whole number"), std::string::npos);
  // 3,000,000,000 is a whole number but lies above 2,147,483,647, the largest signed 32-bit value.
  EXPECT_NE(Err({{"op", "prefs.set"}, {"key", "K"}, {"int", 3000000000LL}}).find("32 bits"), std::string::npos);
  EXPECT_NE(Err({{"op", "prefs.set"}, {"key", 3}, {"int", 1}}).find("\"key\" must be a text"), std::string::npos);
  EXPECT_NE(Err({{"op", "prefs.get"}}).find("missing field \"key\""), std::string::npos);
  // None of the refused writes left an int behind, not even the one that also carried a valid int.
  EXPECT_EQ(Ok({{"op", "prefs.dump"}})["ints"], json::object());
}

// The scenes of tests/engine/app/content: Alpha (/A/B), Beta (/C with a probe aimed at /Goal), Broken.
class SceneOps : public ServerTest {
 protected:
  // The base fixture is built first, so the engine exists by the time its scene source is
  // replaced.
  SceneOps() {
    engine.SetSceneSource(std::make_unique<eng::JsonSceneSource>(testsupport::SourceDir() / "tests/engine/app/content"));
  }
};

TEST_F(SceneOps, LoadByNameOrIndexReplacesTheSceneAtOnce) {
  // Either way of naming a scene answers with both its name and its build index, which starts at
  // 0.
  EXPECT_EQ(Ok({{"op", "load"}, {"scene", "Alpha"}}), json({{"ok", true}, {"scene", "Alpha"}, {"index", 0}}));
  EXPECT_EQ(Ok({{"op", "object"}, {"path", "/A/B"}})["name"], "B");
  const json beta = Ok({{"op", "load"}, {"index", 1}});
  EXPECT_EQ(beta["scene"], "Beta");
  EXPECT_EQ(beta["index"], 1);
  EXPECT_FALSE(Ask({{"op", "object"}, {"path", "/A"}})["ok"]);
  // Created and enabled, but the first-frame callback waits for the next step.
  Probe* p = GameObject::Find("C")->GetComponent<Probe>();
  // The field values and the reference to Goal are in place as soon as load has answered, before
  // any frame runs.
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->target.get(), GameObject::Find("Goal"));
  EXPECT_EQ(p->starts, 0);
  Ok({{"op", "step"}});
  EXPECT_EQ(p->starts, 1);
  const json s = Ok({{"op", "scene"}});
  EXPECT_EQ(s["name"], "Beta");
  EXPECT_EQ(s["index"], 1);
}

TEST_F(SceneOps, FailedLoadsAreErrorsAndKeepTheOldScene) {
  Ok({{"op", "load"}, {"scene", "Alpha"}});
  const int64_t from = eng::Log::Next();
  const std::string unknown = Err({{"op", "load"}, {"scene", "Gamma"}});
  EXPECT_EQ(unknown, "Scene 'Gamma' couldn't be loaded because it is not in the build list (content/build.json)");
  // The text of the error answer is also in the log, searched from the mark so that older lines do
  // not count.
  EXPECT_TRUE(eng::Log::Contains(unknown, from));
  EXPECT_NE(Err({{"op", "load"}, {"index", 9}}).find("build index 9"), std::string::npos);
  // This scene fails while it is being loaded, and the message names both the scene and the field
  // that caused it.
  const std::string broken = Err({{"op", "load"}, {"scene", "Broken"}});
  EXPECT_NE(broken.find("scene Broken did not load"), std::string::npos) << broken;
  EXPECT_NE(broken.find("AppProbe.count"), std::string::npos) << broken;
  EXPECT_NE(Err({{"op", "load"}}).find("exactly one"), std::string::npos);
  EXPECT_NE(Err({{"op", "load"}, {"scene", "Alpha"}, {"index", 0}}).find("exactly one"), std::string::npos);
  // Alpha is still the current scene and its objects still answer after all the refused loads.
  EXPECT_EQ(Ok({{"op", "scene"}})["name"], "Alpha");
  EXPECT_TRUE(Ask({{"op", "object"}, {"path", "/A/B"}})["ok"]);
  EXPECT_FALSE(Ask({{"op", "object"}, {"path", "/D"}})["ok"]);
}

using StepOps = ServerTest;

TEST_F(StepOps, FramesSecondsAndGameSecondsAdvanceTime) {
  GameObject::Create("P").AddComponent<Probe>();
  json a = Ok({{"op", "step"}, {"frames", 3}});
  EXPECT_EQ(a["frames"], 3);
  EXPECT_EQ(a["frame"], 3);
  EXPECT_EQ(a["scene"], "Test");
  // Three frames of 1/60 s each, the frame length this fixture runs with.
  EXPECT_NEAR(a["unscaled_time"].get<double>(), 3.0 / 60, 1e-9);
  EXPECT_EQ(GameObject::Find("P")->GetComponent<Probe>()->updates, 3);

  // One second is 60 frames here, which brings the total to 63.
  a = Ok({{"op", "step"}, {"seconds", 1.0}});
  EXPECT_EQ(a["frames"], 60);
  EXPECT_NEAR(a["unscaled_time"].get<double>(), 63.0 / 60, 1e-6);

  eng::Time::SetTimeScale(0.5f);
  const double before = eng::Time::time();
  // At half speed each frame adds 1/120 s of game time, so one game second takes 120 frames.
  a = Ok({{"op", "step"}, {"game_seconds", 1.0}});
  EXPECT_EQ(a["frames"], 120);
  EXPECT_NEAR(a["time"].get<double>() - before, 1.0, 1e-4);

  a = Ok({{"op", "step"}, {"seconds", 1.0}});  // unscaled: the time scale does not matter
  EXPECT_EQ(a["frames"], 60);
  EXPECT_EQ(Ok({{"op", "step"}})["frames"], 1);
  // Zero frames is allowed and runs nothing, so it just reads the counter: 3 + 60 + 120 + 60 + 1 =
  // 244.
  EXPECT_EQ(Ok({{"op", "step"}, {"frames", 0}})["frame"], 244);
  EXPECT_EQ(Ok({{"op", "scene"}})["time_scale"], 0.5);
}

TEST_F(StepOps, LimitsAndFrozenTimeAreErrorsThatRunNothing) {
  EXPECT_NE(Err({{"op", "step"}, {"frames", 1000001}}).find("at most 1000000 frames"), std::string::npos);
  // At 60 frames a second this would be 60 billion frames, so the limit applies to seconds as well
  // as to a frame count.
  EXPECT_NE(Err({{"op", "step"}, {"seconds", 1e9}}).find("at most 1000000 frames"), std::string::npos);
  EXPECT_NE(Err({{"op", "step"}, {"frames", -1}}).find("negative"), std::string::npos);
  EXPECT_NE(Err({{"op", "step"}, {"frames", 2.5}}).find("whole number"), std::string::npos);
  EXPECT_NE(Err({{"op", "step"}, {"seconds", "1"}}).find("must be a number"), std::string::npos);
  EXPECT_NE(Err({{"op", "step"}, {"frames", 1}, {"seconds", 1}}).find("one of"), std::string::npos);
  // With game time standing still, two game seconds would never be reached, so the request is
  // refused at once.
  eng::Time::SetTimeScale(0);
  EXPECT_NE(Err({{"op", "step"}, {"game_seconds", 2}}).find("time scale 0"), std::string::npos);
  // Frame 0 shows that no refused request ran even part of its frames.
  EXPECT_EQ(Ok({{"op", "scene"}})["frame"], 0);
  // Frozen game time still lets frames and real seconds run.
  EXPECT_EQ(Ok({{"op", "step"}, {"seconds", 0.5}})["frames"], 30);
  // Zero game seconds are already reached, so this is no error even at time scale 0.
  EXPECT_EQ(Ok({{"op", "step"}, {"game_seconds", 0}})["frames"], 0);
}

// Freezes game time after a few frames, as a pause menu would.
struct Freezer : eng::Behaviour {
  // Reaches 0 in the fifth Update and is negative from then on, so the time scale is set just
  // once.
  int left = 5;
  void Update() override {
    if (--left == 0) eng::Time::SetTimeScale(0);
  }
  static void reflect(eng::Registry& r) { r.Component<Freezer>("AppTestFreezer").Base<eng::Behaviour>(); }
};
TRUCK_REFLECT(Freezer);

TEST_F(StepOps, GameSecondsStopAtTheFrameLimitWhenPlayFreezesTime) {
  GameObject::Create("F").AddComponent<Freezer>();
  // The time scale is not 0 when the step begins, so the request is accepted. After the fifth
  // frame game time stands still and only the frame limit ends the run. Those frames have really
  // run, hence the counter of 1000000 below.
  const std::string e = Err({{"op", "step"}, {"game_seconds", 10}});
  EXPECT_NE(e.find("in 1000000 frames"), std::string::npos) << e;
  EXPECT_EQ(Ok({{"op", "scene"}})["frame"], 1000000);
}

class SlowFrames : public ServerTest {
 protected:
  // Frames of half a second, long enough to go over the cap on game time.
  SlowFrames() : ServerTest(0.5) {}
};

TEST_F(SlowFrames, TheFrameLengthComesFromTheServerAndGameTimeIsCapped) {
  // Two seconds make 4 frames of 0.5 s. Unscaled time adds up to 2 s, but game time gets 4 times
  // 1/3 s.
  const json a = Ok({{"op", "step"}, {"seconds", 2}});
  EXPECT_EQ(a["frames"], 4);
  EXPECT_DOUBLE_EQ(a["unscaled_time"].get<double>(), 2.0);
  EXPECT_NEAR(a["time"].get<double>(), 4.0 / 3, 1e-5);  // a long frame counts at most 1/3 s of game time
  // Because of the cap, one game second takes three frames of 1/3 s, not two of 0.5 s.
  EXPECT_EQ(Ok({{"op", "step"}, {"game_seconds", 1}})["frames"], 3);
}

using LogOps = ServerTest;

TEST_F(LogOps, LinesKeepTheirTextAndNumbers) {
  const int64_t from = eng::Log::Next();
  eng::Log::Info("  padded  ");
  eng::Log::Warning("careful");
  eng::Log::Error("broken");
  // The start number is inclusive: the first line logged after taking the mark has exactly that
  // number.
  const json a = Ok({{"op", "log"}, {"since", from}});
  ASSERT_EQ(a["lines"].size(), 3u);
  EXPECT_EQ(a["lines"][0], json({{"n", from}, {"level", "info"}, {"text", "  padded  "}}));
  EXPECT_EQ(a["lines"][1]["level"], "warning");
  EXPECT_EQ(a["lines"][2]["level"], "error");
  // This is the number to send as "since" in a later request. Asking from there gives an empty
  // list until something new is logged.
  EXPECT_EQ(a["next"], from + 3);
  EXPECT_TRUE(Ok({{"op", "log"}, {"since", from + 3}})["lines"].empty());
  // Without a start number earlier lines may be included too, so the test asks for at least three.
  EXPECT_GE(Ok({{"op", "log"}})["lines"].size(), 3u);
  EXPECT_NE(Err({{"op", "log"}, {"since", -2}}).find("negative"), std::string::npos);
}

using ClockOps = ServerTest;

TEST_F(ClockOps, SetAndAdvanceTheWallClockTheGameReads) {
  const json set = Ok({{"op", "clock"}, {"set", "2024-02-28T22:30:00"}});
  // Only the first 16 characters are compared, down to the minute, so seconds passing between
  // requests do not matter.
  EXPECT_EQ(set["now"].get<std::string>().substr(0, 16), "2024-02-28T22:30");
  // From 22:30 on 28 February, 24 hours lead to 22:30 on the 29th and two more to 00:30 on 1
  // March.
  const json later = Ok({{"op", "clock"}, {"advance_hours", 26}});
  EXPECT_EQ(later["now"].get<std::string>().substr(0, 16), "2024-03-01T00:30");  // a leap year
  EXPECT_EQ(eng::Clock::Format(eng::Clock::Now()).substr(0, 16), "2024-03-01T00:30");
  EXPECT_TRUE(std::regex_match(Ok({{"op", "clock"}})["now"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
  EXPECT_NE(Err({{"op", "clock"}, {"set", "yesterday"}}).find("YYYY-MM-DDTHH:MM:SS"), std::string::npos);
  EXPECT_NE(Err({{"op", "clock"}, {"advance_hours", "2"}}).find("must be a number"), std::string::npos);
  // The clock is static and not part of the fixture, so it is put back here before other tests
  // read the time.
  eng::Clock::Reset();
}

TEST_F(ClockOps, DatesOutsideTheSupportedYearsAreRefusedAndTheClockStays) {
  // Noon on the last supported day leaves less than 24 hours, so the advance by 24 below must
  // cross the limit.
  Ok({{"op", "clock"}, {"set", "2199-12-31T12:00:00"}});
  EXPECT_EQ(Err({{"op", "clock"}, {"set", "9999-12-31T23:59:59"}}),
            "\"set\" 9999-12-31T23:59:59 is outside the dates the game supports (the years 1900 to 2199)");
  EXPECT_EQ(Err({{"op", "clock"}, {"set", "1677-01-01T00:00:00"}}),
            "\"set\" 1677-01-01T00:00:00 is outside the dates the game supports (the years 1900 to 2199)");
  EXPECT_EQ(Err({{"op", "clock"}, {"advance_hours", 24}}),
            "\"advance_hours\" 24 would take the clock outside the dates the game supports (the years 1900 to 2199)");
  // An advance far beyond what the calendar can hold has to end in the same refusal, with the
  // number printed in its short form.
  EXPECT_EQ(Err({{"op", "clock"}, {"advance_hours", -1e300}}),
            "\"advance_hours\" -1e+300 would take the clock outside the dates the game supports (the years 1900 to "
            "2199)");
  EXPECT_EQ(Ok({{"op", "clock"}})["now"].get<std::string>().substr(0, 13), "2199-12-31T12") << "unchanged";
  // 2199 is not a leap year, so 365 days back is the same date in 2198. It also shows that the
  // clock still moves after the refusals.
  EXPECT_EQ(Ok({{"op", "clock"}, {"advance_hours", -24 * 365}})["now"].get<std::string>().substr(0, 10), "2198-12-31");
  eng::Clock::Reset();
}

using QuitOps = ServerTest;

TEST_F(QuitOps, QuitAnswersThenAsksTheRunnerToStop) {
  EXPECT_FALSE(server.quitRequested());
  EXPECT_EQ(Ok({{"op", "quit"}}), json({{"ok", true}}));
  // The request raises a flag and still gets its own answer; ending the run is left to the loop
  // that looks at the flag.
  EXPECT_TRUE(server.quitRequested());
}
