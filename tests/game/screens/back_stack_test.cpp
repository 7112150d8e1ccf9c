// The back-key stack: nested panels, a panel closed by its button while
// under another, double registration and a panel destroyed on the stack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/foundation/my_debug.h"
#include "tests/game/screens/screens_fixture.h"

namespace tov::test {
namespace {

using ::testing::ElementsAre;

IBack* AsBack(Panel* p) {
  return p;
}

TEST(BackStack, NestedPanelsAnswerTopFirstAndAPanelClosedBelowTheTopStays) {
  Screens s;
  s.panelA->Show();
  s.panelB->Show();
  EXPECT_THAT(s.back->stack(), ElementsAre(AsBack(s.panelA), AsBack(s.panelB)));

  // A closes by its own button: only the top is ever removed, so A stays.
  s.panelA->Close();
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.panelA));
  EXPECT_THAT(s.back->stack(), ElementsAre(AsBack(s.panelA), AsBack(s.panelB)));

  s.StepSeconds(1.0f);
  s.PressBack();
  EXPECT_EQ(s.panelB->backs, 1);
  EXPECT_THAT(s.back->stack(), ElementsAre(AsBack(s.panelA)));
  s.FinishClosing();
  EXPECT_FALSE(Screens::Open(s.panelB));

  s.StepSeconds(0.5f);
  s.PressBack();
  EXPECT_EQ(s.panelA->backs, 1);
  EXPECT_EQ(s.panelA->closes, 2);
  EXPECT_TRUE(s.back->stack().empty());

  // That late close of a closed panel leaves nothing behind: A opens and stays.
  s.panelA->Show();
  s.StepSeconds(1.0f);
  EXPECT_TRUE(Screens::Open(s.panelA));
  EXPECT_EQ(s.panelA->deactives, 1);
}

TEST(BackStack, RegisteringTwiceAndUnregisteringBelowTheTopChangeNothing) {
  Screens s;
  MyDebug::allowDebug = true;
  s.panelA->Show();
  s.panelA->Active();
  EXPECT_EQ(s.back->stackSize(), 1u);
  EXPECT_EQ(Log::Count("REGPanelA"), 1u);

  s.panelB->Show();
  s.back->UnRegister(s.panelA);
  EXPECT_THAT(s.back->stack(), ElementsAre(AsBack(s.panelA), AsBack(s.panelB)));
  s.back->UnRegister(s.panelB);
  EXPECT_THAT(s.back->stack(), ElementsAre(AsBack(s.panelA)));
  s.back->UnRegister(nullptr);
  s.back->Register(nullptr, false);
  EXPECT_EQ(s.back->stackSize(), 1u);
}

TEST(BackStack, APanelDestroyedOnTheStackIsPassedOverWithoutAnAnswer) {
  Screens s;
  s.panelA->Show();
  s.panelB->Show();
  s.world.Destroy(s.panelB->gameObject());
  s.StepSeconds(1.5f);
  EXPECT_THAT(s.back->stack(), ElementsAre(AsBack(s.panelA), nullptr));

  s.PressBack();  // pops what was B
  EXPECT_EQ(s.panelA->backs, 0);
  EXPECT_THAT(s.back->stack(), ElementsAre(AsBack(s.panelA)));

  s.StepSeconds(0.5f);
  s.PressBack();
  EXPECT_EQ(s.panelA->backs, 1);
}

}  // namespace
}  // namespace tov::test
