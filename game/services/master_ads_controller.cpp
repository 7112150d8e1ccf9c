#include "game/services/master_ads_controller.h"

#include "engine/store/player_prefs.h"

namespace tov {

void MasterAdsController::Awake() {
  if (!Instance) Instance.Reset(this);
}

void MasterAdsController::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

bool MasterAdsController::ShowInterstitial(Panel* panel) {
  (void)panel;
  ++interstitialRequests;
  return false;
}

void MasterAdsController::ShowRewardedVideo() {
  ++rewardedRequests;
}

void MasterAdsController::ResetCountGame() {
  countGame = 0;
  PlayerPrefs::SetInt("CountGameToShowAds", 0);
}

TOV_REGISTER_COMPONENT(MasterAdsController)

}  // namespace tov
