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
  requestsBefore_ = pacing->rewardedRequests;
  cardSeen_ = false;
  LocalAdAnswers& a = network.answers;
  switch (answer) {
    case Answer::Reward:
      a.displays = true;
      a.closeEarly = false;
      a.rewardedLoads = true;
      if (!pacing->currentLoadedRewardCtr) sdk->LoadRewardedAd();
      break;
    case Answer::Fail:
      a.displays = false;
      break;
    case Answer::Close:
      a.displays = true;
      a.closeEarly = true;
      break;
    case Answer::Unavailable:
      // Nothing loaded as far as the pacing knows, and no load succeeds.
      a.rewardedLoads = false;
      pacing->currentLoadedRewardCtr.Reset();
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
  if (pacing->rewardedRequests == requestsBefore_) return;  // not asked for yet
  if (sdk->Network().Current().active) {
    cardSeen_ = true;
    return;
  }
  if (pacing->showReward) return;  // still waiting for an advertisement
  Restore();
}

void DriveAdForcing::Restore() {
  MaxSdkController* sdk = MaxSdkController::Instance.get();
  MasterAdsController* pacing = sdk ? sdk->masterAdsController.get() : nullptr;
  if (sdk && saved_) {
    sdk->Network().answers = *saved_;
    // The advertisement that was held back is still loaded: hand it back.
    if (pacing && answer_ == Answer::Unavailable && sdk->Network().IsReady(AdKind::Rewarded))
      pacing->currentLoadedRewardCtr.Reset(sdk);
  }
  saved_.reset();
}

}  // namespace tov::frontend
