/*
 * Checks how a finger's sideways movement becomes movement of the crowd. A drag in pixels is
 * scaled by movementPerSwipe, 0.013 units per pixel here, and cut off at the track's edge. The
 * result waits in xVel until a physics step of the running crowd applies and clears it, while
 * centerX follows at once. Most cases therefore drag before Start(), when the pending shift can
 * still be read.
 */
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

class SteeringTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    BuildLevel();
  }
  // A drag of dx pixels in one frame, with the crowd still waiting at the start.
  float ShiftOf(float dx) {
    // The finger stays down afterwards, so a test that drags twice has to call TouchUp() in
    // between. The value read is the pending shift; once the crowd runs, a step uses it up and
    // leaves 0.
    TouchDown(500.0f);
    TouchMove(500.0f + dx);
    return crowd->xVel;
  }
};

TEST_F(SteeringTest, CrowdWaitsUntilStartedThenRunsAtRunSpeedPerStep) {
  const glm::vec3 before = BodyPosition();
  Step(5);
  EXPECT_EQ(BodyPosition(), before);
  Start();
  Step(10);  // one physics step per frame
  // runSpeed is a distance per physics step, not per second, so ten steps cover ten times its
  // value.
  EXPECT_NEAR(BodyPosition().z - before.z, 10 * game->gameInfo.runSpeed, 1e-4f);
  EXPECT_TRUE(game->isStart);
}

struct DeadZoneCase {
  float pixels;
  float expectedShift;
};
class DeadZoneTest : public SteeringTest, public ::testing::WithParamInterface<DeadZoneCase> {};

// The threshold lies between 0.7 and 1 pixel. Beyond it the whole drag counts, with nothing taken
// off for the dead zone: 1 pixel gives the full 0.013, while 0.7 gives 0 and not 0.0091.
TEST_P(DeadZoneTest, DragBecomesShiftOutsideTheDeadZone) {
  EXPECT_NEAR(ShiftOf(GetParam().pixels), GetParam().expectedShift, 1e-6f);
  EXPECT_NEAR(crowd->centerX, GetParam().expectedShift, 1e-6f);
}
INSTANTIATE_TEST_SUITE_P(Pixels, DeadZoneTest,
                         ::testing::Values(DeadZoneCase{0.7f, 0.0f}, DeadZoneCase{-0.7f, 0.0f},
                                           DeadZoneCase{1.0f, 0.013f}, DeadZoneCase{-1.0f, -0.013f},
                                           DeadZoneCase{100.0f, 1.3f}));

TEST_F(SteeringTest, ShiftWaitsForTheFirstRunningStepAndIsAppliedOnce) {
  ShiftOf(100.0f);  // 1.3 units
  Step(3);
  EXPECT_FLOAT_EQ(BodyPosition().x, 0.0f) << "waiting: the shift is kept, not applied";
  Start();
  Step();
  EXPECT_NEAR(BodyPosition().x, 1.3f, 1e-5f);
  // If the shift were not cleared, the three steps below would each add another 1.3.
  EXPECT_EQ(crowd->xVel, 0.0f);
  Step(3);
  EXPECT_NEAR(BodyPosition().x, 1.3f, 1e-5f);
}

// xVel holds just the latest move, but centerX adds up both: 1.3 - 0.65 = 0.65.
TEST_F(SteeringTest, LaterShiftOfTheSameStepReplacesTheEarlierOne) {
  TouchDown(500.0f);
  TouchMove(600.0f);  // +1.3
  TouchMove(550.0f);  // -0.65 replaces it
  EXPECT_NEAR(crowd->xVel, -0.65f, 1e-5f);
  EXPECT_NEAR(crowd->centerX, 1.3f - 0.65f, 1e-5f);
}

struct BoundsCase {
  float startX;
  float pixels;
  float expectedShift;
};
class TrackBoundsTest : public SteeringTest, public ::testing::WithParamInterface<BoundsCase> {};

// The bounds are at -4 and 4. From -3.99 a drag of 10000 pixels asks for 130 units and gets the
// 7.99 that are left to the right edge; -200 pixels from the middle stay inside and give the full
// -2.6.
TEST_P(TrackBoundsTest, OutermostMemberStopsAtMaxRangeX) {
  crowd->rb->transform()->SetPosition({GetParam().startX, 0.0f, 0.0f});
  EXPECT_NEAR(ShiftOf(GetParam().pixels), GetParam().expectedShift, 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(Edges, TrackBoundsTest,
                         ::testing::Values(BoundsCase{-3.99f, -10000.0f, -0.01f},
                                           BoundsCase{3.99f, 10000.0f, 0.01f},
                                           BoundsCase{-3.99f, 10000.0f, 7.99f},
                                           BoundsCase{0.0f, -200.0f, -2.6f}));

TEST_F(SteeringTest, WidestMemberDecidesTheBound) {
  crowd->AddCharacterStart(9);  // 3 x 3 grid, 0.75 wide
  Step(20);
  float rightmost = -100.0f;
  for (auto& m : crowd->listCharacters)
    rightmost = std::max(rightmost, m->transform()->position().x);
  // The drag asks for 1300 units, so the result is purely the room left beside the outermost
  // member.
  EXPECT_NEAR(ShiftOf(100000.0f), game->gameInfo.maxRangeX - rightmost, 1e-5f);
}

TEST_F(SteeringTest, TouchesAreIgnoredDuringABossFightAndAfterTheLevelIsDone) {
  crowd->isBossing = true;
  EXPECT_EQ(ShiftOf(100.0f), 0.0f);
  TouchUp();
  crowd->isBossing = false;
  game->isLevelDone = true;
  EXPECT_EQ(ShiftOf(100.0f), 0.0f);
  TouchUp();
  game->isLevelDone = false;
  // The same drag works again in full, so the ignored touches have left nothing behind.
  EXPECT_NEAR(ShiftOf(100.0f), 1.3f, 1e-5f);
}

TEST_F(SteeringTest, MoveWithoutADownOnThisCrowdDoesNothing) {
  Input::state()->BeginTouch(0, {500.0f, 500.0f});
  // The finger goes down while touches are ignored, so the later move has no starting point on
  // this crowd and must not steer it.
  crowd->isBossing = true;  // the began frame is not seen
  Step();
  crowd->isBossing = false;
  TouchMove(600.0f);
  EXPECT_EQ(crowd->xVel, 0.0f);
}

TEST_F(SteeringTest, ChangedTuningTakesEffectOnTheNextRead) {
  // 10 pixels at 0.02 give 0.2; a factor kept from before the change would give 0.13.
  game->gameInfo.movementPerSwipe = 0.02f;
  EXPECT_NEAR(ShiftOf(10.0f), 0.2f, 1e-6f);
}

}  // namespace
}  // namespace tov::test
