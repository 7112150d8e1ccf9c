// The wallet, fly-in and fireworks as a scene builds them, hooked up to the
// win screen's counters: a win shows on the counter, the doubled coins fly
// to it, and the fireworks go off.
#include "game/economy/economy_ui_scene.h"

#include <gtest/gtest.h>

#include "game/economy/coin_manager.h"
#include "game/economy/effect_manager.h"
#include "game/economy/pref_info.h"
#include "game/economy/reward_effect.h"
#include "game/screens/result_panel_views.h"
#include "game/services/master_control.h"
#include "tests/game/screens/screens_fixture.h"

namespace tov::test {
namespace {

// Sets up the hub, the win screen, a camera and the economy on top of the Screens fixture, in the
// order they need each other. The hub has to run a step before BuildEconomy, since its localAdText
// ends up pointing at the countdown overlay made there. The win panel is finished and the manager
// initialised before the counters are connected, and the last step lets the connected objects
// settle.
struct EconomyScene : Screens {
  EconomyScene() {
    GameObject* hubObject = world.CreateForBuilding("MasterControl", nullptr);
    hub = hubObject->AddComponent<MasterControl>();
    // Hold leaves a requested advertisement open until AnswerLocalAd is called, so a test picks
    // the moment the reward arrives.
    hub->localAdAnswer = MasterControl::LocalAdAnswer::Hold;
    win = BuildResultPanel(world, panelsRoot);
    camera = world.CreateGameObject("RunCamera")->transform();
    world.FinishBuilding(hubObject);
    Step();  // the hub takes its place, as it does in the loader scene
    economy = BuildEconomy(canvas->transform(), camera, nullptr);
    world.FinishBuilding(win->gameObject());
    manager->Init();
    // The null entry must be skipped: the first test expects one counter, one hint panel and one
    // fly-in target after this call.
    ConnectCounters(economy, {win->transform(), nullptr});
    Step();
  }
  CoinPanel* CoinCounter() const { return economy.wallet->coinPanels.at(0).get(); }
  // An icon is inactive unless it is flying, so the active ones are those still on their way.
  int FlyingIcons() const {
    int n = 0;
    for (const TransformRef& icon : economy.flyIn->listCoinTransform)
      n += icon->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }

  MasterControl* hub = nullptr;
  ResultPanel* win = nullptr;
  Transform* camera = nullptr;
  EconomyObjects economy;
};

TEST(EconomyScene, TheWinScreensCountersShowThePaymentAndTheDoubledCoinsFlyToThem) {
  EconomyScene s;
  ASSERT_EQ(CoinManager::Instance.get(), s.economy.wallet);
  ASSERT_EQ(s.economy.wallet->coinPanels.size(), 1u);
  ASSERT_EQ(s.economy.wallet->hintPanels.size(), 1u);
  ASSERT_EQ(s.economy.flyIn->targets.size(), 1u);
  EXPECT_EQ(s.economy.flyIn->targets[0].get(), s.CoinCounter()->coinTransform.get());
  ConnectCounters(s.economy, {s.win->transform()});
  EXPECT_EQ(s.economy.wallet->coinPanels.size(), 1u) << "a counter joins once";

  s.win->SetUp(12, 40, 30);
  s.Step();
  EXPECT_EQ(s.CoinCounter()->dataText->text, "40");
  EXPECT_GT(s.CoinCounter()->coinTransform->localScale().x, 1.1f) << "the counter pulses";
  // Half a second has to be enough for the pulse to end at a scale of exactly 1.
  s.StepSeconds(0.5f);
  EXPECT_EQ(s.CoinCounter()->coinTransform->localScale(), glm::vec3(1.0f));

  s.win->MultiplyCoin();
  s.hub->AnswerLocalAd(true);
  // No step runs between the answer and these checks, so 40 must turn into 80 on the counter and
  // in the store at once, without waiting for the icons.
  EXPECT_EQ(s.CoinCounter()->dataText->text, "80");
  EXPECT_EQ(PrefInfo::GetCoin(), 80);
  int most = 0;
  // Sampling before each step records the largest number of icons in the air. The limit of 64
  // steps ends the loop if an icon fails to land, and the check below then reports it.
  for (int i = 0; i < 64 && (s.economy.flyIn->isActive || s.FlyingIcons() > 0); ++i) {
    most = std::max(most, s.FlyingIcons());
    s.Step();
  }
  EXPECT_EQ(most, 15);
  EXPECT_EQ(s.FlyingIcons(), 0) << "every icon landed within 4 s";
  const glm::vec3 counter = s.CoinCounter()->coinTransform->position();
  for (const TransformRef& icon : s.economy.flyIn->listCoinTransform)
    EXPECT_LT(glm::distance(icon->position(), counter), 1e-3f);
  EXPECT_EQ(PrefInfo::GetCoin(), 80) << "the fly-in pays nothing itself";
}

TEST(EconomyScene, TheHubCountsItsStandInAdvertisementsDownOnTheScenesOverlay) {
  EconomyScene s;
  ASSERT_NE(s.economy.adCountdown, nullptr);
  EXPECT_EQ(s.hub->localAdText.get(), s.economy.adCountdown);
  EXPECT_EQ(s.economy.adCountdown->transform()->parent(), s.canvas->transform());
  EXPECT_FALSE(s.economy.adCountdown->gameObject()->activeSelf());
  s.hub->localAdAnswer = MasterControl::LocalAdAnswer::Countdown;
  // With two seconds to run, at most 0.75 s is left after the 1.25 s wait and must still read 1,
  // not 0. One more second takes the total past two, which closes the overlay and pays the reward.
  s.hub->localAdSeconds = 2.0f;
  bool rewarded = false;
  s.hub->ShowRewardedAd([&](bool r) { rewarded = r; });
  s.Step();
  EXPECT_TRUE(s.economy.adCountdown->gameObject()->activeInHierarchy());
  Text* seconds = s.economy.adCountdown->transform()
                      ->Find("Frame/Badge/Seconds")
                      ->gameObject()
                      ->GetComponent<Text>();
  EXPECT_EQ(seconds->text, "2");
  s.StepSeconds(1.25f);
  EXPECT_EQ(seconds->text, "1");
  s.StepSeconds(1.0f);
  EXPECT_TRUE(rewarded);
  EXPECT_FALSE(s.economy.adCountdown->gameObject()->activeInHierarchy());
}

TEST(EconomyScene, TheFireworksBurstInFrontOfTheCameraAndOnTheCrowd) {
  EconomyScene s;
  EffectManager* effects = s.economy.effects;
  ASSERT_EQ(EffectManager::Instance.get(), effects);
  ASSERT_EQ(effects->fireworks.size(), 5u);
  ASSERT_EQ(effects->fireworks2.size(), 2u);
  // Four fireworks sit two levels below the camera and so move with it. The fifth hangs elsewhere,
  // because PlayFireWorkNew puts it at a position in the world.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(effects->fireworks[i]->transform()->parent()->parent(), s.camera);
  EXPECT_NE(effects->fireworks[4]->transform()->parent()->parent(), s.camera);
  for (auto& f : effects->fireworks2) EXPECT_FALSE(f->gameObject()->activeSelf());
  s.Step(4);
  for (auto& f : effects->fireworks) EXPECT_EQ(f->particleCount(), 0u) << "they wait for Play";

  effects->PlayFireWork();
  s.StepSeconds(1.0f);
  for (auto& f : effects->fireworks) EXPECT_GT(f->particleCount(), 0u);
  effects->PlayFireWork2();
  s.Step(2);
  for (auto& f : effects->fireworks2) EXPECT_GT(f->particleCount(), 0u);
  effects->PlayFireWorkNew({0.0f, 1.0f, 40.0f});
  EXPECT_EQ(effects->fireworks[4]->transform()->position(), glm::vec3(0.0f, 1.0f, 40.0f));
  s.StepSeconds(3.0f);
  for (auto& f : effects->fireworks) EXPECT_EQ(f->particleCount(), 0u) << "a burst, not a fountain";
}

}  // namespace
}  // namespace tov::test
