#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/services/i_ads_controller.h"
#include "game/services/local_ad_network.h"

namespace tov {

// The advertisement network adapter over our local test network: loads and
// shows interstitial, rewarded and banner advertisements, retries failed
// loads after 2, 4, 8, 16, 32 and then 64 s of game time, and reports
// loads, failures and rewards to the pacing component. The reward is only
// flagged when it arrives and handed on the next frame.
class MaxSdkController : public Component, public IAdsController {
 public:
  static inline Ref<MaxSdkController> Instance;

  std::string MaxSdkKey;
  std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId;
  Ref<MasterAdsController> masterAdsController;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  IAdsController* next = nullptr;
  bool isOnReward = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Init(MasterAdsController* ctr, std::function<void()> callback) override;
  void LoadBanner() override;
  bool ShowBanner() override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool ShowInterstitial() override;
  void LoadInterstitialEvents() override {}
  bool IsInterstitialReady() override;
  void LoadRewardedVideo() override { LoadRewardedAd(); }
  void LoadRewardedAd();
  bool ShowRewardedVideo() override;
  void OnRewarded() override { isOnReward = true; }
  // Native advertisements are not offered by this network.
  void LoadNativeAd() override;
  void ShowNativeAd() override;
  void HideNativeAd() override;
  void SetNext(IAdsController* ctr) override { next = ctr; }
  std::string NetworkName() const override { return "MaxSdk"; }

  // Seconds before the next load after `attempt` failures in a row.
  static float RetryDelay(int attempt);
  LocalAdNetwork& Network() { return network_; }
  const LocalAdNetwork& Network() const { return network_; }

  static void Reflect(TypeBuilder<MaxSdkController>& t) {
    t.Field("MaxSdkKey", &MaxSdkController::MaxSdkKey)
        .Field("InterstitialAdUnitId", &MaxSdkController::InterstitialAdUnitId)
        .Field("RewardedAdUnitId", &MaxSdkController::RewardedAdUnitId)
        .Field("BannerAdUnitId", &MaxSdkController::BannerAdUnitId)
        .Method("LoadInterstitial", &MaxSdkController::LoadInterstitial)
        .Method("LoadRewardedAd", &MaxSdkController::LoadRewardedAd);
  }

 private:
  bool HasInternet() const;
  void OnSdkInitialized();
  LocalAdNetwork network_;
};

}  // namespace tov
