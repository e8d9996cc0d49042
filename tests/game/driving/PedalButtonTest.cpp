// The press-and-hold pedal: its ramp under a finger, and the passenger mission's release.
#include "game/driving/PedalButton.h"
#include "tests/game/driving/DrivingTest.h"

namespace drivingtest {
namespace {

class PedalButtonTest : public DrivingTest {
 protected:
  GameObject* button = nullptr;
  PedalButton* pedal = nullptr;
  void SetUp() override {
    // The base fixture opens the scene, so it must run before the button is created in it.
    DrivingTest::SetUp();
    button = &UiElement("Gas", {400, -200});
    pedal = &button->AddComponent<PedalButton>();
    Frame();
  }
};

TEST_F(PedalButtonTest, RampsUpInAThirdOfASecondAndNeverLeavesZeroToOne) {
  ASSERT_TRUE(Pointer(*button, "down"));
  Frames(10);
  // Ten frames are 1/6 s, and 1/6 × 3 = 0.5.
  EXPECT_NEAR(pedal->input, 0.5f, 1e-4f);
  Frames(10);
  EXPECT_NEAR(pedal->input, 1.0f, 1e-4f) << "1/3 s at sensitivity 3";
  for (int i = 0; i < 120; ++i) {
    // Every seventh frame lasts 0.2 s, a step of 0.6 at sensitivity 3, which would carry an
    // unclamped value well past 1.
    Frame(i % 7 == 0 ? 0.2 : 1.0 / 60);
    ASSERT_LE(pedal->input, 1.0f) << "held for frame " << i;
  }
  EXPECT_FLOAT_EQ(pedal->input, 1.0f);

  ASSERT_TRUE(Pointer(*button, "up"));
  Frames(10);
  EXPECT_NEAR(pedal->input, 0.5f, 1e-4f);
  for (int i = 0; i < 120; ++i) {
    // The first long frame would take 0.6 from the 0.5 that is left, giving -0.1 without the lower
    // limit.
    Frame(i % 7 == 0 ? 0.2 : 1.0 / 60);
    ASSERT_GE(pedal->input, 0.0f) << "released for frame " << i;
  }
  EXPECT_FLOAT_EQ(pedal->input, 0.0f);
}

TEST_F(PedalButtonTest, SensitivitySetsTheRampSpeed) {
  pedal->sensitivity = 1;
  Pointer(*button, "down");
  GameSeconds(0.5);
  EXPECT_NEAR(pedal->input, 0.5f, 1e-3f);
  eng::Time::SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(pedal->input, 0.5f, 1e-3f) << "frozen game time moves nothing";
  // The time scale is static and this fixture has no teardown for it, so the test restores it.
  eng::Time::SetTimeScale(1);
}

TEST_F(PedalButtonTest, ResetControllsCountsAsAReleaseUntilTheNextPress) {
  Pointer(*button, "down");
  Frames(20);
  ASSERT_NEAR(pedal->input, 1.0f, 1e-4f);

  const int64_t mark = eng::Log::Next();
  // SendMessage returns the number of components that answered.
  EXPECT_EQ(button->SendMessage("ResetControlls"), 1);
  EXPECT_TRUE(eng::Log::Contains(" ResetControlls ", mark));
  Frames(10);
  EXPECT_NEAR(pedal->input, 0.5f, 1e-4f) << "the finger is still down, yet the value falls";
  Frames(20);
  EXPECT_FLOAT_EQ(pedal->input, 0.0f);

  // The finger must lift first, so that the following down event counts as a new press.
  Pointer(*button, "up");
  Pointer(*button, "down");
  Frames(10);
  EXPECT_NEAR(pedal->input, 0.5f, 1e-4f) << "a new press ramps up again";
}

}  // namespace
}  // namespace drivingtest
