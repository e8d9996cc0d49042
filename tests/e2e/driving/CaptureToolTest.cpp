// The capture tool on the driving camera: a developer's run (--dev-tools) captures on F and
// pauses on P; a player's run answers neither, and keeps its time scale.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/driving/DriveSession.h"

namespace {

using namespace e2edrive;

void Tap(DriveSession& game, const std::string& key) { game.Key(key, "tap", 3); }

TEST(CaptureTool, ADeveloperRunCapturesOnFAndPausesOnP) {
  testsupport::TempDir data;
  DriveSession game(data.path(), {"--dev-tools"});
  game.StartTask(0, 0);
  const int64_t mark = game.LogMark();
  Tap(game, "F");
  EXPECT_EQ(game.CountLines(mark, "Taking Screen Shot"), 1) << "one press, one image";
  EXPECT_EQ(game.PrefInt("ImageName"), 1);
  Tap(game, "P");
  EXPECT_EQ(game.CountLines(mark, "Pause"), 1);
  EXPECT_FLOAT_EQ(game.TimeScale(), 0);
  Tap(game, "P");
  EXPECT_EQ(game.CountLines(mark, "Resume"), 1);
  EXPECT_FLOAT_EQ(game.TimeScale(), 1);
}

TEST(CaptureTool, APlayersRunIgnoresItsKeys) {
  testsupport::TempDir data;
  DriveSession game(data.path());
  game.StartTask(0, 0);
  EXPECT_FALSE(game.Get("/CameraRig", "ScreenShotScript", "enabled").get<bool>());
  const int64_t mark = game.LogMark();
  Tap(game, "F");
  Tap(game, "P");
  Tap(game, "I");
  game.Frames(30);
  EXPECT_EQ(game.CountLines(mark, "Taking Screen Shot"), 0);
  EXPECT_EQ(game.CountLines(mark, "Pause"), 0);
  EXPECT_EQ(game.PrefInt("ImageName"), 0);
  EXPECT_FLOAT_EQ(game.TimeScale(), 1);
}

}  // namespace
