#pragma once
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

class IAdsController;
class MasterControl;
class Panel;

// Decides when an interstitial may be shown and drives the show-and-reload
// cycle of interstitial, rewarded and banner advertisements over the
// networks on its child objects. Network callbacks only set flags; the work
// happens on the next frame or physics step.
//
// Without a network under it, no interstitial is ever shown and rewarded
// requests are left to the hub's local answer.
class MasterAdsController : public Component {
 public:
  static inline Ref<MasterAdsController> Instance;

  Ref<MasterControl> masterControl;
  std::vector<Ref<Component>> adsControllers;  // each an IAdsController, in priority order
  Ref<Component> currentLoadedBannerCtr, currentLoadedInterstitialCtr, currentLoadedRewardCtr;
  float rewardedAdWaitTime = 0.0f;
  float bannerAdWaitTime = 0.0f;
  bool canShow = false;
  bool isInit = false;
  bool showBanner = false, showInterstitial = false, showReward = false;
  Ref<Panel> currentPanel;
  bool chk = false, chk2 = false;

  std::string adSetting_level, adSetting_play, adSetting_time_normal, adSetting_time_iap;
  int adSetting_time_reward = 30;
  std::vector<int> adSetting_level_list{3, 15, 35, 60, 100};
  std::vector<int> adSetting_play_list1{3, 2, 2, 2, 2}, adSetting_play_list{3, 2, 2, 2, 2};
  std::vector<int> adSetting_time_list1{60, 55, 50, 48, 45},
      adSetting_time_normal_list{60, 55, 50, 48, 45};
  std::vector<int> adSetting_time_iap_list{60, 55, 50, 48, 45};
  bool isReward = false;
  bool isIAP = false;
  int countGame = 0;  // levels started since the last interstitial callback

  // Every request, shown or not (the level flow's tests count them).
  int interstitialRequests = 0;
  int rewardedRequests = 0;
  // Interstitial requests the pacing let through to the networks.
  int interstitialsLetThrough = 0;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

  void Init();
  void LoadRule();
  void OnInitComnpleted() { isInit = true; }
  bool isAllowShowInter(bool overwrite);
  bool ShowInterstitial(Panel* panel);
  void InterstitialCallback(bool showResult);
  void ShowRewardedVideo();
  void OnRewarded();
  void OnFail();
  void SetRewardUser();
  void ResetCountGame();
  bool ShowBanner();
  void HideBanner();
  void LoadBanner();
  void LoadInterstitial();
  void LoadRewardedVideo();
  void LoadInterstitialEvents();
  bool IsInterstitialReady();
  void SetOnTop(const std::string& adNetworkName);
  void SetInterstitialTimer(float seconds) { interstitialTimer_ = seconds; }
  float GetInterstitialTimer() const { return interstitialTimer_; }
  bool CanPlayInterstitialAd() const { return interstitialTimer_ <= 0.0f; }

  bool HasNetworks() const;
  // The network at `i` of the list, or null when it is gone.
  IAdsController* Network(size_t i) const;
  static IAdsController* AsNetwork(const Ref<Component>& ref);

  static void Reflect(TypeBuilder<MasterAdsController>& t) {
    t.Field("countGame", &MasterAdsController::countGame);
  }

 private:
  IAdsController* First() const { return Network(0); }
  IAdsController* Last() const;
  void StepBanner(float dt);
  void StepRewarded(float dt);
  void StoreNowAsLastAd();
  float interstitialTimer_ = 0.0f;
};

// Stored keys of the pacing and their defaults.
struct AdPacingKeys {
  static constexpr const char* kTimeToShowAds = "TimeToShowAds";
  static constexpr const char* kCountGame = "CountGameToShowAds";
  static constexpr const char* kUserIAP = "UserIAP";
  static constexpr const char* kLevel = "AdSetting_level";
  static constexpr const char* kPlay = "AdSetting_play";
  static constexpr const char* kTimeNormal = "AdSetting_time_normal";
  static constexpr const char* kTimeReward = "AdSetting_time_reward";
  static constexpr const char* kTimeIap = "AdSetting_time_iap";
  static constexpr const char* kDefaultLevel = "3,15,35,60,100";
  static constexpr const char* kDefaultPlay = "3,2,2,2,2";
  static constexpr const char* kDefaultTime = "60,55,50,48,45";
  static constexpr int kDefaultTimeReward = 15;
};

}  // namespace tov
