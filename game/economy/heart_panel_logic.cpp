/*
 * Decides whether a level may start and which look the lives panel gets, and grants a life for a
 * watched advertisement. The count comes from the lives manager, or from the store in a scene
 * without one.
 */
#include "game/economy/heart_panel_logic.h"

#include <algorithm>

#include "game/economy/heart_manager.h"
#include "game/economy/pref_info.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

int CurrentHearts() {
  if (HeartManager* lives = HeartManager::Instance.get()) return lives->currentHeart;
  return PrefInfo::GetHeart();
}

void GrantHeart(const std::function<void()>& onGranted) {
  // The life comes first, so a retry started by onGranted finds one: 0 lives become 1 and
  // StartWithLives lets the level start.
  AddOneLife();
  LogAnalyticsEvent("HEARTPANEL_REWARD_GETHEART");
  if (onGranted) onGranted();
}

}  // namespace

void AddOneLife() {
  // The direct write to the store is capped here, as AddHeart caps its own.
  if (HeartManager* lives = HeartManager::Instance.get())
    lives->AddHeart(1);
  else
    PrefInfo::SetHeart(std::min(PrefInfo::GetHeart() + 1, HeartManager::MAX_HEART));
}

HeartPanelLook ChooseHeartPanelLook() {
  if (PrefInfo::IsUnlimited()) return HeartPanelLook::Unlimited;
  if (CurrentHearts() < HeartManager::MAX_HEART) return HeartPanelLook::Normal;
  return HeartPanelLook::Full;
}

void ApplyHeartPanelLook(HeartPanelLook look, GameObject* fullObj, GameObject* normalObj,
                         GameObject* unlimitedObj) {
  if (fullObj) fullObj->SetActive(look == HeartPanelLook::Full);
  if (normalObj) normalObj->SetActive(look == HeartPanelLook::Normal);
  if (unlimitedObj) unlimitedObj->SetActive(look == HeartPanelLook::Unlimited);
}

bool IsOutOfLives() {
  // The unlimited flag is not looked at here; the manager's CatchUp and OnBuyUnlimited set the
  // count to the cap for that case.
  return CurrentHearts() <= 0;
}

bool StartWithLives(const std::function<void()>& start,
                    const std::function<void()>& openOutOfLives) {
  if (IsOutOfLives()) {
    if (openOutOfLives) openOutOfLives();
    return false;
  }
  if (start) start();
  return true;
}

void RequestHeartForAd(std::function<void()> onGranted) {
  MasterControl* hub = MasterControl::Instance.get();
  // Without a hub the request ends here and onGranted is not called.
  if (!hub) return;
  hub->ShowRewardedAd([onGranted = std::move(onGranted)](bool rewarded) {
    if (rewarded) GrantHeart(onGranted);
  });
}

}  // namespace tov
