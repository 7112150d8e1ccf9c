#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/services/ads_state.h"

namespace tov {

class FireBaseManager;
class IUrlOpener;
class MasterAdsController;
class Panel;

// The long-lived service hub: the one door of every screen to rewarded and
// interstitial advertisements and to opening links. It survives scene
// loads. Purchases, the banner and the connectivity checks come with the
// services feature.
class MasterControl : public Component {
 public:
  // How a rewarded request is answered while no advertisement network is
  // linked in: after a visible countdown with the reward (what a player
  // sees), at once with the reward or with "not ready" (tests force these),
  // or not at all until AnswerLocalAd (tests answer when they choose).
  enum class LocalAdAnswer { Countdown, Grant, Refuse, Hold };

  static inline Ref<MasterControl> Instance;

  Ref<MasterAdsController> adsController;
  Ref<FireBaseManager> firebaseManager;
  bool isInit = false;
  AdsState adsState = AdsState::AdsProduction;
  std::vector<std::string> productKeys;
  std::function<void(bool)> rewardCallBack;

  LocalAdAnswer localAdAnswer = LocalAdAnswer::Countdown;
  float localAdSeconds = 3.0f;  // real time, so a frozen run still counts down
  Ref<Text> localAdText;        // shown during the countdown when the scene gives one

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init();
  // The callback hears true once the reward is earned, false when no
  // advertisement was ready; not at all when the player closes it early.
  void ShowRewardedAd(std::function<void(bool)> callback);
  // True when an interstitial is going to be shown (the pacing then calls
  // panel->ShowAfterAd() afterwards); false means the caller shows its panel.
  bool ShowInterstitialAd(Panel* panel);
  void OnRewardedAd();
  void OnFail();
  void OpenURL(const std::string& link);
  // Answers the rewarded request in progress the way the network would:
  // true as an earned reward, false as "no advertisement ready".
  void AnswerLocalAd(bool rewarded);
  bool IsLocalAdRunning() const { return localAdRunning_; }

  // Where links go; none by default (headless runs open nothing).
  static void SetUrlOpener(IUrlOpener* opener) { urlOpener_ = opener; }

  static void Reflect(TypeBuilder<MasterControl>& t) {
    t.Field("adsState", &MasterControl::adsState)
        .Field("productKeys", &MasterControl::productKeys)
        .Field("localAdSeconds", &MasterControl::localAdSeconds)
        .Field("localAdText", &MasterControl::localAdText);
  }

 private:
  void StartLocalAd();
  void StopLocalAd();
  Routine LocalAdCountdown();

  static inline IUrlOpener* urlOpener_ = nullptr;
  bool localAdRunning_ = false;
};

}  // namespace tov
