// The service hub's local answer to rewarded requests, which the result
// screens' offers play against until an advertisement network is linked in.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game/economy/pref_info.h"
#include "tests/game/screens/result_screens_fixture.h"

namespace tov::test {
namespace {

TEST(RewardedStandIn, CountsDownVisiblyOnRealTimeThenGrantsOnceAndANewRequestStartsAfresh) {
  ResultScreens s;
  GameObject* label = s.world.CreateGameObject("AdCountdown", s.canvas->transform());
  label->AddComponent<RectTransform>();
  s.hub->localAdText.Reset(label->AddComponent<Text>());
  label->SetActive(false);
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Countdown;
  s.hub->localAdSeconds = 3.0f;
  Time::SetTimeScale(0.0f);  // a frozen run still gets its answer

  std::vector<bool> answers;
  s.hub->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
  s.Step();
  EXPECT_TRUE(label->activeSelf());
  EXPECT_EQ(s.hub->localAdText->text, "3");
  s.StepSeconds(1.5f);
  EXPECT_EQ(s.hub->localAdText->text, "2");
  // A second request replaces the first and counts from the start.
  s.hub->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
  s.StepSeconds(2.5f);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(s.hub->localAdText->text, "1");
  s.StepSeconds(1.0f);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(label->activeSelf());
  EXPECT_FALSE(s.hub->IsLocalAdRunning());
  s.StepSeconds(5.0f);
  EXPECT_EQ(answers.size(), 1u);
}

TEST(RewardedStandIn, TestsForceAGrantOrARefusalAtOnce) {
  ResultScreens s;
  std::vector<bool> answers;
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  s.hub->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Refuse;
  s.hub->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(s.ads->rewardedRequests, 2) << "the pacing still hears every request";

  // Through a screen: the win's doubling under a forced grant.
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Grant;
  const int coins = PrefInfo::GetCoin();
  s.win->SetUp(1, 15, 1);
  s.win->MultiplyCoin();
  EXPECT_EQ(PrefInfo::GetCoin(), coins + 30);
}

}  // namespace
}  // namespace tov::test
