// Through the real executable with real frames: buy vehicle 1, paint it, fit a wheel set and an
// accessory, drive it into a task in that look, and find the saved choices after a restart. The
// coins come from tasks the autopilot plays to the end first.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/driving/DriveSession.h"
#include "tests/e2e/support/GameSession.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::GameSession;
using json = nlohmann::json;
using namespace std::chrono_literals;

const std::string kShowroom = "/Canvas/BusSelection";
const std::string kTasks = "/Canvas/LevelSelection";

/// The frame as a PNG in the data directory; copied to $TRUCK_SHOTS_DIR too when that is set
/// (how the screenshots in docs/ are taken).
std::filesystem::path Shot(GameSession& game, const std::string& name) {
  const std::filesystem::path file = game.Ok({{"op", "screenshot"}, {"file", name}})["file"].get<std::string>();
  if (const char* dir = std::getenv("TRUCK_SHOTS_DIR"))
    std::filesystem::copy_file(file, std::filesystem::path(dir) / name, std::filesystem::copy_options::overwrite_existing);
  return file;
}

/// Pixels of the frame in the hue of paint colour 6 (126, 69, 135): red and blue well above green,
/// which nothing else in the showroom or on the hill roads is. Only the rows above `rows` (a share
/// of the height from the top) count: the paint shop's swatches lie below.
int PurplePixels(const std::filesystem::path& file, int* total, float rows = 1.0f) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  int n = 0;
  const int h = int(float(s->h) * rows);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const int r = p[0], g = p[1], b = p[2];
      n += r > 30 && b > 30 && r * 10 > g * 14 && b * 10 > g * 14 && std::abs(r - b) * 3 < std::max(r, b);
    }
  *total = s->w * h;
  SDL_FreeSurface(s);
  return n;
}

/// Dismisses what a player meets at the start of a drive, as a player would: the how-to-play
/// panel (X) and the tutorial's steps (OK), for the first few seconds of the task.
void DismissHelp(GameSession& game) {
  for (int i = 0; i < 16; ++i) {
    game.Ok({{"op", "step"}, {"game_seconds", 0.5}});
    if (game.Seen("/Canvas/HelpClose")) {
      EXPECT_TRUE(game.Tap("/Canvas/HelpClose"));
    }
    for (int k = 0; k < 3; ++k) {
      const std::string step = "/Canvas/TutorialUI/Step" + std::to_string(k);
      if (game.Seen(step)) {
        EXPECT_TRUE(game.Tap(step + "/OkButton"));
      }
    }
  }
}

/// Plays the loaded `task` to the end with vehicle 0, the autopilot driving through the level's own
/// targets with the on-screen controls, as the mission tests do; the completion pays 500 coins.
void PlayToTheEnd(e2edrive::DriveSession& game, int task) {
  std::vector<eng::Vec3> points;
  for (const e2edrive::Target& t : e2edrive::TaskChain(game, task)) points.push_back(t.position);
  ASSERT_FALSE(points.empty()) << "task " << task;
  const eng::AutopilotResult drive = game.Drive(0, points);
  ASSERT_TRUE(drive.error.empty()) << "task " << task << ": " << drive.error;
  ASSERT_EQ(drive.reached, int(points.size())) << "task " << task;
  game.GameSeconds(2);  // the completion panel comes 1.5 s after the last target
  ASSERT_TRUE(game.Shown("/Canvas/GameCompletePanel")) << "task " << task;
}

void Buy(GameSession& game, const std::string& item, const std::string& dialog, const std::string& question) {
  EXPECT_TRUE(game.Tap(item));
  ASSERT_TRUE(game.Seen(kShowroom + "/" + dialog)) << item;
  EXPECT_EQ(game.Label(kShowroom + "/" + dialog + "/Window/Message"), question);
  EXPECT_TRUE(game.Tap(kShowroom + "/" + dialog + "/Window/Buttons/YesButton"));
  EXPECT_FALSE(game.Seen(kShowroom + "/" + dialog));
}

}  // namespace

TEST(GarageEndToEnd, BuyPaintWheelsAndAnAccessoryDriveInThatLookAndFindItAfterARestart) {
  testsupport::TempDir data;
  {
    // The first task, then the next one from its completion panel's NEXT button, earn 1000 coins.
    e2edrive::DriveSession driver(data.path());
    driver.StartTask(0, 0);
    PlayToTheEnd(driver, 0);
    ASSERT_EQ(driver.PrefInt("TotalCoins"), 500);
    ASSERT_TRUE(driver.Ok({{"op", "click"}, {"path", "/Canvas/GameCompletePanel/Window/Buttons/NextButton"}})
                    .value("handled", false));
    driver.Frames(2);
    ASSERT_EQ(driver.PrefInt("SelectedTask"), 1);
    PlayToTheEnd(driver, 1);
    ASSERT_EQ(driver.PrefInt("TotalCoins"), 1000);
    driver.Ok({{"op", "quit"}});
    ASSERT_EQ(driver.process().Wait(30s), 0) << driver.process().Stderr();
  }
  {
    GameSession game(data.path(), 5, {"--render", "offscreen"});
    // Vehicle 1 (1500), paint 6 (400), wheel set 2 (700), accessory 1 (300) cost 2900: earning it
    // all would take six full drives, so the two drives above pay 1000 and the other 1900 is added
    // to the store here.
    ASSERT_EQ(game.PrefInt("TotalCoins", -1), 1000);
    game.Ok({{"op", "prefs.set"}, {"key", "TotalCoins"}, {"int", 1000 + 1900}});
    game.Ok({{"op", "load"}, {"scene", "MainMenu"}});
    game.Frames(2);
    EXPECT_TRUE(game.Tap("/Canvas/MainMenuPanel/PlayButton"));
    EXPECT_TRUE(game.Tap(kShowroom + "/NextVehicle"));
    EXPECT_FALSE(game.Seen(kShowroom + "/PaintButton")) << "no shops for a locked vehicle";
    EXPECT_TRUE(game.Tap(kShowroom + "/SelectButton"));
    EXPECT_TRUE(game.Tap(kShowroom + "/AreYouSureDialog/Window/Buttons/YesButton"));
    ASSERT_EQ(game.PrefInt("1Vehicle0", -1), 1);
    ASSERT_TRUE(game.Seen(kShowroom + "/PaintButton"));

    EXPECT_TRUE(game.Tap(kShowroom + "/PaintButton"));
    Buy(game, kShowroom + "/PaintShop/Items/Colour6", "PaintDialog", "你确定要买这个用400?");
    game.Frames(2);
    const std::filesystem::path shop = Shot(game, "screenshot-paint-shop.png");
    int total = 0;
    const int showroomPurple = PurplePixels(shop, &total, 0.55f);
    EXPECT_GT(showroomPurple, total / 100) << "the showroom vehicle wears the paint";

    EXPECT_TRUE(game.Tap(kShowroom + "/WheelsButton"));
    Buy(game, kShowroom + "/WheelShop/Items/Wheels2", "WheelDialog", "你确定要买这个用700?");
    EXPECT_TRUE(game.Seen("/ShowroomStage/Vehicles/Vehicle1/Turntable/Model/Wheels/WheelFL/Model/WheelSet2(Clone)"));
    game.Frames(30);  // the turntable brings more of the wheels round
    Shot(game, "screenshot-wheel-shop.png");

    EXPECT_TRUE(game.Tap(kShowroom + "/ExtrasButton"));
    Buy(game, kShowroom + "/ExtrasShop/Items/Extra1", "ExtrasDialog", "你确定要买这个用300?");
    game.Frames(2);
    EXPECT_TRUE(game.Seen("/ShowroomStage/Vehicles/Vehicle1/Turntable/Model/Dressing/Accessories/RoofRack"));
    Shot(game, "screenshot-accessory-shop.png");
    EXPECT_EQ(game.PrefInt("TotalCoins", -1), 0);
    EXPECT_EQ(game.Label(kShowroom + "/CoinBox/Coins"), "0");

    EXPECT_TRUE(game.Tap(kShowroom + "/SelectButton"));
    ASSERT_EQ(game.PrefInt("SelectedVehicle", -1), 1);
    EXPECT_TRUE(game.Tap(kTasks + "/FirstPanel/Task1"));
    EXPECT_TRUE(game.Tap(kTasks + "/PlayButton"));
    game.Ok({{"op", "step"}, {"game_seconds", 1.5}});
    ASSERT_EQ(game.Ok({{"op", "scene"}})["name"], "GamePlay");
    game.Frames(2);
    ASSERT_TRUE(game.Seen("/Vehicles/CrateTruck"));
    const std::string truck = "/Vehicles/CrateTruck";
    EXPECT_TRUE(game.Seen(truck + "/Dressing/Accessories/RoofRack"));
    EXPECT_FALSE(game.Seen(truck + "/Dressing/Accessories/RoofLights"));
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
      EXPECT_TRUE(game.Seen(truck + "/Wheels/" + w + "/Model/WheelSet2(Clone)")) << w;
    EXPECT_EQ(game.Try({{"op", "object"}, {"path", truck + "/Wheels/WheelFR/Model/WheelSet2(Clone)"}})["local_rotation"][1].get<float>(), 180.0f)
        << "in play the right-hand tyres are turned";
    EXPECT_EQ(game.Try({{"op", "object"}, {"path", truck + "/Wheels/WheelFL/Model/WheelSet2(Clone)"}})["local_rotation"][1].get<float>(), 0.0f);

    DismissHelp(game);
    game.Ok({{"op", "key"}, {"key", "W"}, {"event", "down"}});
    game.Ok({{"op", "step"}, {"game_seconds", 2.0}});
    game.Ok({{"op", "key"}, {"key", "W"}, {"event", "up"}});
    game.Frames(2);
    const std::filesystem::path drive = Shot(game, "screenshot-dressed-drive.png");
    const int drivePurple = PurplePixels(drive, &total);
    EXPECT_GT(drivePurple, total / 100) << "the driven vehicle wears the paint bought in the showroom";
    game.Ok({{"op", "quit"}});
    EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
  }

  // A new process on the same store: purchases and choices are still there; the paint is not
  // saved, so the vehicle shows its own colour again.
  GameSession game(data.path(), 5, {"--render", "offscreen"});
  EXPECT_EQ(game.PrefInt("1JeepColor6", -1), 1);
  EXPECT_EQ(game.PrefInt("1JeepWheel2", -1), 1);
  EXPECT_EQ(game.PrefInt("1WheelNum", -1), 2);
  EXPECT_EQ(game.PrefInt("1JeepAssets1", -1), 1);
  EXPECT_EQ(game.PrefInt("1AssetNum", -1), 1);
  game.Ok({{"op", "load"}, {"scene", "MainMenu"}});
  game.Frames(2);
  EXPECT_TRUE(game.Tap("/Canvas/MainMenuPanel/PlayButton"));
  EXPECT_TRUE(game.Seen("/ShowroomStage/Vehicles/Vehicle1"));
  EXPECT_TRUE(game.Seen("/ShowroomStage/Vehicles/Vehicle1/Turntable/Model/Dressing/Accessories/RoofRack"));
  int total = 0;
  const int restartPurple = PurplePixels(Shot(game, "after-restart.png"), &total);
  EXPECT_LT(restartPurple, total / 1000) << "paint lasts only until the game closes";
  EXPECT_TRUE(game.Tap(kShowroom + "/PaintButton"));
  EXPECT_FALSE(game.Seen(kShowroom + "/PaintShop/Items/Colour6/LockIcon"));
  game.Ok({{"op", "quit"}});
  EXPECT_EQ(game.process().Wait(30s), 0) << game.process().Stderr();
}
