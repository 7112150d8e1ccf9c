// Opening and closing a panel: Show puts it on the stack, Close starts the
// "Close" clip, and the clip's last event is what deactivates it.
#include <gtest/gtest.h>

#include "tests/game/screens/screens_fixture.h"

namespace tov::test {
namespace {

TEST(PanelClose, TheCloseClipEndsInDeactiveAndTheNextOpeningStartsFresh) {
  Screens s;
  CountingPanel* a = s.panelA;
  a->Show();
  s.Step();
  EXPECT_TRUE(a->ani->IsInState("Open"));

  a->Close();
  EXPECT_TRUE(a->ani->GetTrigger("Close"));
  EXPECT_TRUE(s.back->stack().empty()) << "Hide takes the panel off the top";
  s.Step();
  EXPECT_TRUE(a->ani->IsInState("Close"));
  EXPECT_TRUE(Screens::Open(a)) << "the panel stays while its clip plays";
  EXPECT_EQ(a->deactives, 0);

  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(a));
  EXPECT_EQ(a->deactives, 1);

  // Deactivating reset the animator: the panel opens in "Open" and stays.
  a->Show();
  s.StepSeconds(2.0f);
  EXPECT_TRUE(Screens::Open(a));
  EXPECT_TRUE(a->ani->IsInState("Open"));
  EXPECT_EQ(a->deactives, 1);
}

TEST(PanelClose, ClosesWhileTheRunIsFrozenAndWithoutAnAnimatorAtOnce) {
  Screens s;
  Time::SetTimeScale(0.0f);
  s.message->SetUp("Paused", "MESSAGE", false);
  s.Step();
  s.message->Close();
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.message));

  CountingPanel* bare = s.AddCountingPanel("Bare");
  s.world.FinishBuilding(bare->gameObject());
  bare->GetComponent<Animator>()->SetController(nullptr);
  bare->Init();
  bare->Show();
  bare->Close();
  EXPECT_EQ(bare->deactives, 1);
  EXPECT_FALSE(Screens::Open(bare));
}

TEST(PanelClose, ShowPlaysOnTheStackAndActiveResetsOverrideBack) {
  Screens s;
  s.panelA->overrideBack = true;
  s.panelA->Show();
  EXPECT_TRUE(Screens::Open(s.panelA));
  EXPECT_FALSE(s.panelA->overrideBack);
  EXPECT_EQ(s.back->top(), static_cast<IBack*>(s.panelA));
  EXPECT_FALSE(s.back->canBack);
  s.StepSeconds(5.0f);
  EXPECT_FALSE(s.back->canBack) << "opened with overrideBack: unlocked by hand only";
}

}  // namespace
}  // namespace tov::test
