/*
 * Creates a scene's wallet, effects, fly-in and countdown, then ties the screens' coin counters to
 * the fly-in. ConnectCounters works on the result of BuildEconomy, so it has to run second.
 */
#include "game/economy/economy_ui_scene.h"

#include "engine/core/world.h"
#include "game/economy/coin_manager.h"
#include "game/economy/economy_ui.h"
#include "game/economy/economy_ui_countdown.h"
#include "game/economy/effect_manager.h"
#include "game/economy/reward_effect.h"
#include "game/services/master_control.h"

namespace tov {

namespace {
// The fly-in's offsets (burst radius, the curve's dip) in canvas units: the
// coins burst about 200 units wide.
constexpr float kFlyInUnit = 100.0f;
}  // namespace

EconomyObjects BuildEconomy(Transform* canvas, Transform* view, Transform* world) {
  EconomyObjects out;
  out.wallet = MakeChildObject(world, "CoinManager")->AddComponent<CoinManager>();
  out.effects = EffectManager::Build(view, world);
  out.flyIn = RewardEffect::Build(canvas);
  out.flyIn->sprites = {"coin", "gem", "hint"};
  out.flyIn->worldUnit = kFlyInUnit;
  out.adCountdown = BuildRewardedCountdown(canvas);
  if (MasterControl* hub = MasterControl::Instance.get()) hub->localAdText.Reset(out.adCountdown);
  return out;
}

void ConnectCounters(const EconomyObjects& economy, const std::vector<Transform*>& screens) {
  CoinManager* wallet = economy.wallet;
  if (!wallet) return;
  for (Transform* screen : screens) {
    if (!screen) continue;
    // The code counts on AddCounters appending, so the entry at the old size is this screen's
    // first counter: with 2 panels before and 4 after, it is index 2. A screen that adds none gets
    // no target, and the next screen takes that index.
    const size_t before = wallet->coinPanels.size();
    wallet->AddCounters(screen);
    if (!economy.flyIn || wallet->coinPanels.size() == before) continue;
    if (CoinPanel* first = wallet->coinPanels[before].get())
      economy.flyIn->targets.emplace_back(first->coinTransform.get());
  }
}

}  // namespace tov
