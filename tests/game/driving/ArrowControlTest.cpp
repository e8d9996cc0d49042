// The alternative steering-arrow pair: ramp while held, spring-back with mirroring, hand-over
// between the arrows. Frames of 0.02 s hold exactly one physics step each.
#include "game/driving/ArrowControl.h"
#include "tests/game/driving/DrivingTest.h"

namespace drivingtest {
namespace {

// Two arrows wired to each other, with a probe in place of the input controller that records each
// horizontal value it is sent.
class ArrowPair : public DrivingTest {
 protected:
  GameObject* leftButton = nullptr;
  GameObject* rightButton = nullptr;
  ArrowControl* left = nullptr;
  ArrowControl* right = nullptr;
  InputProbe* input = nullptr;

  void SetUp() override {
    DrivingTest::SetUp();
    input = &GameObject::Create("InputController").AddComponent<InputProbe>();
    leftButton = &UiElement("LeftArrow", {-500, -200});
    rightButton = &UiElement("RightArrow", {-300, -200});
    left = &MakeArrow(*leftButton, -1);
    right = &MakeArrow(*rightButton, 1);
    // Each arrow needs the other's object for mirroring and hand-over, so the links are set once
    // both exist.
    left->TheOtherArrow = rightButton;
    right->TheOtherArrow = leftButton;
    // Lets the new components start, then empties the record so that each test counts sent values
    // from zero.
    Step();
    input->horizontal.clear();
  }
  // The destination carries the direction, -1 for left and 1 for right. Press and release are
  // bound by method name, so tests drive the arrow through pointer events as a player does.
  ArrowControl& MakeArrow(GameObject& button, float destination) {
    auto& arrow = button.AddComponent<ArrowControl>();
    arrow.DestinValue = destination;
    arrow.InputController = &input->gameObject();
    BindTrigger(button, eng::EventTriggerType::PointerDown, button, "ArrowControl", "ButtonPressed");
    BindTrigger(button, eng::EventTriggerType::PointerUp, button, "ArrowControl", "ButtonReleased");
    return arrow;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) Frame(0.02);
  }
};

TEST_F(ArrowPair, HeldArrowRampsAtOneUnitPerSecondThenSpringsBackMirroringTheOther) {
  ASSERT_TRUE(Pointer(*rightButton, "down"));
  Step();
  EXPECT_FLOAT_EQ(right->value, 0.02f);
  EXPECT_EQ(input->horizontal, std::vector<float>{0.02f});
  // With the first step this makes 60. At 0.02 a step the value reaches 1 after 50, and the last
  // ten hold it there while still sending.
  Step(59);
  EXPECT_FLOAT_EQ(right->value, 1.0f) << "stops at DestinValue";
  ASSERT_EQ(input->horizontal.size(), 60u) << "one value per physics step while held";
  EXPECT_FLOAT_EQ(input->horizontal.back(), 1.0f);
  EXPECT_FLOAT_EQ(left->value, 0.0f) << "nothing is mirrored while held";

  input->horizontal.clear();
  ASSERT_TRUE(Pointer(*rightButton, "up"));
  int steps = 0;
  // The cap of 100 turns a return that never finishes into a failed count instead of an endless
  // loop.
  while (right->RecentReleased && steps < 100) {
    Step();
    ++steps;
    ASSERT_FLOAT_EQ(left->value, right->value) << "mirrored at step " << steps;
  }
  // From 1.0, 48 steps of 0.02 lead to 0.04; that lies inside the band, so step 49 sets 0.
  EXPECT_EQ(steps, 49) << "1 unit per second down to the 0.05 band, then a snap";
  EXPECT_FLOAT_EQ(right->value, 0.0f);
  ASSERT_EQ(input->horizontal.size(), size_t(steps));
  for (size_t i = 1; i < input->horizontal.size(); ++i) ASSERT_LT(input->horizontal[i], input->horizontal[i - 1]);
  EXPECT_FLOAT_EQ(input->horizontal.back(), 0.0f);

  Step(10);
  EXPECT_EQ(input->horizontal.size(), size_t(steps)) << "an idle pair sends nothing";
}

struct ReturnCase {
  float value;
  bool stillReturning;
  float after;
};
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << "released at " << c.value; }
class ArrowReturn : public ArrowPair, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ArrowReturn, RoundsToHundredthsHalvesToEven) {
  const ReturnCase& c = GetParam();
  // Press and release without a step between them only put the arrow into its returning state. The
  // value is then set by hand, so the single Step shows one return step from exactly that number.
  Pointer(*rightButton, "down");
  Pointer(*rightButton, "up");
  right->value = c.value;
  Step();
  EXPECT_EQ(right->RecentReleased, c.stillReturning);
  EXPECT_NEAR(right->value, c.after, 1e-6f);
  EXPECT_FLOAT_EQ(left->value, right->value);
  ASSERT_EQ(input->horizontal.size(), 1u);
  EXPECT_FLOAT_EQ(input->horizontal[0], right->value);
}

// Rounding only decides whether the value is still outside the 0.05 band; the step is taken from
// the unrounded value. 0.055 rounds to 0.06 and moves to 0.035, while 0.054 rounds to 0.05 and
// snaps to 0. Negative values mirror this.
INSTANTIATE_TEST_SUITE_P(Band, ArrowReturn,
                         ::testing::Values(ReturnCase{0.055f, true, 0.035f}, ReturnCase{0.054f, false, 0.0f},
                                           ReturnCase{-0.055f, true, -0.035f}, ReturnCase{-0.054f, false, 0.0f},
                                           ReturnCase{0.05f, false, 0.0f},
                                           ReturnCase{-0.3f, true, -0.28f}));

TEST_F(ArrowPair, PressingTheOtherArrowTakesOverFromItsOwnValue) {
  Pointer(*rightButton, "down");
  Step(25);
  ASSERT_NEAR(right->value, 0.5f, 1e-5f);
  input->horizontal.clear();

  Pointer(*leftButton, "down");
  // The right arrow is neither pressed nor returning, so it falls silent and keeps its 0.5.
  EXPECT_FALSE(right->Pressed);
  EXPECT_FALSE(right->RecentReleased);
  Step();
  EXPECT_EQ(input->horizontal, std::vector<float>{-0.02f}) << "only the left arrow sends, from its own 0";
  EXPECT_NEAR(right->value, 0.5f, 1e-5f);

  Step(9);
  EXPECT_EQ(input->horizontal.size(), 10u) << "one sender per step";
  EXPECT_NEAR(left->value, -0.2f, 1e-5f);

  Pointer(*leftButton, "up");
  Step();
  EXPECT_NEAR(left->value, -0.18f, 1e-5f);
  // Mirroring overwrites the 0.5 left in the right arrow, which jumps straight to -0.18.
  EXPECT_FLOAT_EQ(right->value, left->value) << "the return mirrors into the right arrow";
}

TEST_F(ArrowPair, ZeroDestinationHoldsTheValue) {
  right->DestinValue = 0;
  right->value = 0.3f;
  Pointer(*rightButton, "down");
  Step(5);
  EXPECT_FLOAT_EQ(right->value, 0.3f);
  // A held arrow sends on each step even though its value does not move.
  EXPECT_EQ(input->horizontal.size(), 5u);
}

}  // namespace
}  // namespace drivingtest
