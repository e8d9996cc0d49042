// The driver on foot among three parked work vehicles, the walking figure sent back at its
// boundary, task 3's staged opening and the work vehicles' fuel, in scenes built in code.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/play/FarmerController.h"
#include "game/play/FuelConsumption.h"
#include "game/play/InitialObjectOfLev3.h"
#include "game/play/OnFootWalker.h"
#include "game/play/SellWheatMan.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

// Records the messages it receives, in arrival order, so a test can compare the whole list and
// catch an extra, missing or repeated call. One copy sits on the controller object and one on each
// vehicle, which shows who was told as well as what.
struct Heard : Behaviour {
  std::vector<std::string> lines;
  void initPlayerPosition(GameObject* o) { lines.push_back("initPlayerPosition " + (o ? o->name : "null")); }
  void SelectingVehicle(int i) { lines.push_back("SelectingVehicle " + std::to_string(i)); }
  void StartComsumption() { lines.push_back("StartComsumption"); }
  void StopComsumption() { lines.push_back("StopComsumption"); }
  void OutOfFuel() { lines.push_back("OutOfFuel"); }
  static void reflect(Registry& r) {
    using Self = Heard;
    // SendMessage finds a handler by its name, so a recorder method has to be listed here to be
    // reached that way. A new one needs both the method and an entry in this list.
    r.Component<Self>("OnFootTestHeard")
        .Base<Behaviour>()
        TRUCK_METHODS(initPlayerPosition, SelectingVehicle, StartComsumption, StopComsumption, OutOfFuel);
  }
};
TRUCK_REFLECT(Heard);

struct Scene : ::testing::Test {
  // Members are built in declaration order and destroyed in reverse, so the directory has to stand
  // before the engine: its path is read while the engine is constructed, and it outlives the
  // engine at the end.
  testsupport::TempDir dir;
  Engine engine{EngineConfig{.dataDir = dir.path()}};
  Scene() { engine.NewScene("OnFoot"); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  // Converts seconds to frames of 0.02 s, rounding to the nearest whole frame: 0.9 s gives 45
  // frames and 1.01 s gives 51. Without the added 0.5, a product just under a whole number would
  // lose a frame.
  void Seconds(double s) { Frames(int(s * 50 + 0.5)); }
};

// Fixture with three vehicles 30 units apart on the x axis and the figure at the origin, out of
// reach of them all. The vectors share one index, so cars[i], carHeard[i], icons[i], men[i] and
// gauges[i] belong to the same vehicle; the order 0 trolley tractor, 1 harvester, 2 tractor must
// match the fields filled in below.
struct FarmTest : Scene {
  FarmerController* farmer;
  GameObject *dude, *camera, *selectBtn, *getOutBtn, *drive, *stick;
  Heard* level;
  std::vector<GameObject*> cars;    // trolley tractor, harvester, tractor
  std::vector<Heard*> carHeard;
  std::vector<GameObject*> icons, men, gauges;  // per kind, in vehicle order

  FarmTest() {
    auto& gp = GameObject::Create("GamePlayController");
    level = &gp.AddComponent<Heard>();
    auto hud = [](const char* name) { return &GameObject::Create(name); };
    camera = hud("MainCamera");
    selectBtn = hud("GetIn");
    getOutBtn = hud("GetOut");
    drive = hud("DriveControls");
    stick = hud("JoyStick");
    const char* kinds[] = {"TractorTralli", "Harvester", "Tractor"};
    const float x[] = {30, 60, 90};
    for (int i = 0; i < 3; ++i) {
      auto& car = GameObject::Create(kinds[i]);
      car.transform().SetPosition({x[i], 0, 0});
      // The get-out point is a child of its vehicle, 3 units to its left, so it travels along when
      // the vehicle is moved.
      auto& exit = GameObject::Create(std::string(kinds[i]) + "GetOut", &car.transform());
      exit.transform().SetLocalPosition({-3, 0, 0});
      carHeard.push_back(&car.AddComponent<Heard>());
      cars.push_back(&car);
      icons.push_back(hud((std::string(kinds[i]) + "Icon").c_str()));
      men.push_back(hud((std::string(kinds[i]) + "Man").c_str()));
      gauges.push_back(hud((std::string(kinds[i]) + "Fuel").c_str()));
    }
    dude = &GameObject::Create("Dude");
    farmer = &dude->AddComponent<FarmerController>();
    farmer->vehicles = {cars[0], cars[1], cars[2], nullptr};  // a missing entry is skipped
    farmer->TractorTralliIcon = icons[0];
    farmer->HarvestIcon = icons[1];
    farmer->TractorIcon = icons[2];
    farmer->TractorTralliMan = men[0];
    farmer->HarvestMan = men[1];
    farmer->TractorMan = men[2];
    farmer->TractorTralliFuel = gauges[0];
    farmer->ThresherFuel = gauges[1];
    farmer->TractorFuel = gauges[2];
    farmer->Maincamera = camera;
    farmer->Dude = dude;
    farmer->SelectButton = selectBtn;
    farmer->DisSelectButton = getOutBtn;
    farmer->GamePlayController = &gp;
    farmer->DriveController = drive;
    farmer->JoyStick = stick;
    // The controller gets its first frame only now, with every reference filled in. The tests
    // therefore begin with the opening state already applied and 0.02 s of game time gone.
    Frames(1);
  }
  // Puts the figure down at once and then runs 51 frames, 1.02 s. That is longer than the
  // one-second interval between reach checks, so at least one check sees the new position before
  // the caller goes on.
  void WalkTo(Vec3 p) {
    dude->transform().SetPosition(p);
    Seconds(1.01);
  }
  // Gives icon, man and gauge of one vehicle in that order. Comparing the three together shows
  // that they switch as a set.
  std::vector<bool> KindShown(int i) const { return {icons[i]->activeSelf(), men[i]->activeSelf(), gauges[i]->activeSelf()}; }
};

TEST_F(FarmTest, StartsOnFootWithEverythingOfTheVehiclesHidden) {
  EXPECT_EQ(level->lines, std::vector<std::string>{"initPlayerPosition Dude"});
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_TRUE(dude->activeSelf());
  EXPECT_TRUE(stick->activeSelf());
  for (auto* o : {selectBtn, getOutBtn, drive}) EXPECT_FALSE(o->activeSelf()) << o->name;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(KindShown(i), std::vector<bool>({false, false, false}));
}

TEST_F(FarmTest, ReachIsCheckedOnceASecondAndTheEarlierVehicleWins) {
  dude->transform().SetPosition({50, 0, 0});  // exactly 10 from the harvester, 20 from the trolley
  // With the fixture's own frame this makes 0.92 s, just short of the first check; the 0.2 s that
  // follow bring it to 1.12 s and past it.
  Seconds(0.9);
  EXPECT_FALSE(selectBtn->activeSelf()) << "the first check runs after 1 s";
  Seconds(0.2);
  EXPECT_TRUE(selectBtn->activeSelf()) << "exactly the reach distance counts";
  EXPECT_EQ(farmer->selectedVehicle.get(), cars[1]);

  WalkTo({38, 0, 0});  // 8 from the trolley tractor and 22 from the harvester
  EXPECT_EQ(farmer->selectedVehicle.get(), cars[0]);
  farmer->minDistanceFromVehicle = 25;
  WalkTo({45, 0, 0});  // both within 25
  EXPECT_EQ(farmer->selectedVehicle.get(), cars[0]) << "array order decides, not nearness";
  farmer->minDistanceFromVehicle = 10;

  // More than 200 units from each vehicle, so the next check has to drop the old selection as well
  // as hide the button.
  WalkTo({0, 0, 200});
  EXPECT_FALSE(selectBtn->activeSelf());
  EXPECT_FALSE(farmer->selectedVehicle);
}

TEST_F(FarmTest, GettingInAndOutOfTheHarvester) {
  // 5 units from the harvester at 60 and 25 from the trolley tractor at 30, so only index 1 is in
  // reach.
  WalkTo({55, 0, 0});
  // The mark limits the log searches below to lines written from here on, so earlier output can't
  // satisfy them.
  const int64_t mark = Log::Next();
  farmer->VehicleSelection();
  EXPECT_TRUE(Log::Contains("vehicle at index 1", mark));
  EXPECT_EQ(level->lines.back(), "SelectingVehicle 1");
  EXPECT_EQ(carHeard[1]->lines, std::vector<std::string>{"StartComsumption"});
  EXPECT_EQ(KindShown(1), std::vector<bool>({true, true, true}));
  EXPECT_EQ(KindShown(0), std::vector<bool>({false, false, false}));
  EXPECT_TRUE(farmer->isThresher);
  EXPECT_FALSE(farmer->isTractor || farmer->isTractorTralli);
  EXPECT_TRUE(camera->activeSelf());
  EXPECT_FALSE(dude->activeSelf());
  EXPECT_TRUE(drive->activeSelf());
  EXPECT_TRUE(getOutBtn->activeSelf());
  EXPECT_FALSE(selectBtn->activeSelf());
  EXPECT_FALSE(stick->activeSelf());

  // The figure stays behind at x = 55, about 248 units away. A reach check in the next three
  // seconds would clear the selection, and VehicleDisSelection would then have no vehicle to
  // leave.
  cars[1]->transform().SetPosition({300, 0, 40});  // driven away
  Seconds(3);
  EXPECT_EQ(farmer->selectedVehicle.get(), cars[1]) << "no reach check while driving";

  farmer->VehicleDisSelection();
  EXPECT_EQ(carHeard[1]->lines.back(), "StopComsumption");
  EXPECT_TRUE(Log::Contains(" selectedVehicle Harvester getoutpos HarvesterGetOut", mark));
  // The harvester stands at x = 300 and its get-out point is at local x = -3, which gives 297. The
  // point is read when the driver leaves; a position kept from getting in would be 57.
  EXPECT_EQ(dude->transform().GetPosition(), Vec3(297, 0, 40)) << "at the harvester's get-out point";
  EXPECT_EQ(KindShown(1), std::vector<bool>({false, false, false}));
  EXPECT_FALSE(farmer->isThresher);
  EXPECT_FALSE(camera->activeSelf());
  EXPECT_TRUE(dude->activeSelf());
  EXPECT_TRUE(stick->activeSelf());
  EXPECT_FALSE(drive->activeSelf());
  EXPECT_FALSE(getOutBtn->activeSelf());
  EXPECT_EQ(farmer->selectedVehicle.get(), cars[1]) << "kept until the next reach check";
  // The get-out point is 3 units from the harvester, well within the reach of 10, so the first
  // check on foot selects it again.
  Seconds(1.01);
  EXPECT_TRUE(selectBtn->activeSelf()) << "standing next to it, it is offered again";
}

TEST_F(FarmTest, AGetInPressWithNothingInReachOnlyLogsAndStaysOnFoot) {
  // No check has run yet and the figure is 30 units from the nearest vehicle, so both calls below
  // meet an empty selection. Neither may change the on-foot state, and the normal way in has to
  // work afterwards.
  const int64_t mark = Log::Next();
  farmer->VehicleSelection();
  EXPECT_TRUE(Log::Contains("No Vehicle Selected ........", mark));
  EXPECT_TRUE(dude->activeSelf());
  EXPECT_TRUE(stick->activeSelf());
  EXPECT_FALSE(drive->activeSelf());
  farmer->VehicleDisSelection();  // nothing to leave
  EXPECT_TRUE(dude->activeSelf());
  WalkTo({88, 0, 0});
  farmer->VehicleSelection();
  EXPECT_TRUE(farmer->isTractor);
  EXPECT_EQ(KindShown(2), std::vector<bool>({true, true, true}));
}

// The trigger handler is called directly and no frame runs, so a change of position can only come
// from the handler itself. The first contact shows that a collider without the boundary tag is
// logged but moves nothing.
TEST_F(Scene, AWalkingFigureGoesBackAtItsBoundaryOnly) {
  auto& start = GameObject::Create("Start");
  start.transform().SetPositionAndRotation({1, 0, 2}, QuatFromEuler({0, 45, 0}));
  auto& man = GameObject::Create("Seller");
  auto& seller = man.AddComponent<SellWheatMan>();
  seller.initialPosition = &start.transform();
  man.transform().SetPosition({40, 0, 40});
  auto make = [](const char* name, const char* tag) -> Collider& {
    auto& o = GameObject::Create(name);
    o.tag = tag;
    return o.AddComponent<BoxCollider>();
  };
  const int64_t mark = Log::Next();
  seller.OnTriggerEnter(make("Fence", "Untagged"));
  EXPECT_EQ(man.transform().GetPosition(), Vec3(40, 0, 40));
  EXPECT_TRUE(Log::Contains("other Fence", mark));
  // The tag is compared as text, so the spelling has to be exactly this one. On a match the figure
  // takes over the rotation of the start point along with its position, hence the check for 45
  // degrees.
  seller.OnTriggerEnter(make("Edge", "Boundry"));
  EXPECT_TRUE(Log::Contains("Boundry  Edge", mark));
  EXPECT_NEAR(glm::distance(man.transform().GetPosition(), Vec3(1, 0, 2)), 0, 1e-4);
  EXPECT_NEAR(man.transform().GetEulerAngles().y, 45, 1e-3);
}

struct IntroTest : Scene, ::testing::WithParamInterface<int> {};

TEST_P(IntroTest, RunsOnlyOnTaskThreeWithTheMoverAtSixAndTheTaskBackAtTen) {
  const int task = GetParam();
  // The task number has to be stored before the intro object is activated, because the choice
  // between running and switching off is made during that activation.
  PlayerPrefs::SetInt("SelectedTask", task);
  auto& normal = GameObject::Create("Checkpoints");
  auto& staged = GameObject::Create("Fight");
  staged.SetActive(false);
  auto& cam = GameObject::Create("IntroCam");
  cam.SetActive(false);
  // The runner is a child of the staged group, so it is inactive until the intro shows that group.
  auto& runner = GameObject::Create("Runner", &staged.transform());
  auto& mover = runner.AddComponent<MoveScript>();
  auto& intro = GameObject::Create("Intro");
  intro.SetActive(false);  // filled in, then created as a scene load would
  auto& c = intro.AddComponent<InitialObjectOfLev3>();
  c.InitialCam = &cam;
  c.ObjectsToHideFirst = {&normal};
  c.FightingObjects = &staged;
  c.MoveScript = &mover;
  // Activation does the opening work at once: the checks that follow run without a frame in
  // between. The fields above must therefore be set while the object is still inactive.
  intro.SetActive(true);
  if (task != 3) {
    EXPECT_FALSE(intro.activeSelf());
    EXPECT_TRUE(normal.activeSelf());
    // Runs past the ten-second mark to show that no delayed step was left pending for the other
    // tasks.
    Seconds(11);
    EXPECT_FALSE(staged.activeSelf());
    EXPECT_FALSE(cam.activeSelf());
    return;
  }
  EXPECT_TRUE(intro.activeSelf());
  EXPECT_FALSE(normal.activeSelf());
  EXPECT_TRUE(staged.activeSelf());
  EXPECT_TRUE(cam.activeSelf());
  // At half speed each 0.02 s frame counts as 0.01 s of game time. 11.9 s of frames give 5.95 s,
  // then 6.05, 9.95 and just past 10, so each pair of checks closely brackets one delay. Delays in
  // real time would fire far too early here.
  Time::SetTimeScale(0.5f);  // the delays are game time
  Seconds(11.9);
  EXPECT_EQ(runner.transform().GetPosition(), Vec3(0)) << "still at 5.95 s of game time";
  Seconds(0.2);
  EXPECT_GT(runner.transform().GetPosition().z, 0) << "moving forward after 6 s";
  Seconds(7.8);
  EXPECT_FALSE(normal.activeSelf()) << "9.95 s of game time";
  Seconds(0.2);
  // The test left the scale at 0.5, so a value of 1 shows that the ending resets it.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(normal.activeSelf());
  EXPECT_FALSE(staged.activeSelf());
  EXPECT_FALSE(cam.activeSelf());
  EXPECT_FALSE(intro.activeSelf());
}

// 3 takes the staged path; 0 and 4 take the early return, one on each side of it.
INSTANTIATE_TEST_SUITE_P(Tasks, IntroTest, ::testing::Values(3, 0, 4));

TEST_F(Scene, MoveScriptStandsStillUntilToldThenGoesForwardThreeUnitsASecond) {
  auto& o = GameObject::Create("Mover");
  // A yaw of 90 degrees turns forward from +z to +x, so movement along x shows that the object's
  // own direction is used and not the world's.
  o.transform().SetRotation(QuatFromEuler({0, 90, 0}));
  auto& m = o.AddComponent<MoveScript>();
  Seconds(1);
  EXPECT_EQ(o.transform().GetPosition(), Vec3(0));
  m.Move();
  Seconds(2);
  // 3 units a second for 2 s gives 6. The tolerance of 0.07 covers one frame of movement, 0.06.
  EXPECT_NEAR(o.transform().GetPosition().x, 6, 0.07);
  EXPECT_NEAR(o.transform().GetPosition().z, 0, 1e-4);
}

TEST_F(Scene, FuelBurnsOnlyWhileDrivenShowsOnTheGaugeAndRunsOutOnce) {
  auto& gp = GameObject::Create("GamePlayController");
  // The tank is given no reference to this object, yet OutOfFuel has to arrive at its recorder.
  auto& level = gp.AddComponent<Heard>();
  auto& gauge = GameObject::Create("Gauge").AddComponent<Image>();
  auto& tank = GameObject::Create("Tractor").AddComponent<FuelConsumption>();
  tank.Gauge = &gauge;
  tank.Capacity = 10;
  tank.Fuel = 10;
  tank.BurnPerSecond = 2;
  Seconds(3);
  EXPECT_FLOAT_EQ(gauge.fillAmount(), 1) << "parked, nothing burns";
  tank.gameObject().SendMessage("StartComsumption");
  Seconds(2);
  // 2 units a second for 2 s burns 4 of 10, which leaves 0.6 on the gauge.
  EXPECT_NEAR(gauge.fillAmount(), 0.6f, 0.01f);
  tank.gameObject().SendMessage("StopComsumption");
  Seconds(2);
  EXPECT_NEAR(gauge.fillAmount(), 0.6f, 0.01f);
  tank.StartComsumption();
  // The remaining 6 units last 3 s. The extra second shows that the fuel stops at 0 and that
  // OutOfFuel isn't sent again on each empty frame.
  Seconds(4);
  EXPECT_FLOAT_EQ(gauge.fillAmount(), 0);
  EXPECT_FLOAT_EQ(tank.Fuel, 0);
  EXPECT_EQ(level.lines, std::vector<std::string>{"OutOfFuel"});
}

TEST_F(Scene, TheCharacterWalksWithTheKeysOrTheJoystickRelativeToTheView) {
  auto& view = GameObject::Create("View");
  // The downward pitch of 30 degrees matters: if the view direction weren't flattened, walking
  // forward would push the figure below y = 1 and shorten its step along x.
  view.transform().SetRotation(QuatFromEuler({30, 90, 0}));  // looking down toward +x
  auto& dude = GameObject::Create("Dude");
  dude.transform().SetPosition({0, 1, 0});
  auto& stickObj = GameObject::Create("Stick");
  auto& stick = stickObj.AddComponent<OnFootJoystick>();
  auto& walker = dude.AddComponent<OnFootWalker>();
  walker.Stick = &stick;
  walker.ViewFrom = &view.transform();
  walker.WalkSpeed = 4;
  Seconds(1);
  EXPECT_EQ(dude.transform().GetPosition(), Vec3(0, 1, 0));
  stick.value = Vec2(0, 1);  // pushed up: away from the viewer
  Seconds(1);
  EXPECT_NEAR(dude.transform().GetPosition().x, 4, 0.1);
  EXPECT_NEAR(dude.transform().GetPosition().y, 1, 1e-4) << "height is kept";
  EXPECT_NEAR(dude.transform().Forward().x, 1, 1e-3) << "faces where it walks";
  // The stick is centred first, so the movement that follows comes from the key alone.
  stick.value = Vec2(0);
  Input::FeedKey(KeyCode::LeftArrow, true);
  Seconds(1);
  Input::FeedKey(KeyCode::LeftArrow, false);
  Frames(1);
  EXPECT_GT(dude.transform().GetPosition().z, 1.0f) << "left of a viewer facing +x is +z";
}

TEST_F(Scene, TheJoystickGivesTheDragDirectionUpToItsRimAndCentresOnRelease) {
  auto& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  auto& pad = GameObject::Create("Pad", &canvas.transform());
  auto& rt = pad.AddComponent<RectTransform>();
  rt.SetSizeDelta({200, 200});
  auto& knob = GameObject::Create("Knob", &pad.transform());
  auto& knobRt = knob.AddComponent<RectTransform>();
  auto& stick = pad.AddComponent<OnFootJoystick>();
  stick.Knob = &knob;
  Frames(1);
  const Vec2 centre = rt.GetScreenCenter();
  // The radius is taken from the pad's rectangle on screen, so the finger positions below are
  // right whatever scale the canvas applies.
  const float radius = 0.5f * rt.GetScreenRect().width;
  PointerEventData finger;
  finger.position = centre + Vec2(0.5f * radius, 0);
  stick.OnPointerDown(finger);
  EXPECT_NEAR(stick.value.x, 0.5f, 1e-3f);
  EXPECT_NEAR(stick.value.y, 0, 1e-3f);
  // Half of the pad's own radius, 0.5 * 100, and independent of the screen scale.
  EXPECT_NEAR(knobRt.anchoredPosition().x, 50, 0.1f) << "the knob follows, in the pad's units";
  finger.position = centre + Vec2(0, -3 * radius);  // far above the pad (screen y grows down)
  stick.OnDrag(finger);
  EXPECT_NEAR(stick.value.x, 0, 1e-3f);
  EXPECT_NEAR(stick.value.y, 1, 1e-3f) << "held at the rim";
  stick.OnPointerUp(finger);
  EXPECT_EQ(stick.value, Vec2(0));
  EXPECT_EQ(knobRt.anchoredPosition(), Vec2(0));
  // The finger is still three radii above the pad, so this press gives a full deflection. Hiding
  // the pad has to clear it without an OnPointerUp, or the figure would keep walking when the
  // stick returns.
  stick.OnPointerDown(finger);
  pad.SetActive(false);  // hidden under the finger, as when the driver gets in
  EXPECT_EQ(stick.value, Vec2(0));
}

}  // namespace
