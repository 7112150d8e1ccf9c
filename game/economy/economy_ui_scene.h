#pragma once
// The wallet, the reward fly-in and the fireworks of a game scene, built
// from code, and the hook-up of the screens' counters. Built with
// World::CreateGameObject like the other economy widgets.
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace tov {

class CoinManager;
class EffectManager;
class RewardEffect;

struct EconomyObjects {
  CoinManager* wallet = nullptr;
  RewardEffect* flyIn = nullptr;
  EffectManager* effects = nullptr;
  Text* adCountdown = nullptr;  // the rewarded stand-in's countdown overlay
};

// The wallet and the effect manager go under `world` (the fireworks in
// front of the camera `view`, see EffectManager::Build); the fly-in and the
// rewarded stand-in's countdown go under the UI `canvas` as its last
// children, so they show over every panel: build them after the panels.
// The fly-in's pictures are coin (0), gem (1) and hint (2). The service hub,
// when there is one, counts its stand-in advertisements down on this
// scene's overlay.
EconomyObjects BuildEconomy(Transform* canvas, Transform* view, Transform* world);

// Gives the wallet every counter under each screen and makes each screen's
// first coin counter the next fly-in target, in order. Pass the win screen
// first: its doubled coins fly to target 0.
void ConnectCounters(const EconomyObjects& economy, const std::vector<Transform*>& screens);

}  // namespace tov
