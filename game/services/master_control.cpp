#include "game/services/master_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/url_opener.h"
#include "engine/core/world.h"
#include "game/foundation/my_debug.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_ads_controller.h"

namespace tov {

void MasterControl::Awake() {
  if (Instance && Instance.get() != this) {
    World::Current().Destroy(gameObject());
    return;
  }
  Instance.Reset(this);
  World::Current().DontDestroyOnLoad(gameObject());
  adsController.Reset(GetComponentInChildren<MasterAdsController>(true));
  if (MasterAdsController* ads = adsController.get()) ads->masterControl.Reset(this);
  firebaseManager.Reset(GetComponentInChildren<FireBaseManager>(true));
}

void MasterControl::Start() {
  Init();
}

void MasterControl::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void MasterControl::Init() {
  MasterControl* hub = Instance.get();
  if (!hub || hub->isInit) return;
  hub->isInit = true;
  if (MasterAdsController* ads = hub->adsController.get()) ads->Init();
  if (FireBaseManager* firebase = hub->firebaseManager.get()) firebase->Init();
}

void MasterControl::ShowRewardedAd(std::function<void(bool)> callback) {
  rewardCallBack = std::move(callback);
  if (MasterAdsController* ads = adsController.get()) ads->ShowRewardedVideo();
  StartLocalAd();
}

bool MasterControl::ShowInterstitialAd(Panel* panel) {
  if (adsState == AdsState::UnlockAll) return false;
  MasterAdsController* ads = adsController.get();
  return ads ? ads->ShowInterstitial(panel) : false;
}

void MasterControl::OnRewardedAd() {
  StopLocalAd();
  if (!rewardCallBack) return;
  MyDebug::Log("ON REWARD CALLBACK");
  auto callback = std::move(rewardCallBack);
  rewardCallBack = nullptr;
  callback(true);
}

void MasterControl::OnFail() {
  StopLocalAd();
  if (!rewardCallBack) return;
  auto callback = rewardCallBack;  // stays stored until the next request replaces it
  callback(false);
}

void MasterControl::OpenURL(const std::string& link) {
  if (!urlOpener_) {
    Log::Warning("no URL opener: not opening " + link);
    return;
  }
  urlOpener_->Open(link);
}

// ------------------------------------------------- local advertisement stand-in
// Stands in for the advertisement network until one is linked in: every
// rewarded request gets one answer through OnRewardedAd / OnFail, exactly
// as the network's callbacks would deliver it.

void MasterControl::AnswerLocalAd(bool rewarded) {
  if (rewarded)
    OnRewardedAd();
  else
    OnFail();
}

void MasterControl::StartLocalAd() {
  StopLocalAd();  // a new request replaces the one in progress
  switch (localAdAnswer) {
    case LocalAdAnswer::Grant:
      OnRewardedAd();
      break;
    case LocalAdAnswer::Refuse:
      OnFail();
      break;
    case LocalAdAnswer::Hold:
      localAdRunning_ = true;
      break;
    case LocalAdAnswer::Countdown:
      localAdRunning_ = true;
      StartCoroutine(LocalAdCountdown(), "LocalAdCountdown");
      break;
  }
}

void MasterControl::StopLocalAd() {
  if (localAdRunning_) StopCoroutine("LocalAdCountdown");
  localAdRunning_ = false;
  if (Text* text = localAdText.get()) text->gameObject()->SetActive(false);
}

Routine MasterControl::LocalAdCountdown() {
  Ref<Text> text = localAdText;
  if (text) text->gameObject()->SetActive(true);
  for (float left = localAdSeconds; left > 0.0f; left -= 1.0f) {
    if (text) text->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    co_await WaitRealtime(std::min(left, 1.0f));
  }
  localAdRunning_ = false;  // the routine ends here; nothing left to stop
  OnRewardedAd();
}

TOV_REGISTER_COMPONENT(MasterControl)

}  // namespace tov
