// Wheel and marker visuals: wheel models on their physics wheels, spinners, the map direction
// marker, the wheel camera, the collision sound source and timed removal.
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "game/driving/BusSoundController.h"
#include "game/driving/MidPoint.h"
#include "game/driving/RotationScript.h"
#include "game/driving/TyreSpin.h"
#include "game/driving/VehicleWheelsController.h"
#include "game/driving/WheelColliderSync.h"
#include "game/driving/destroyAfter.h"
#include "tests/game/driving/DrivingTest.h"

namespace drivingtest {
namespace {

using eng::Quat;

/// Same rotation (q and −q are one rotation).
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float tolerance = 1e-4f) {
  // The absolute dot product of two unit quaternions is the cosine of half the angle between them,
  // so the tolerance bounds that cosine, not degrees. The default 1e-4 accepts about 1.6 degrees
  // of difference, and the 1e-3 used for the wheel at rest accepts about 5.
  if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << glm::degrees(glm::angle(glm::inverse(a) * b))
                                       << " degrees";
}
Quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0)); }

using WheelVisuals = DrivingTest;

TEST_F(WheelVisuals, WheelModelsFollowTheirWheelCollidersAtRestAndRolling) {
  Ground();
  Vehicle v = MakeVehicle("Truck", {0, 0.9f, 0}, false);
  // Models beside the wheel nodes (under the body) and, as the game's vehicles hang them, under
  // the wheel nodes themselves: both land on the same spot.
  std::vector<GameObject*> models;
  // The outer loop runs first over the models under the body and then over those under the wheels.
  // With four wheels, models 0 to 3 are the first kind and 4 to 7 the second, so models 2 and 6
  // show the same wheel and `i % v.wheels.size()` leads back from a model to its wheel.
  for (bool underWheel : {false, true})
    for (GameObject* wheel : v.wheels) {
      GameObject& model = GameObject::Create(wheel->name + "Model", underWheel ? &wheel->transform() : &v.root->transform());
      model.AddComponent<WheelColliderSync>().TyreWheelColliderObject = wheel;
      models.push_back(&model);
    }
  auto checkPlaced = [&](const char* when) {
    for (size_t i = 0; i < models.size(); ++i) {
      const eng::Transform& hanger = v.wheels[i % v.wheels.size()]->transform();
      const auto& wheel = *v.wheels[i % v.wheels.size()]->GetComponent<eng::WheelCollider>();
      // The model belongs below the wheel node by the current suspension travel, measured along
      // the node's own up axis, so the expectation still holds when the body pitches or rolls.
      const Vec3 expected = hanger.GetPosition() - hanger.Up() * wheel.suspensionTravel();
      EXPECT_LT(glm::distance(models[i]->transform().GetPosition(), expected), 1e-4f) << when << " wheel " << i;
      Vec3 centre;
      Quat spin;
      wheel.GetWorldPose(centre, spin);
      // The wheel's own world pose is a second, independent reference. It gets a looser bound,
      // 0.01 against 0.0001 units, than the position worked out from the travel.
      EXPECT_LT(glm::distance(models[i]->transform().GetPosition(), centre), 1e-2f) << when << ": on the wheel centre";
    }
  };

  // The vehicle needs time to drop and settle. The two assertions below then make sure that the
  // wheel touches the ground and its spring is partly compressed; at full extension the placement
  // check would prove much less.
  GameSeconds(2);
  auto& rear = *v.wheels[2]->GetComponent<eng::WheelCollider>();
  ASSERT_TRUE(rear.isGrounded());
  ASSERT_LT(rear.suspensionTravel(), rear.suspensionDistance) << "the springs carry the body";
  checkPlaced("at rest");
  const Quat before = models[2]->transform().localRotation();
  Frame();
  EXPECT_NEAR(rear.rpm(), 0.0f, 1.0f);
  EXPECT_TRUE(SameRotation(models[2]->transform().localRotation(), before, 1e-3f)) << "no spin at rest";

  // Only wheels 2 and 3 are driven, and the spin checks below read wheel 2.
  for (int i : {2, 3}) v.wheels[i]->GetComponent<eng::WheelCollider>()->motorTorque = 600;
  GameSeconds(2);
  ASSERT_GT(rear.rpm(), 20.0f) << "the vehicle rolls forward";
  for (int frame = 0; frame < 5; ++frame) {
    // Both rotations are taken anew before each frame, so every pass checks a single step and
    // small errors do not add up over the five frames.
    const Quat was = models[2]->transform().localRotation();
    const Quat wasUnder = models[6]->transform().localRotation();
    Frame();
    // Revolutions per minute become degrees for this frame, with the speed and frame time read
    // after the frame has run. At 60 rpm a frame of 1/60 s gives 6 degrees. Multiplying on the
    // right applies the step about the model's own X axis.
    const float degrees = eng::Time::deltaTime() * rear.rpm() / 60 * 360;
    EXPECT_TRUE(SameRotation(models[2]->transform().localRotation(), was * AboutX(degrees)));
    EXPECT_TRUE(SameRotation(models[6]->transform().localRotation(), wasUnder * AboutX(degrees)));
    checkPlaced("rolling");
  }
}

TEST_F(WheelVisuals, RotationScriptTurnsTwoHundredDegreesAFrameWhateverItsLength) {
  GameObject& truck = GameObject::Create("Truck");
  GameObject& a = GameObject::Create("A", &truck.transform());
  GameObject& b = GameObject::Create("B", &truck.transform());
  // The empty third slot has to be passed over while the two real wheels still turn.
  truck.AddComponent<RotationScript>().Wheels = {&a, &b, nullptr};
  Frame(1.0 / 60);
  EXPECT_TRUE(SameRotation(a.transform().localRotation(), AboutX(200)));
  // This frame is fifteen times as long as the first and still adds 200 degrees. The total of 400
  // looks the same as 40, which SameRotation accepts since it compares orientations, not turns
  // counted.
  Frame(0.25);
  EXPECT_TRUE(SameRotation(a.transform().localRotation(), AboutX(400)));
  EXPECT_TRUE(SameRotation(b.transform().localRotation(), AboutX(400)));
}

TEST_F(WheelVisuals, TyreSpinTurnsByItsAxisWeightsTimesSpeedPerSecond) {
  GameObject& fan = GameObject::Create("Fan");
  auto& spin = fan.AddComponent<TyreSpin>();
  // Only the Z weight is set, so the 50 degrees expected after one second come from the default
  // speed.
  spin.z = 1;
  GameSeconds(1);
  EXPECT_TRUE(SameRotation(fan.transform().localRotation(), glm::angleAxis(glm::radians(50.0f), Vec3(0, 0, 1))));
  spin.z = 0;
  spin.y = -0.5f;
  spin.speed = 20;
  // The second part starts from the rotation already reached. A weight of -0.5 at speed 20 for 2
  // seconds gives -20 degrees about the object's own Y axis.
  const Quat was = fan.transform().localRotation();
  GameSeconds(2);
  EXPECT_TRUE(SameRotation(fan.transform().localRotation(), was * glm::angleAxis(glm::radians(-20.0f), Vec3(0, 1, 0))));
}

// Builds a player, a destination and a marker, each of the last two with its own sprite. Only the
// two objects are handed to the marker; its image fields stay unset, so the tests can see it find
// the sprites by itself.
class MapMarker : public DrivingTest {
 protected:
  GameObject* player = nullptr;
  GameObject* place = nullptr;
  GameObject* markerObject = nullptr;
  MidPoint* marker = nullptr;
  eng::SpriteRenderer* markerSprite = nullptr;
  eng::SpriteRenderer* placeSprite = nullptr;
  void SetUp() override {
    DrivingTest::SetUp();
    player = &GameObject::Create("Player");
    player->transform().SetPosition({10, 0, 10});
    place = &GameObject::Create("Destination");
    placeSprite = &place->AddComponent<eng::SpriteRenderer>();
    markerObject = &GameObject::Create("MidPoint");
    markerSprite = &markerObject->AddComponent<eng::SpriteRenderer>();
    marker = &markerObject->AddComponent<MidPoint>();
    marker->Player = player;
    marker->MapPoint = place;
  }
};

TEST_F(MapMarker, ShowsItselfAtTheRadiusUnlessThePlaceIsCloser) {
  struct Case {
    float away;
    bool markerShown;
  };
  // The distances cross the 250 limit in both directions: exactly 250 still shows the marker,
  // 249.9 hides it, and the last case proves that it comes back after being hidden.
  for (Case c : {Case{400, true}, Case{250, true}, Case{249.9f, false}, Case{30, false}, Case{250.1f, true}}) {
    // The direction (0.6, 0, 0.8) has length 1, so `away` is the true distance from the player at
    // (10, 0, 10).
    place->transform().SetPosition(Vec3(10, 0, 10) + Vec3(0.6f, 0, 0.8f) * c.away);
    Frame();
    EXPECT_EQ(marker->Image.get(), markerSprite) << "found on the first frame";
    EXPECT_EQ(marker->MapPointImage.get(), placeSprite);
    EXPECT_EQ(markerSprite->enabled(), c.markerShown) << c.away;
    EXPECT_EQ(placeSprite->enabled(), !c.markerShown) << c.away;
    // The point is (10 + 0.6 * 250, 0, 10 + 0.8 * 250) = (160, 0, 210). It is the same in all
    // cases: even with the place only 30 units away, the hidden marker is kept at the full radius.
    EXPECT_LT(glm::distance(markerObject->transform().GetPosition(), Vec3(160, 0, 210)), 1e-3f)
        << "250 units from the player toward the place, " << c.away;
  }
}

TEST_F(MapMarker, AMissingEndLeavesTheMarkerAsItWas) {
  // The place is 490 units from the player, so the marker starts out shown and has a position
  // worth comparing.
  place->transform().SetPosition({10, 0, 500});
  Frame();
  const Vec3 at = markerObject->transform().GetPosition();
  ASSERT_TRUE(markerSprite->enabled());

  eng::Destroy(place);
  Frame();
  // Moving the player would shift a marker that was still being updated, so an unchanged position
  // shows that the update is skipped without a destination.
  player->transform().SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_EQ(markerObject->transform().GetPosition(), at);
  EXPECT_TRUE(markerSprite->enabled());

  // Now the other end is missing: the marker gets a living destination again but no player.
  marker->MapPoint = &GameObject::Create("Elsewhere");
  marker->Player = nullptr;
  Frames(3);
  EXPECT_EQ(markerObject->transform().GetPosition(), at);
  EXPECT_TRUE(markerSprite->enabled());
}

TEST_F(MapMarker, LerpByDistanceStepsAlongTheUnitDirection) {
  // From (1, 1, 1) to (4, 5, 1) is (3, 4, 0), of length 5, so the unit step is (0.6, 0.8, 0). A
  // distance of 10 runs past the end point to (7, 9, 1), and -5 goes backwards to (-2, -3, 1).
  EXPECT_EQ(marker->LerpByDistance({1, 1, 1}, {4, 5, 1}, 10), Vec3(7, 9, 1));
  EXPECT_EQ(marker->LerpByDistance({1, 1, 1}, {4, 5, 1}, -5), Vec3(-2, -3, 1));
  EXPECT_EQ(marker->LerpByDistance({2, 0, 0}, {2, 0, 0}, 5), Vec3(2, 0, 0)) << "no direction: stays put";
}

using SmallPieces = DrivingTest;

TEST_F(SmallPieces, TheWheelCameraIsHiddenOnTheFirstFrame) {
  GameObject& truck = GameObject::Create("Truck");
  GameObject& wheelCamera = GameObject::Create("WheelCamera", &truck.transform());
  truck.AddComponent<VehicleWheelsController>().wheelCamera = &wheelCamera;
  // Adding the component alone must not hide the camera; that waits for the first frame.
  EXPECT_TRUE(wheelCamera.activeSelf());
  Frame();
  EXPECT_FALSE(wheelCamera.activeSelf());
}

TEST_F(SmallPieces, TheCollisionSoundSourceIsPreparedButSilent) {
  const auto file = tmp.path() / "hit.wav";
  {
    // 0.1 s of a 16-bit mono square wave at 8 kHz.
    std::ofstream out(file, std::ios::binary);
    // The helpers write the bytes as they lie in memory, which matches the little-endian WAV
    // format only on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t samples = 800;
    // The RIFF size counts what follows it: 36 header bytes plus 800 samples of 2 bytes, 1636 in
    // all.
    out.write("RIFF", 4), u32(36 + samples * 2), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
    u32(8000), u32(16000), u16(2), u16(16), out.write("data", 4), u32(samples * 2);
    // The level flips every 20 samples, so a full wave takes 40 samples, or 200 Hz at this rate.
    // Read as signed 16-bit values, the two levels are 8192 and -8192.
    for (uint32_t i = 0; i < samples; ++i) u16((i / 20) % 2 ? 0x2000 : 0xE000);
  }
  std::string error;
  // The stream above has gone out of scope by now, so the file is flushed and closed before it is
  // read.
  auto clip = eng::AudioClip::LoadWav(file, "hit", error);
  ASSERT_TRUE(clip) << error;

  GameObject& bus = GameObject::Create("Bus");
  auto& sound = bus.AddComponent<BusSoundController>();
  sound.hitSourceClip = clip;
  EXPECT_EQ(bus.GetComponent<eng::AudioSource>(), nullptr);
  Frame();
  auto* source = bus.GetComponent<eng::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(sound.hitSource.get(), source);
  EXPECT_EQ(source->clip, clip);
  EXPECT_FALSE(source->isPlaying());
  // Switching the object off and on again would sound a source that is set to play on activation.
  bus.SetActive(false);
  bus.SetActive(true);
  Frame();
  EXPECT_FALSE(source->isPlaying()) << "showing the vehicle again does not sound a hit";
}

TEST_F(SmallPieces, DestroyAfterRemovesItsObjectAfterItsGameTime) {
  GameObject& smoke = GameObject::Create("Smoke");
  smoke.AddComponent<destroyAfter>();
  // The reference turns false once the object is destroyed, so it can be tested after the removal,
  // when `smoke` itself may no longer be used.
  eng::Ref<GameObject> handle = &smoke;
  GameSeconds(4.9);
  EXPECT_TRUE(handle);
  // Together the two waits make 5.05 s, just past the limit, while the check at 4.9 s lies just
  // before it.
  GameSeconds(0.15);
  EXPECT_FALSE(handle) << "gone after the default 5 s";

  GameObject& dust = GameObject::Create("Dust");
  dust.AddComponent<destroyAfter>().destroyTime = 0.5f;
  handle = &dust;
  // At time scale 0 the 120 frames pass without adding game time. The scale has to go back to 1
  // before the object's half second can run out.
  eng::Time::SetTimeScale(0);
  Frames(120);
  EXPECT_TRUE(handle) << "frozen game time never removes it";
  eng::Time::SetTimeScale(1);
  GameSeconds(0.55);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace drivingtest
