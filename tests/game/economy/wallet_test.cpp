/*
 * Runs the wallet, the coin fly-in and the fireworks in a real World that is stepped by hand, one
 * sixtieth of a second at a time. CoinManager holds the amounts and passes a change on to the
 * store and to the counters; RewardEffect just moves icons from a label to a counter, so paying
 * and flying are checked separately. The fixtures build on each other: WalletTest gives an empty
 * store and a wallet with its panels, and FlyInTest adds the effect, its pictures and the two ends
 * of the flight.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/store/player_prefs.h"
#include "game/economy/coin_manager.h"
#include "game/economy/effect_manager.h"
#include "game/economy/reward_effect.h"

namespace tov {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::UseFreshMemoryStore(); }

  // The panels are attached before the frame is stepped, because that first frame fills in their
  // numbers and starts their pulses. A test that wants a starting amount must store it before
  // calling this, as the next one does with 7 coins.
  CoinManager* MakeWallet(int coinCounters, int gemCounters = 1) {
    Transform* canvas = world.CreateGameObject("Canvas")->transform();
    auto* wallet = world.CreateGameObject("Wallet")->AddComponent<CoinManager>();
    for (int i = 0; i < coinCounters; ++i)
      wallet->coinPanels.emplace_back(CoinPanel::Build(canvas, "CoinPanel", "coin"));
    for (int i = 0; i < gemCounters; ++i)
      wallet->gemPanels.emplace_back(CoinPanel::Build(canvas, "GemPanel", "gem"));
    wallet->hintPanels.emplace_back(CoinPanel::Build(canvas, "HintPanel", "hint"));
    world.Step(kFrame);
    return wallet;
  }
  static float IconScale(const Ref<CoinPanel>& p) { return p->coinTransform->localScale().x; }

  World world;
};

TEST_F(WalletTest, EveryChangeRewritesAllCountersAndPulsesTheVisibleOnes) {
  PlayerPrefs::SetInt("Coin", 7);
  CoinManager* wallet = MakeWallet(2);
  EXPECT_EQ(wallet->coinPanels[0]->dataText->text, "7");
  EXPECT_EQ(wallet->gemPanels[0]->dataText->text, "0");
  EXPECT_EQ(wallet->hintPanels[0]->dataText->text, "1") << "a fresh player owns one hint";
  world.StepFrames(10, kFrame);  // the start-up pulses are over

  wallet->coinPanels[1]->Hide();
  // Paid inside a frame, as a screen's button would, so the pulse starts on a frame.
  struct Payer : Component {
    CoinManager* wallet = nullptr;
    void Update() override {
      if (wallet) wallet->AddCoin(15);
      // Cleared after the first payment, so further frames add nothing: 7 + 15 stays 22.
      wallet = nullptr;
    }
  };
  world.CreateGameObject("Payer")->AddComponent<Payer>()->wallet = wallet;
  world.Step(kFrame);
  std::vector<float> pulse{IconScale(wallet->coinPanels[0])};
  // The limit of 20 samples ends the loop if the pulse gets stuck; the size check below then
  // fails.
  while (pulse.back() != 1.0f && pulse.size() < 20) {
    world.Step(kFrame);
    pulse.push_back(IconScale(wallet->coinPanels[0]));
  }
  // One value per frame: the icon swells to about 1.33, shrinks again and is back after six
  // frames. The last must be exactly 1, since the loop above compares without tolerance. Another
  // frame length would give other samples.
  const std::vector<float> expected{1.231f, 1.328f, 1.328f, 1.231f, 1.047f, 1.0f};
  ASSERT_EQ(pulse.size(), expected.size());
  for (size_t i = 0; i < pulse.size(); ++i) EXPECT_NEAR(pulse[i], expected[i], 1e-3f) << i;

  EXPECT_EQ(wallet->coinPanels[1]->dataText->text, "22") << "a hidden counter keeps up";
  EXPECT_EQ(IconScale(wallet->coinPanels[1]), 1.0f) << "...without pulsing";
  EXPECT_EQ(wallet->gemPanels[0]->dataText->text, "0");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 22);

  // UpdateHint sets the amount and does not add to it: the single hint of a fresh player becomes
  // 0, and taking one away gives -1.
  wallet->UpdateHint(0);
  wallet->AddHint(-1);
  EXPECT_EQ(wallet->GetHint(), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("Hint"), -1) << "no floor";
  EXPECT_EQ(wallet->hintPanels[0]->dataText->text, "-1");
}

TEST_F(WalletTest, ShowingAndHidingCounters) {
  CoinManager* wallet = MakeWallet(2, 3);
  auto active = [](const std::vector<Ref<CoinPanel>>& panels) {
    std::vector<bool> out;
    for (auto& p : panels) out.push_back(p->gameObject()->activeSelf());
    return out;
  };
  // All counters start visible, so this line alone cannot tell whether Show works; the call after
  // everything is hidden can.
  wallet->Show(0);
  EXPECT_EQ(active(wallet->coinPanels), (std::vector<bool>{true, true}));
  wallet->Hide(1);
  EXPECT_EQ(active(wallet->coinPanels), (std::vector<bool>{true, false}));
  wallet->Hide(-1);
  EXPECT_EQ(active(wallet->coinPanels), (std::vector<bool>{false, false}));
  wallet->Show(0);
  EXPECT_EQ(active(wallet->coinPanels), (std::vector<bool>{false, false})) << "Show does nothing";
  // ShowGem shows the counter asked for and hides the others, while -1 shows them all.
  wallet->ShowGem(1);
  EXPECT_EQ(active(wallet->gemPanels), (std::vector<bool>{false, true, false}));
  wallet->ShowGem(-1);
  EXPECT_EQ(active(wallet->gemPanels), (std::vector<bool>{true, true, true}));
  wallet->HideGem(2);
  // Index 9 is beyond the two coin counters and must do no harm. Of the negative numbers used here
  // -1 alone means all, so -5 matches no gem counter and all three end up hidden.
  wallet->Hide(9);
  wallet->ShowGem(-5);
  EXPECT_EQ(active(wallet->gemPanels), (std::vector<bool>{false, false, false}))
      << "a single gem counter that does not exist: the others are hidden all the same";
}

class FlyInTest : public WalletTest {
 protected:
  void SetUp() override {
    WalletTest::SetUp();
    wallet = MakeWallet(1);
    Transform* screen = world.CreateGameObject("Screen")->transform();
    // A pool of ten icons, which the test with fifteen has to outgrow.
    effect = RewardEffect::Build(screen, 10);
    effect->targets.emplace_back(wallet->coinPanels[0]->coinTransform.get());
    // SetUp picks the picture by its place in this list: 0 is the coin and 1 the gem.
    effect->sprites = {"coin", "gem"};
    effect->worldUnit = 100.0f;
    from = world.CreateGameObject("CoinLabel")->transform();
    // The start and the counter are far apart, so an icon that had not moved would not pass for
    // one that arrived.
    from->SetPosition({540, 900, 0});
    wallet->coinPanels[0]->coinTransform->SetPosition({900, 1800, 0});
    world.Step(kFrame);
  }
  int ActiveIcons() const {
    int n = 0;
    for (auto& icon : effect->listCoinTransform) n += icon->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  // The flag is already set when SetUp returns, so asking for it as well keeps a flight with no
  // icon visible yet from counting as finished.
  bool Landed() const { return !effect->isActive && ActiveIcons() == 0; }

  CoinManager* wallet = nullptr;
  RewardEffect* effect = nullptr;
  Transform* from = nullptr;
};

TEST_F(FlyInTest, FifteenIconsGrowThePoolOfTenAndTheCoinsArePaidOnce) {
  ASSERT_EQ(effect->listCoinTransform.size(), 10u);
  wallet->AddCoin(50);  // the win screen pays, then starts the fly-in
  // The arguments used in these tests include the number of icons, the start, which of two
  // routines runs, the index of the target and the index of the picture.
  effect->SetUp(15, from, true, 0, 0.0f, 0, false);
  int most = 0;
  ASSERT_TRUE(world.StepUntil(
      [&] {
        most = std::max(most, ActiveIcons());
        // A second request on each frame of the flight: it asks for gems, so if one got through,
        // the pictures checked below would differ.
        if (effect->isActive) effect->SetUp(4, from, true, 0, 0.0f, 1, true);  // dropped
        return Landed();
      },
      5.0f, kFrame));
  EXPECT_EQ(most, 15);
  EXPECT_EQ(effect->listCoinTransform.size(), 15u) << "five more icons, kept for later";
  const glm::vec3 counter = wallet->coinPanels[0]->coinTransform->position();
  // After landing the icons are inactive but still lie at the counter, with their size back to 1.
  for (size_t i = 0; i < effect->listCoinTransform.size(); ++i) {
    EXPECT_EQ(effect->listImg[i]->sprite, "coin") << "the dropped request changed no picture";
    EXPECT_NEAR(glm::distance(effect->listCoinTransform[i]->position(), counter), 0.0f, 1e-3f);
    EXPECT_EQ(effect->listCoinTransform[i]->localScale(), glm::vec3(1.0f));
  }
  EXPECT_EQ(wallet->GetCoin(), 50);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 50) << "the fly-in itself pays nothing";

  effect->SetUp(3, from, false, 0, 0.1f, 1, true);  // the first routine, later on
  EXPECT_TRUE(effect->isActive);
  ASSERT_TRUE(world.StepUntil([&] { return Landed(); }, 5.0f, kFrame));
  EXPECT_EQ(effect->listCoinTransform.size(), 15u);
  EXPECT_EQ(effect->listImg[0]->sprite, "gem");
  // Three icons use places 0 to 2 of the pool, so the fourth keeps the coin from the flight
  // before.
  EXPECT_EQ(effect->listImg[3]->sprite, "coin");
}

TEST_F(FlyInTest, BadTargetsAndInterruptedFlightsBlockNothing) {
  // There is one target, so index 3 is refused before the flag is set.
  effect->SetUp(5, from, true, 3, 0.0f, 0, false);
  EXPECT_FALSE(effect->isActive) << "no such target: nothing flies";
  effect->SetUp(5, from, true, 0, 0.0f, 0, true);
  world.StepFrames(3, kFrame);
  ASSERT_TRUE(effect->isActive);
  effect->gameObject()->SetActive(false);  // the screen closes mid-flight
  effect->gameObject()->SetActive(true);
  // Switching the object off must clear the flag and hide the icons. A flag left set would make
  // SetUp drop all later requests, as the test above shows.
  EXPECT_FALSE(effect->isActive);
  EXPECT_EQ(ActiveIcons(), 0);
  // A missing start is accepted, and the flight still has to begin and land.
  effect->SetUp(2, nullptr, true, 0, 0.0f, 0, true);
  EXPECT_TRUE(effect->isActive) << "the next fly-in is not blocked";
  EXPECT_TRUE(world.StepUntil([&] { return Landed(); }, 5.0f, kFrame));
}

TEST(EffectManagerTest, FireworksPlayStopAndFollow) {
  World world;
  auto* effects = world.CreateGameObject("Effects")->AddComponent<EffectManager>();
  // PlayFireWorkNew moves the system at index 4, so it needs five of them.
  for (int i = 0; i < 5; ++i)
    effects->fireworks.emplace_back(
        world.CreateGameObject("Firework")->AddComponent<ParticleSystem>());
  for (int i = 0; i < 2; ++i) {
    auto* p = world.CreateGameObject("Firework2")->AddComponent<ParticleSystem>();
    // The second set waits inactive, so PlayFireWork2 has to switch the objects on as well as play
    // them; stopping switches them off again.
    p->gameObject()->SetActive(false);
    effects->fireworks2.emplace_back(p);
  }
  world.Step(kFrame);
  ASSERT_EQ(EffectManager::Instance.get(), effects);
  effects->PlayFireWork();
  for (auto& f : effects->fireworks) EXPECT_TRUE(f->isPlaying());
  effects->PlayFireWork2();
  for (auto& f : effects->fireworks2) {
    EXPECT_TRUE(f->gameObject()->activeSelf());
    EXPECT_TRUE(f->isPlaying());
  }
  effects->StopFireWork2();
  for (auto& f : effects->fireworks2) EXPECT_FALSE(f->gameObject()->activeSelf());
  effects->PlayFireWorkNew({3, 4, 5});
  EXPECT_EQ(effects->fireworks[4]->transform()->position(), glm::vec3(3, 4, 5));
  // With three left there is no index 4, so the call must leave the others where they are, here at
  // the origin.
  effects->fireworks.resize(3);
  effects->PlayFireWorkNew({1, 1, 1});  // too few systems: nothing to move
  EXPECT_EQ(effects->fireworks[2]->transform()->position(), glm::vec3(0));
}

}  // namespace
}  // namespace tov
