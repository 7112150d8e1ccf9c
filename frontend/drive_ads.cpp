#include "frontend/drive_ads.h"

#include "game/services/master_ads_controller.h"
#include "game/services/max_sdk_controller.h"

namespace tov::frontend {

std::optional<DriveAdForcing::Answer> DriveAdForcing::Parse(const std::string& word) {
  if (word == "reward") return Answer::Reward;
  if (word == "fail") return Answer::Fail;
  if (word == "close") return Answer::Close;
  if (word == "unavailable") return Answer::Unavailable;
  return std::nullopt;
}

std::string DriveAdForcing::Force(Answer answer) {
  MaxSdkController* sdk = MaxSdkController::Instance.get();
  MasterAdsController* pacing = sdk ? sdk->masterAdsController.get() : nullptr;
  if (!sdk || !pacing) return "the game has no advertisement network (yet)";
  if (saved_) Restore();  // a second forcing replaces the first
  LocalAdNetwork& network = sdk->Network();
  saved_ = network.answers;
  answer_ = answer;
  kind_.reset();
  rewardedBefore_ = pacing->rewardedRequests;
  interstitialsBefore_ = pacing->interstitialsLetThrough;
  rewardHeldBack_ = false;
  LocalAdAnswers& a = network.answers;
  switch (answer) {
    case Answer::Reward:
      a.displays = true;
      a.closeEarly = false;
      a.rewardedLoads = a.interstitialLoads = true;
      if (!pacing->currentLoadedRewardCtr) sdk->LoadRewardedAd();
      if (!pacing->currentLoadedInterstitialCtr) sdk->LoadInterstitial();
      break;
    case Answer::Fail:
      a.displays = false;
      break;
    case Answer::Close:
      // A rewarded card closes itself half-way; Frame closes an interstitial.
      a.displays = true;
      a.closeEarly = true;
      break;
    case Answer::Unavailable:
      // Nothing loaded as far as the pacing knows, and no load succeeds. The
      // loaded rewarded card is only held back (handed back after); the
      // loaded interstitial expires, so that the request's load really fails.
      a.rewardedLoads = a.interstitialLoads = false;
      rewardHeldBack_ = static_cast<bool>(pacing->currentLoadedRewardCtr);
      pacing->currentLoadedRewardCtr.Reset();
      pacing->currentLoadedInterstitialCtr.Reset();
      network.Drop(AdKind::Interstitial);
      break;
  }
  return {};
}

void DriveAdForcing::Frame() {
  if (!saved_) return;
  MaxSdkController* sdk = MaxSdkController::Instance.get();
  MasterAdsController* pacing = sdk ? sdk->masterAdsController.get() : nullptr;
  if (!sdk || !pacing) {
    saved_.reset();  // the network went with its scene
    return;
  }
  if (!kind_) {
    if (pacing->rewardedRequests != rewardedBefore_)
      kind_ = AdKind::Rewarded;
    else if (pacing->interstitialsLetThrough != interstitialsBefore_) {
      kind_ = AdKind::Interstitial;
      retriesBefore_ = sdk->interstitialRetryAttempt;  // its load answers a second later
    } else
      return;  // not asked for yet
  }
  const bool goesOn = *kind_ == AdKind::Rewarded ? RewardedGoesOn(*sdk, *pacing)
                                                 : InterstitialGoesOn(*sdk, *pacing);
  if (!goesOn) Restore();
}

bool DriveAdForcing::RewardedGoesOn(MaxSdkController& sdk, const MasterAdsController& pacing) {
  if (sdk.Network().Current().active) return true;
  return pacing.showReward;  // still waiting for an advertisement
}

bool DriveAdForcing::InterstitialGoesOn(MaxSdkController& sdk, const MasterAdsController& pacing) {
  LocalAdNetwork& network = sdk.Network();
  const LocalAdNetwork::Showing& shown = network.Current();
  if (shown.active) {
    if (answer_ == Answer::Close && shown.secondsLeft < network.answers.cardSeconds / 2)
      network.Close();  // the player gives up half-way
    return true;
  }
  // The request is over with its load's failure; the pacing keeps the show
  // pending for the network's next successful load.
  if (answer_ == Answer::Unavailable) return sdk.interstitialRetryAttempt == retriesBefore_;
  return pacing.showInterstitial;  // waiting for the load
}

void DriveAdForcing::Restore() {
  MaxSdkController* sdk = MaxSdkController::Instance.get();
  MasterAdsController* pacing = sdk ? sdk->masterAdsController.get() : nullptr;
  if (sdk && saved_) {
    sdk->Network().answers = *saved_;
    // The rewarded advertisement that was held back is still loaded: hand it back.
    if (pacing && rewardHeldBack_ && sdk->Network().IsReady(AdKind::Rewarded))
      pacing->currentLoadedRewardCtr.Reset(sdk);
  }
  saved_.reset();
}

}  // namespace tov::frontend
