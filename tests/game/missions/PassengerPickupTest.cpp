// The passenger pickup and the map marker in a small scene built in code: a vehicle tagged
// "Player" with a real rigid body waits in the pickup trigger, the boarding scene runs on game
// time, and the driving panel comes back with its pedals released.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/driving/MidPoint.h"
#include "game/driving/PedalButton.h"
#include "game/play/MapPoint.h"
#include "game/play/PickPassengerHandler.h"
#include "tests/support/RegistryFields.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

AnimationClip Clip(const std::string& name) {
  AnimationClip c;
  c.name = name;
  c.length = 30;  // long enough to still play when the next one starts
  return c;
}

// Scene with every object the pickup handler refers to. The tests call its trigger methods
// themselves and then advance game time to just before and just after each expected step, so a
// step that comes early fails as surely as one that comes late.
struct PickupTest : ::testing::Test {
  testsupport::TempDir dir;
  Engine engine{EngineConfig{.dataDir = dir.path()}};
  TruckGamePlay* gp;
  PickPassengerHandler* pickup;
  GameObject *vehicle, *panel, *blackOut, *autoPassenger, *mainCamera, *pickCamera, *destination, *markers;
  GameObject *progressPanel, *progressBar, *help, *passenger, *spot;
  Collider *car, *stranger;
  Rigidbody* body;
  Text* objective;
  std::vector<PedalButton*> pedals;

  PickupTest() {
    engine.NewScene("Pickup");
    auto& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    // Centred at y = -0.5 and 1 high, so the top face lies at y = 0. It reaches 100 units each way
    // and also lies under the parking spot at (20, 5).
    ground.AddComponent<BoxCollider>().size = Vec3(200, 1, 200);

    // The level controller stays inactive: only its fields are used here.
    auto& controller = GameObject::Create("GamePlayController");
    controller.SetActive(false);
    gp = &controller.AddComponent<TruckGamePlay>();
    vehicle = &GameObject::Create("Truck");
    vehicle->tag = "Player";
    vehicle->transform().SetPosition({0, 0.5f, 0});
    body = &vehicle->AddComponent<Rigidbody>();
    body->mass = 1000;
    car = &vehicle->AddComponent<BoxCollider>();
    gp->SelectedRickShaw = vehicle;
    panel = &GameObject::Create("GameDriveControlls");
    // The order matters: the handler releases pedals by child index, and pedals[i] is child i of
    // the panel. Brake, at index 3, is the one it leaves alone.
    for (const char* name : {"LeftArrow", "RightArrow", "Handbrake", "Brake"})
      pedals.push_back(&GameObject::Create(name, &panel->transform()).AddComponent<PedalButton>());
    gp->GameDriveControlls = panel;
    blackOut = &GameObject::Create("BlackOut");
    blackOut->SetActive(false);
    gp->BlackOut = blackOut;
    autoPassenger = &GameObject::Create("AutoPassenger", &vehicle->transform());
    autoPassenger->SetActive(false);
    gp->AutoPassenger = autoPassenger;
    objective = &GameObject::Create("ObjectiveText").AddComponent<Text>();
    objective->text = "Go to the pickup";
    gp->ObjectiveText = objective;

    mainCamera = &GameObject::Create("MainCamera");
    pickCamera = &GameObject::Create("PickCamera");
    destination = &GameObject::Create("Destination");
    markers = &GameObject::Create("Markers");
    GameObject::Create("ShownMarker", &markers->transform());
    // One active and one inactive marker, so the boarding test can tell removing the shown ones
    // from removing them all.
    GameObject::Create("HiddenMarker", &markers->transform()).SetActive(false);
    progressPanel = &GameObject::Create("ParkingStop");
    progressBar = &GameObject::Create("Bar", &progressPanel->transform());
    help = &GameObject::Create("HelpMenu");
    auto& anim = help->AddComponent<Animation>();
    // Nothing plays by itself, so a playing clip can only have been started by the handler.
    anim.playAutomatically = false;
    anim.clips = {Clip("DialogAnimShow"), Clip("DialogAnimHide")};
    passenger = &GameObject::Create("Passenger");
    auto& animator = passenger->AddComponent<Animator>();
    animator.parameters.values = {{"isPassengerSit", false}};
    spot = &GameObject::Create("PickSpot");
    spot->transform().SetPositionAndRotation({20, 0.5f, 5}, QuatFromEuler({0, 90, 0}));

    auto& place = GameObject::Create("PickupPlace");
    place.transform().SetPosition({0, 0, 60});  // clear of the vehicle: the tests hand over the contacts
    place.AddComponent<BoxCollider>().isTrigger = true;
    pickup = &place.AddComponent<PickPassengerHandler>();
    pickup->stopImageObj = progressBar;
    pickup->parkingStop = progressPanel;
    pickup->HelpMenu = help;
    pickup->MainCamera = mainCamera;
    pickup->PickCamera = pickCamera;
    pickup->RickShawPickPosition = spot;
    pickup->gController = gp;
    pickup->Destination = destination;
    pickup->MarkerArr = markers;
    pickup->Passenger = passenger;

    auto& dog = GameObject::Create("Dog");
    stranger = &dog.AddComponent<BoxCollider>();
    // Runs the handler's first frame with all its references set, so every test starts from the
    // hidden opening state.
    Frame();
  }
  void Frame() { engine.Frame(0.01); }
  // Advances to an absolute game time, not by a duration, so rounding to whole frames doesn't add
  // up over a long timeline. The small margin keeps accumulated rounding error from costing an
  // extra frame; a time already reached runs none.
  void Until(double gameSeconds) {
    while (Time::time() < gameSeconds - 1e-6) Frame();
  }
  // Reads the pedal's field by name through the reflection helper, so renaming the field breaks
  // this lookup at run time and not at compile time.
  bool Pressed(int i) const { return testsupport::GetField(*pedals[i], "pressing").get<bool>(); }
  float Bar() const { return progressBar->transform().localScale().x; }
  // The pickup camera goes on when the wait completes and off again 7 s later, so this holds only
  // during the boarding scene.
  bool WaitDone() const { return pickCamera->activeSelf(); }
};

}  // namespace

TEST_F(PickupTest, FirstFrameHidesTheDestinationTheCameraAndAnEmptyProgressBar) {
  EXPECT_FALSE(destination->activeSelf());
  EXPECT_FALSE(pickCamera->activeSelf());
  EXPECT_FALSE(progressPanel->activeSelf());
  // Only x is zero: the bar fills along its width and keeps its height.
  EXPECT_EQ(progressBar->transform().localScale(), Vec3(0, 1, 1));
}

TEST_F(PickupTest, OnlyThePlayersVehicleStartsTheWait) {
  const int64_t mark = Log::Next();
  pickup->OnTriggerEnter(*stranger);
  // Five seconds is longer than the full wait of 4.04 s, so a wait started by mistake would have
  // finished by now.
  Until(Time::time() + 5);
  EXPECT_TRUE(Log::Contains("name Dog", mark));
  EXPECT_FALSE(progressPanel->activeSelf());
  EXPECT_FALSE(WaitDone());
}

TEST_F(PickupTest, TheHundredthStepIsNotEnoughAndLeavingStartsAgainFromEmpty) {
  const double entered = Time::time();
  pickup->OnTriggerEnter(*car);
  // The bar grows by 0.01 every 0.04 s, which makes 50 steps and 0.5 after 2 s. The tolerance
  // allows for one step more or less.
  Until(entered + 2.0 + 0.005);
  EXPECT_TRUE(progressPanel->activeSelf());
  EXPECT_NEAR(Bar(), 0.5f, 0.011f);
  Until(entered + 4.02);  // 100 steps of 0.01
  EXPECT_FALSE(WaitDone()) << "a hundred single-precision steps stay below 1";
  EXPECT_GT(Bar(), 0.99f);

  pickup->OnTriggerExit(*car);
  EXPECT_FALSE(progressPanel->activeSelf());
  // The bar was one step short of full. If leaving only hid the panel and let the count go on, the
  // wait would complete within this second.
  Until(Time::time() + 1);
  EXPECT_FALSE(WaitDone());

  const double again = Time::time();
  pickup->OnTriggerEnter(*car);
  // Past the first step at 0.04 s and before the second at 0.08 s, so the bar must show exactly
  // one step. A count resumed from before would be near 1.
  Until(again + 0.045);
  EXPECT_NEAR(Bar(), 0.01f, 1e-6f) << "the bar starts from empty";
  Until(again + 4.02);
  EXPECT_FALSE(WaitDone());
  Until(again + 4.05);
  EXPECT_TRUE(WaitDone()) << "the 101st step, 4.04 s after entering, completes the wait";
}

TEST_F(PickupTest, BoardingTimelineFreezesTheVehicleAndHandsControlBackWithPedalsReleased) {
  PointerEventData finger;
  // All four pedals start out pressed, and no OnPointerUp follows, so any release seen later is
  // the handler's work.
  for (auto* p : pedals) p->OnPointerDown(finger);  // a finger still on the pedals when the panel goes
  const double entered = Time::time();
  pickup->OnTriggerEnter(*car);
  Until(entered + 4.05);
  ASSERT_TRUE(WaitDone());
  // Zero point for the rest of the timeline: passenger seated and markers removed at 2 s,
  // destination shown at 5, control returned at 7, help closed at 10.
  const double done = entered + 4.04;
  EXPECT_FALSE(mainCamera->activeSelf());
  // The place is inactive from here on, yet the later steps still have to run, so their timing
  // must not depend on this object staying active.
  EXPECT_FALSE(pickup->gameObject().activeSelf()) << "the pickup place is one-shot";
  EXPECT_FALSE(progressPanel->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(blackOut->activeSelf());
  EXPECT_EQ(objective->text, "Drop to the Destination ");
  EXPECT_EQ(help->GetComponent<Animation>()->playingClip(), "DialogAnimShow");
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(body->useGravity);
  EXPECT_NEAR(glm::distance(vehicle->transform().GetPosition(), Vec3(20, 0.5f, 5)), 0, 1e-3);

  // A kinematic body without gravity stays where it was parked, even above the ground.
  vehicle->transform().SetPosition({20, 3, 5});
  // Lifted to y = 3, the vehicle would drop visibly if gravity or the solver still moved it. The
  // same height makes the fall after the handover measurable.
  Until(done + 1.9);
  EXPECT_NEAR(vehicle->transform().GetPosition().y, 3, 1e-3);
  EXPECT_FALSE(passenger->GetComponent<Animator>()->GetBool("isPassengerSit"));
  Until(done + 2.05);
  EXPECT_TRUE(passenger->GetComponent<Animator>()->GetBool("isPassengerSit"));
  Frame();  // destroys land at the end of the frame
  ASSERT_EQ(markers->transform().childCount(), 1) << "only the active marker goes";
  EXPECT_EQ(markers->transform().GetChild(0)->gameObject().name, "HiddenMarker");

  Until(done + 4.9);
  EXPECT_FALSE(destination->activeSelf());
  Until(done + 5.05);
  EXPECT_TRUE(destination->activeSelf());

  Until(done + 6.9);
  EXPECT_FALSE(panel->activeSelf());
  // Hiding the panel alone doesn't release a pedal. The release comes with the handover at 7 s,
  // otherwise the vehicle would drive off under a finger that has long gone.
  EXPECT_TRUE(Pressed(0));
  Until(done + 7.05);
  EXPECT_FALSE(passenger->activeSelf());
  EXPECT_TRUE(autoPassenger->activeSelf());
  EXPECT_TRUE(mainCamera->activeSelf());
  EXPECT_FALSE(pickCamera->activeSelf());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(body->useGravity);
  EXPECT_FALSE(Pressed(0));
  EXPECT_FALSE(Pressed(1));
  EXPECT_FALSE(Pressed(2));
  EXPECT_TRUE(Pressed(3)) << "only children 0 to 2 are released";
  // Leaves about 1.5 s to fall from y = 3 after the body becomes dynamic again.
  Until(done + 8.5);
  EXPECT_LT(vehicle->transform().GetPosition().y, 2) << "gravity is back";

  Until(done + 9.9);
  EXPECT_EQ(help->GetComponent<Animation>()->playingClip(), "DialogAnimShow");
  Until(done + 10.05);
  EXPECT_EQ(help->GetComponent<Animation>()->playingClip(), "DialogAnimHide");
}

TEST_F(PickupTest, TheWaitCountsPresenceNotSpeed) {
  const double entered = Time::time();
  pickup->OnTriggerEnter(*car);
  // The vehicle moves at 5 units a second, but no exit is reported, so the wait must complete at
  // the same 4.04 s as for a standing one.
  body->SetVelocity({5, 0, 0});
  Until(entered + 4.05);
  EXPECT_TRUE(WaitDone());
}

TEST(MapPointTest, TheMarkerFollowsThePlacesVisibilityAndPointsAtThePlayer) {
  testsupport::TempDir dir;
  Engine engine{EngineConfig{.dataDir = dir.path()}};
  engine.NewScene("Map");
  auto& player = GameObject::Create("Truck");
  player.tag = "Player";
  auto& templ = GameObject::Create("MidPointTemplate");
  templ.AddComponent<MidPoint>();
  // The template is inactive, so it isn't itself shown as a marker; the map point makes its own
  // instance from it.
  templ.SetActive(false);
  auto& place = GameObject::Create("Drop");
  place.AddComponent<SpriteRenderer>();
  auto& marked = place.AddComponent<MapPoint>();
  marked.MapPointMidPoint = &templ;
  auto& bare = GameObject::Create("Bare").AddComponent<MapPoint>();
  engine.Frame(0.02);
  EXPECT_FALSE(bare.MapPointMidPointInstance) << "no template, no marker";
  ASSERT_TRUE(marked.MapPointMidPointInstance);
  GameObject& marker = *marked.MapPointMidPointInstance;
  auto* mid = marker.GetComponent<MidPoint>();
  // Neither reference was assigned here: the player has to be found by its tag, and the place is
  // the object that carries the map point.
  EXPECT_EQ(mid->Player.get(), &player);
  EXPECT_EQ(mid->MapPoint.get(), &place);

  // Switched on by hand so that the next step has a visible marker to hide. No frame runs between
  // the calls and the checks, so the marker must follow the place at once.
  marker.SetActive(true);
  const int64_t mark = Log::Next();
  place.SetActive(false);
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_TRUE(Log::Contains("script was removed", mark));
  place.SetActive(true);
  EXPECT_TRUE(marker.activeSelf());
}
