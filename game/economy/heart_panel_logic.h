#pragma once
#include <functional>

#include "engine/core/game_object.h"

namespace tov {

// What the out-of-lives panel and the screens that start a level need from
// the lives, without the panel itself.

enum class HeartPanelLook { Full, Normal, Unlimited };

// The panel's look for the current lives: unlimited flag first, then below
// the cap (the panel's "out of lives" look, with its sound when it opens),
// else full.
HeartPanelLook ChooseHeartPanelLook();
// Turns on exactly the object of the look; absent objects are skipped.
void ApplyHeartPanelLook(HeartPanelLook look, GameObject* fullObj, GameObject* normalObj,
                         GameObject* unlimitedObj);

// True when a level may not start: the lives manager's count is 0 or less
// (the stored count when the scene has no manager).
bool IsOutOfLives();

// One more life: through the lives manager (which stores it and tells the
// badges), or straight into the store when the scene has none.
void AddOneLife();

// Starts the level when a life is there, else opens the out-of-lives panel.
// Returns whether the level was started.
bool StartWithLives(const std::function<void()>& start,
                    const std::function<void()>& openOutOfLives);

// The panel's watch-an-advertisement button: asks for a rewarded
// advertisement and, only when it reports true, adds one life, logs
// "HEARTPANEL_REWARD_GETHEART" and calls onGranted (the panel closes and the
// fail screen retries). A false report changes nothing.
void RequestHeartForAd(std::function<void()> onGranted);

}  // namespace tov
