/*
 * Translates events of the local advertisement network into calls on the pacing component and into
 * new loads. Init fills in the settings and starts the network; its initialised event then
 * installs the handlers for loading, failure, closing and reward. Failed loads come back through
 * Invoke, by method name, after a growing delay. Update drives the network's clock and passes on a
 * pending reward, so the component has to keep updating. The handlers look their objects up
 * through Ref on each event and do nothing when the target is gone.
 */
#include "game/services/max_sdk_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/network.h"
#include "game/economy/pref_info.h"
#include "game/foundation/my_debug.h"
#include "game/screens/ad_panel.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"

namespace tov {

void MaxSdkController::Awake() {
  if (Instance && Instance.get() != this) {
    World::Current().Destroy(gameObject());
    return;
  }
  Instance.Reset(this);
}

void MaxSdkController::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

// The attempt is held between 1 and 6 before it becomes a power of two: 0 gives 2 s, 3 gives 8 s
// and 9 still gives 64 s.
float MaxSdkController::RetryDelay(int attempt) {
  return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 1, 6)));
}

bool MaxSdkController::HasInternet() const {
  if (tov::Network::Get().IsReachable()) return true;
  MyDebug::Log("Error. Check internet connection!");
  return false;
}

void MaxSdkController::Init(MasterAdsController* ctr, std::function<void()> callback) {
  masterAdsController.Reset(ctr);
  if (const MasterControl* hub = MasterControl::Instance.get()) {
    const ServicesSettings& s = hub->Settings();
    // A key or unit id already set on the component wins; the settings only fill the empty ones.
    // The network's answers, in contrast, are always taken from the settings when there is a hub.
    if (MaxSdkKey.empty()) MaxSdkKey = s.sdkKey;
    if (InterstitialAdUnitId.empty()) InterstitialAdUnitId = s.interstitialUnitId;
    if (RewardedAdUnitId.empty()) RewardedAdUnitId = s.rewardedUnitId;
    if (BannerAdUnitId.empty()) BannerAdUnitId = s.bannerUnitId;
    network_.answers = s.adAnswers;
  }
  Ref<MaxSdkController> self(this);
  // Set before Initialize, so the event finds its handler however early it is raised.
  network_.events.initialised = [self] {
    if (MaxSdkController* me = self.get()) me->OnSdkInitialized();
  };
  // Runs before the network is initialised, so it does not tell the caller that the key was
  // accepted.
  if (callback) callback();
  if (!network_.Initialize(MaxSdkKey))
    MyDebug::LogError("MAX SDK: the SDK key is not valid; no advertisement will load");
}

void MaxSdkController::OnSdkInitialized() {
  MyDebug::Log("MAX SDK Initialized");
  Ref<MaxSdkController> self(this);
  // Resolves the pacing component at the time of each event; the result is null when either this
  // component or the pacing one is gone.
  auto ads = [self]() -> MasterAdsController* {
    MaxSdkController* me = self.get();
    return me ? me->masterAdsController.get() : nullptr;
  };
  LocalAdNetwork::Events& e = network_.events;
  e.loaded = [self, ads](AdKind kind) {
    MaxSdkController* me = self.get();
    MasterAdsController* pacing = ads();
    if (!me || !pacing) return;
    switch (kind) {
      case AdKind::Interstitial:
        pacing->currentLoadedInterstitialCtr.Reset(me);
        pacing->InterstitialCallback(true);
        me->interstitialRetryAttempt = 0;
        break;
      case AdKind::Rewarded:
        pacing->currentLoadedRewardCtr.Reset(me);
        me->rewardedRetryAttempt = 0;
        break;
      case AdKind::Banner:
        pacing->currentLoadedBannerCtr.Reset(me);
        break;
    }
  };
  e.loadFailed = [self, ads](AdKind kind) {
    MaxSdkController* me = self.get();
    if (!me) return;
    if (kind == AdKind::Interstitial) {
      // Counted before the delay is computed, so the first failure waits 2 s and the second 4 s; a
      // successful load sets the count back to 0. The names given to Invoke must match the methods
      // registered in Reflect. A failed banner is only logged and gets no retry here.
      ++me->interstitialRetryAttempt;
      if (MasterAdsController* pacing = ads()) pacing->InterstitialCallback(false);
      me->Invoke("LoadInterstitial", RetryDelay(me->interstitialRetryAttempt));
    } else if (kind == AdKind::Rewarded) {
      ++me->rewardedRetryAttempt;
      me->Invoke("LoadRewardedAd", RetryDelay(me->rewardedRetryAttempt));
    } else {
      MyDebug::Log("banner failed to load");
    }
  };
  e.displayFailed = [self](AdKind kind) {
    MaxSdkController* me = self.get();
    if (!me) return;
    if (kind == AdKind::Interstitial) me->LoadInterstitial();
    if (kind == AdKind::Rewarded) me->LoadRewardedAd();
  };
  e.hidden = e.displayFailed;  // a closed card is reloaded at once, as a failed one
  e.displayed = [](AdKind) { MyDebug::Log("advertisement displayed"); };
  e.rewardReceived = [self] {
    if (MaxSdkController* me = self.get()) me->OnRewarded();
  };
}

void MaxSdkController::Update() {
  network_.Tick(Time::deltaTime(), Time::unscaledDeltaTime());
  if (isOnReward) {
    // Cleared before the call, so a reward flagged during OnRewarded is kept for the next frame. A
    // reward raised inside Tick is handed on in this same Update, once Tick has returned.
    isOnReward = false;
    if (MasterAdsController* pacing = masterAdsController.get()) pacing->OnRewarded();
  }
  if (Input::GetKeyDown(Key::F5)) ShowBanner();  // a developer shortcut on the desktop
}

void MaxSdkController::LoadBanner() {
  if (HasInternet() && PrefInfo::IsUsingAd()) network_.Load(AdKind::Banner);
}

bool MaxSdkController::ShowBanner() {
  if (!HasInternet() || !PrefInfo::IsUsingAd()) return false;
  network_.SetBannerVisible(true);
  // The backdrop follows what the network reports as visible, not the request: a true result means
  // the request was allowed, even if no banner is on screen yet.
  if (AdPanel* backdrop = AdPanel::Instance.get())
    backdrop->gameObject()->SetActive(network_.BannerVisible());
  return true;
}

void MaxSdkController::HideBanner() {
  network_.SetBannerVisible(false);
}

void MaxSdkController::LoadInterstitial() {
  if (PrefInfo::IsUsingAd() && HasInternet()) network_.Load(AdKind::Interstitial);
}

bool MaxSdkController::ShowInterstitial() {
  if (PrefInfo::IsUsingAd() && network_.IsReady(AdKind::Interstitial))
    network_.Show(AdKind::Interstitial);
  else if (MasterAdsController* pacing = masterAdsController.get())
    pacing->InterstitialCallback(false);
  return false;
}

bool MaxSdkController::IsInterstitialReady() {
  return network_.IsReady(AdKind::Interstitial);
}

// Unlike banners and interstitials, rewarded advertisements do not depend on PrefInfo::IsUsingAd,
// so they stay available after advertisements were removed.
void MaxSdkController::LoadRewardedAd() {
  if (HasInternet()) network_.Load(AdKind::Rewarded);
}

bool MaxSdkController::ShowRewardedVideo() {
  if (!HasInternet() || !network_.IsReady(AdKind::Rewarded)) return false;
  network_.Show(AdKind::Rewarded);
  return true;
}

void MaxSdkController::LoadNativeAd() {
  MyDebug::LogWarning("native advertisements are not offered by this network");
}
void MaxSdkController::ShowNativeAd() {
  LoadNativeAd();
}
void MaxSdkController::HideNativeAd() {
  LoadNativeAd();
}

TOV_REGISTER_COMPONENT(MaxSdkController)

}  // namespace tov
