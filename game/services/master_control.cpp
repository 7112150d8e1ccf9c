#include "game/services/master_control.h"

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
}

bool MasterControl::ShowInterstitialAd(Panel* panel) {
  if (adsState == AdsState::UnlockAll) return false;
  MasterAdsController* ads = adsController.get();
  return ads ? ads->ShowInterstitial(panel) : false;
}

void MasterControl::OnRewardedAd() {
  if (!rewardCallBack) return;
  MyDebug::Log("ON REWARD CALLBACK");
  auto callback = std::move(rewardCallBack);
  rewardCallBack = nullptr;
  callback(true);
}

void MasterControl::OnFail() {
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

TOV_REGISTER_COMPONENT(MasterControl)

}  // namespace tov
