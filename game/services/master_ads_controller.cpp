/*
 * Decides when ads may appear and hands the work to the ad networks found among this object's
 * children. A show request sets a flag, and Update acts on it once a network is loaded, or after a
 * short wait for banners and rewarded videos. Interstitial results come back the same way, as
 * flags that Update and FixedUpdate pick up. Init has to run first, as it collects the networks
 * and loads the pacing rule. The time stored under kTimeToShowAds is shared by the interstitial
 * and rewarded paths and feeds the pacing decision.
 */
#include "game/services/master_ads_controller.h"

#include <limits>

#include "engine/core/app_clock.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/foundation/my_debug.h"
#include "game/screens/ad_panel.h"
#include "game/screens/panel.h"
#include "game/screens/ui_no_internet_panel.h"
#include "game/services/fire_base_manager.h"
#include "game/services/i_ads_controller.h"
#include "game/services/local_notification_manager.h"
#include "game/services/master_control.h"
#include "game/services/pacing_rule.h"

namespace tov {

// The first one awake holds Instance and later ones leave it alone; the test in OnDestroy keeps
// such a second copy from clearing it.
void MasterAdsController::Awake() {
  if (!Instance) Instance.Reset(this);
}

void MasterAdsController::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

// A dynamic_cast of null gives null, so one test by the caller covers both a null component and
// one that is no network.
IAdsController* MasterAdsController::AsNetwork(const Ref<Component>& ref) {
  return dynamic_cast<IAdsController*>(ref.get());
}

IAdsController* MasterAdsController::Network(size_t i) const {
  return i < adsControllers.size() ? AsNetwork(adsControllers[i]) : nullptr;
}

IAdsController* MasterAdsController::Last() const {
  return adsControllers.empty() ? nullptr : Network(adsControllers.size() - 1);
}

bool MasterAdsController::HasNetworks() const {
  return First() != nullptr;
}

void MasterAdsController::Init() {
  PlayerPrefs::DeleteKey(AdPacingKeys::kTimeToShowAds);
  // Counts as if an ad had just been shown, so the pacing time starts from Init.
  StoreNowAsLastAd();
  adsControllers.clear();
  for (Transform* child : transform()->children()) {
    GameObject* go = child->gameObject();
    if (!go->activeInHierarchy()) continue;
    for (const auto& c : go->components()) {
      auto* network = dynamic_cast<IAdsController*>(c.get());
      if (!network) continue;
      // Last() is still the previous network here; adding the new one to the list first would link
      // it to itself.
      if (IAdsController* last = Last()) last->SetNext(network);
      adsControllers.emplace_back(c.get());
      // The callback may come after this object is gone, so it holds a Ref and tests it.
      network->Init(this, [self = Ref<MasterAdsController>(this)] {
        if (MasterAdsController* ads = self.get()) ads->OnInitComnpleted();
      });
      break;
    }
  }
  LoadRule();
}

void MasterAdsController::LoadRule() {
  adSetting_level = PlayerPrefs::GetString(AdPacingKeys::kLevel, AdPacingKeys::kDefaultLevel);
  adSetting_play = PlayerPrefs::GetString(AdPacingKeys::kPlay, AdPacingKeys::kDefaultPlay);
  adSetting_time_normal =
      PlayerPrefs::GetString(AdPacingKeys::kTimeNormal, AdPacingKeys::kDefaultTime);
  adSetting_time_iap = PlayerPrefs::GetString(AdPacingKeys::kTimeIap, AdPacingKeys::kDefaultTime);
  // The lists are read in the table's order; the first that does not parse
  // (or is too short for the four tiers) stops the load, and it and the
  // later ones keep their earlier values.
  std::string error;
  // The lambda lets a failure end the reading early while the rest of LoadRule still runs. The
  // reward time is read between the lists, so it too keeps its earlier value when one of the first
  // three fails.
  [&] {
    if (!ParseRuleList(adSetting_level, kRuleTiers, adSetting_level_list, error)) return;
    if (!ParseRuleList(adSetting_play, kRuleTiers, adSetting_play_list1, error)) return;
    if (!ParseRuleList(adSetting_time_normal, kRuleTiers, adSetting_time_list1, error)) return;
    adSetting_time_reward =
        PlayerPrefs::GetInt(AdPacingKeys::kTimeReward, AdPacingKeys::kDefaultTimeReward);
    ParseRuleList(adSetting_time_iap, kRuleTiers, adSetting_time_iap_list, error);
  }();
  if (!error.empty()) MyDebug::LogError("ad rule not loaded further: " + error);
  adSetting_play_list = adSetting_play_list1;
  adSetting_time_normal_list = adSetting_time_list1;
  isIAP = PlayerPrefs::GetInt(AdPacingKeys::kUserIAP, 0) == 1;
}

bool MasterAdsController::isAllowShowInter(bool overwrite) {
  if (!PrefInfo::IsUsingAd()) return false;
  // Skips the pacing, but not the ad switch tested above.
  if (overwrite) return true;
  PacingInput in;
  in.level = PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0);
  isIAP = PlayerPrefs::GetInt(AdPacingKeys::kUserIAP, 0) == 1;
  in.isIAP = isIAP;
  in.isReward = isReward;
  in.countGame = countGame;
  const std::optional<DateTime> last =
      TryParseGeneral(PlayerPrefs::GetString(AdPacingKeys::kTimeToShowAds));
  // A stored text that does not parse counts as 1990-01-01, so the elapsed time comes out in
  // decades.
  in.elapsedSeconds =
      SecondsBetween(last.value_or(*DateTime::FromFields(1990, 1, 1)), AppClock::Now());
  adSetting_play_list = adSetting_play_list1;
  adSetting_time_normal_list = adSetting_time_list1;
  PacingTables tables{adSetting_level_list, adSetting_play_list, adSetting_time_normal_list,
                      adSetting_time_iap_list, adSetting_time_reward};
  const PacingDecision d = DecidePacing(tables, in);
  MyDebug::Log([&] {
    return "<><><><>LEVEL :" + std::to_string(in.level) +
           " || TIME AD :" + std::to_string(in.elapsedSeconds);
  });
  MyDebug::Log([&] {
    return "CHECK TIME : count: " + std::to_string(countGame) +
           " \ttime: " + std::to_string(d.requiredSeconds);
  });
  return d.allowed;
}

// True means the request was let through, not that an ad is on screen; Update shows it once one is
// loaded. On false the panel is not stored, so this request leads to no ShowAfterAd.
bool MasterAdsController::ShowInterstitial(Panel* panel) {
  ++interstitialRequests;
  MyDebug::Log("SHOW INTERSTITIAL MAC");
  MasterControl* hub = masterControl.get();
  if (hub && hub->adsState == AdsState::UnlockAll) return false;
  if (!HasNetworks()) return false;  // nothing could show it
  if (!isAllowShowInter(false)) {
    MyDebug::Log("INTERSTITIAL NOT ALLOWED");
    return false;
  }
  PlayerPrefs::DeleteKey(AdPacingKeys::kTimeToShowAds);
  currentPanel.Reset(panel);
  showInterstitial = true;
  LocalNotificationManager::SetAdShowing(true);
  ++interstitialsLetThrough;
  if (!currentLoadedInterstitialCtr) LoadInterstitial();
  return true;
}

// Leaves the work to later updates: canShow brings the panel back in Update, and chk or chk2
// restarts the pacing in FixedUpdate. Either result ends the reward state.
void MasterAdsController::InterstitialCallback(bool showResult) {
  MyDebug::Log([&] { return std::string("CALL BACK ") + (showResult ? "True" : "False"); });
  if (currentPanel) canShow = true;
  isReward = false;
  if (showResult)
    chk = true;
  else
    chk2 = true;
  LocalNotificationManager::SetAdShowing(false);
}

// Not subject to the pacing rule. With a video already loaded, SetRewardUser runs here and again
// in StepRewarded, so the reward time ends up counted from the moment of showing.
void MasterAdsController::ShowRewardedVideo() {
  ++rewardedRequests;
  if (!HasNetworks()) return;
  MyDebug::Log("SHOW REWARD MAC");
  LocalNotificationManager::SetAdShowing(true);
  showReward = true;
  if (currentLoadedRewardCtr)
    SetRewardUser();
  else
    LoadRewardedVideo();
}

// Stores a time in the future: at 10:00:00, with a reward time of 30, the key holds 10:00:30, and
// the next pacing check measures from there.
void MasterAdsController::SetRewardUser() {
  isReward = true;
  PlayerPrefs::SetString(AdPacingKeys::kTimeToShowAds,
                         FormatGeneral(AppClock::Now().AddSeconds(adSetting_time_reward)));
}

void MasterAdsController::OnRewarded() {
  MyDebug::Log("ON REWARD MAC");
  if (MasterControl* hub = masterControl.get()) hub->OnRewardedAd();
  LocalNotificationManager::SetAdShowing(false);
  // StepRewarded empties currentLoadedRewardCtr before it shows a video, so this asks for the next
  // one instead of returning early.
  LoadRewardedVideo();
}

void MasterAdsController::OnFail() {
  if (MasterControl* hub = masterControl.get()) hub->OnFail();
  LocalNotificationManager::SetAdShowing(false);
  LoadRewardedVideo();
}

void MasterAdsController::ResetCountGame() {
  countGame = 0;
  PlayerPrefs::SetInt(AdPacingKeys::kCountGame, 0);
}

// True means the request is noted; StepBanner does the showing after its wait.
bool MasterAdsController::ShowBanner() {
  MasterControl* hub = masterControl.get();
  if ((hub && hub->adsState == AdsState::UnlockAll) || !PrefInfo::IsUsingAd()) return false;
  MyDebug::Log("SHOW BANNER MAC");
  showBanner = true;
  if (!currentLoadedBannerCtr) LoadBanner();
  return true;
}

void MasterAdsController::HideBanner() {
  MyDebug::Log("HIDE BANNER MAC");
  // Also drops a banner that is still waiting to be shown.
  showBanner = false;
  if (IAdsController* first = First()) first->HideBanner();
  if (AdPanel* backdrop = AdPanel::Instance.get()) backdrop->gameObject()->SetActive(false);
}

void MasterAdsController::LoadBanner() {
  if (IAdsController* first = First()) first->LoadBanner();
}

void MasterAdsController::LoadInterstitial() {
  if (currentLoadedInterstitialCtr) return;
  if (IAdsController* first = First()) first->LoadInterstitial();
}

void MasterAdsController::LoadRewardedVideo() {
  if (currentLoadedRewardCtr) return;
  MyDebug::Log("LOAD REWARD MAC");
  if (IAdsController* first = First()) first->LoadRewardedVideo();
}

void MasterAdsController::LoadInterstitialEvents() {
  if (IAdsController* first = First()) first->LoadInterstitialEvents();
}

bool MasterAdsController::IsInterstitialReady() {
  IAdsController* first = First();
  return first && first->IsInterstitialReady();
}

// Moves the first network whose name contains the text to the front and keeps the others in order:
// picking the third of three gives third, first, second. Without a match the order stays as it is.
void MasterAdsController::SetOnTop(const std::string& adNetworkName) {
  for (size_t i = 0; i < adsControllers.size(); ++i) {
    IAdsController* n = Network(i);
    if (!n || n->NetworkName().find(adNetworkName) == std::string::npos) continue;
    // Copied before the erase, which destroys the element in the list.
    Ref<Component> top = adsControllers[i];
    adsControllers.erase(adsControllers.begin() + static_cast<long>(i));
    adsControllers.insert(adsControllers.begin(), top);
    break;
  }
  for (size_t i = 0; i + 1 < adsControllers.size(); ++i)
    if (IAdsController* n = Network(i)) n->SetNext(Network(i + 1));
}

void MasterAdsController::StoreNowAsLastAd() {
  PlayerPrefs::SetString(AdPacingKeys::kTimeToShowAds, FormatGeneral(AppClock::Now()));
}

void MasterAdsController::Update() {
  const float dt = Time::deltaTime();
  if (isInit) {
    MyDebug::Log("ADMOB ON COMPLETED");
    if (IAdsController* first = First()) {
      first->LoadInterstitial();
      first->LoadRewardedVideo();
    }
    if (PrefInfo::IsUsingAd())
      ShowBanner();
    else
      HideBanner();
    isInit = false;
  }
  if (canShow) {
    canShow = false;
    if (Panel* panel = currentPanel.get()) panel->ShowAfterAd();
    currentPanel.Reset();
  }
  if (interstitialTimer_ > 0.0f) interstitialTimer_ -= dt;
  StepBanner(dt);
  if (showInterstitial && currentLoadedInterstitialCtr) {
    IAdsController* network = AsNetwork(currentLoadedInterstitialCtr);
    // Both are cleared before the call, so a loaded ad is shown once, and LoadInterstitial, which
    // returns early while one is held, can fetch the next even from inside it.
    showInterstitial = false;
    currentLoadedInterstitialCtr.Reset();
    if (network) network->ShowInterstitial();
  }
  StepRewarded(dt);
}

void MasterAdsController::StepBanner(float dt) {
  if (!showBanner) return;
  // Gives the networks four seconds to load. Counting from zero with frames of 0.5 s, eight
  // updates add up to 4.0 and the ninth shows the banner, from the last network if none has
  // loaded.
  if (bannerAdWaitTime < 4.0f) {
    bannerAdWaitTime += dt;
    return;
  }
  showBanner = false;
  bannerAdWaitTime = 0.0f;
  if (IAdsController* loaded = AsNetwork(currentLoadedBannerCtr)) {
    loaded->ShowBanner();
    if (loaded->NetworkName() == "Admob") {
      if (IAdsController* second = Network(1)) second->HideBanner();
      if (IAdsController* last = Last()) last->HideBanner();
    }
  } else if (IAdsController* last = Last()) {
    last->ShowBanner();
  }
}

void MasterAdsController::StepRewarded(float dt) {
  if (!showReward) return;
  if (IAdsController* loaded = AsNetwork(currentLoadedRewardCtr)) {
    showReward = false;
    SetRewardUser();
    currentLoadedRewardCtr.Reset();
    loaded->ShowRewardedVideo();
    return;
  }
  // Counting from zero with frames of 0.25 s, three updates bring the wait to 0.75 and the fourth
  // gives up.
  if (rewardedAdWaitTime <= 0.5f) {
    rewardedAdWaitTime += dt;
    return;
  }
  rewardedAdWaitTime = 0.0f;
  showReward = false;
  if (MasterControl* hub = masterControl.get()) {
    Ref<MasterControl> hubRef(hub);
    // OnFail below does not wait for this check. The callback goes by the hub's isConnected, not
    // its argument, and a hub that is gone counts as no connection.
    hub->StartCoroutine(hub->DoCheckInternet(
        [hubRef](bool) {
          MasterControl* h = hubRef.get();
          if (h && h->isConnected) return;
          if (UINoInternetPanel* panel = UINoInternetPanel::instance.get()) panel->SetUp();
        },
        false));
  }
  OnFail();
}

void MasterAdsController::FixedUpdate() {
  // Both results put back the time that ShowInterstitial deleted and restart the game count; a
  // shown ad also logs the event.
  if (chk) {
    StoreNowAsLastAd();
    chk = false;
    LogAnalyticsEvent("ADS_INTERSTITIAL");
    ResetCountGame();
  }
  if (chk2) {
    StoreNowAsLastAd();
    ResetCountGame();
    chk2 = false;
  }
}

TOV_REGISTER_COMPONENT(MasterAdsController)

}  // namespace tov
