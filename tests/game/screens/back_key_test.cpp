// The back key: the lock after every opening, the spacing between accepted
// presses, overrideBack, and both clocks counting real time while game time
// stands still.
#include <gtest/gtest.h>

#include "tests/game/screens/screens_fixture.h"

namespace tov::test {
namespace {

constexpr float kFrame = Screens::kFrame;

// Presses Escape so that the press lands `seconds` after now.
void PressBackAfter(Screens& s, float seconds) {
  s.StepSeconds(seconds - kFrame);
  s.PressBack();
}

TEST(BackKey, OpeningAMessageBoxLocksTheKeyForOneSecondOfGameTime) {
  struct Case {
    float pressAfter;
    bool closes;
  };
  for (const Case c : {Case{kFrame, false}, Case{0.5f, false}, Case{1.0f - kFrame, false},
                       Case{1.0f + kFrame, true}, Case{2.0f, true}}) {
    SCOPED_TRACE(c.pressAfter);
    Screens s;
    s.message->SetUp("Saved", "MESSAGE", false);
    EXPECT_FALSE(s.back->canBack);
    PressBackAfter(s, c.pressAfter);
    EXPECT_EQ(s.back->stackSize(), c.closes ? 0u : 1u);
    s.FinishClosing();
    EXPECT_EQ(Screens::Open(s.message), !c.closes);
  }
}

TEST(BackKey, TwoAcceptedPressesAreAtLeastTheSpacingApart) {
  struct Case {
    float secondPressAfter;
    bool accepted;
  };
  // The accepted press sets the timer and does nothing else in its frame;
  // every later frame counts it down before the next press may pass.
  for (const Case c : {Case{kFrame, false}, Case{0.25f, false}, Case{0.5f, false},
                       Case{0.5f + kFrame, true}, Case{1.0f, true}}) {
    SCOPED_TRACE(c.secondPressAfter);
    Screens s;
    s.panelA->Show();
    s.panelB->Show();
    s.StepSeconds(1.5f);
    s.PressBack();
    ASSERT_EQ(s.panelB->backs, 1);
    PressBackAfter(s, c.secondPressAfter);
    EXPECT_EQ(s.panelA->backs, c.accepted ? 1 : 0);
    EXPECT_EQ(s.panelB->backs, 1);
  }
}

TEST(BackKey, OverrideBackKeepsTheKeyLockedUntilSetBackAndOnlyForThatOpening) {
  Screens s;
  s.message->SetUp("Thank you", "MESSAGE", true);
  EXPECT_FALSE(s.message->overrideBack);  // every Active() resets it
  PressBackAfter(s, 3.0f);
  EXPECT_TRUE(Screens::Open(s.message));
  EXPECT_EQ(s.back->stackSize(), 1u);

  s.back->SetBack();
  s.PressBack();
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.message));
  EXPECT_EQ(s.back->stackSize(), 0u);

  // The next opening without it unlocks itself after the usual second.
  s.message->SetUp("Again", "MESSAGE", false);
  PressBackAfter(s, 1.0f + kFrame);
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.message));
}

TEST(BackKey, WhileGameTimeIsStoppedTheLockAndTheSpacingCountRealTime) {
  // The pause stops game time, and the back key must still close it.
  Screens s;
  Time::SetTimeScale(0.0f);
  const double frozen = s.world.time();
  s.panelA->Show();
  s.panelB->Show();  // locks for one second from now
  PressBackAfter(s, 1.0f - kFrame);
  EXPECT_EQ(s.panelB->backs, 0);
  PressBackAfter(s, 2 * kFrame);
  ASSERT_EQ(s.panelB->backs, 1);

  PressBackAfter(s, 0.5f);
  EXPECT_EQ(s.panelA->backs, 0) << "the spacing holds";
  PressBackAfter(s, 2 * kFrame);  // a tap in the very next frame would not be a new press
  EXPECT_EQ(s.panelA->backs, 1);
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.panelA) || Screens::Open(s.panelB))
      << "the close clip runs on real time";
  EXPECT_EQ(s.world.time(), frozen);
}

TEST(BackKey, AnEmptyStackAnswersNothing) {
  Screens s;
  PressBackAfter(s, 1.0f);
  PressBackAfter(s, 1.0f);
  EXPECT_EQ(s.panelA->backs + s.panelB->backs, 0);
  EXPECT_EQ(s.back->stackSize(), 0u);
  EXPECT_FALSE(Screens::Open(s.message) || Screens::Open(s.quit) || Screens::Open(s.noInternet));
}

}  // namespace
}  // namespace tov::test
