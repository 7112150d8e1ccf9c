#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/low_memory.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/services/ads_state.h"
#include "game/services/local_store.h"
#include "game/services/services_settings.h"

namespace tov {

class FireBaseManager;
class IUrlOpener;
class MasterAdsController;
class Panel;
class Purchaser;

// The long-lived service hub: the one door of every screen to rewarded and
// interstitial advertisements, the banner, purchases, links and "is this app
// installed", and the home of the connectivity checks. It survives scene
// loads and starts, on its first frame, the pacing, the purchases and the
// remote configuration, in that order.
class MasterControl : public Component {
 public:
  // How a rewarded request is answered while no advertisement network is
  // linked in: after a visible countdown with the reward (what a player
  // sees), at once with the reward or with "not ready" (tests force these),
  // or not at all until AnswerLocalAd (tests answer when they choose).
  enum class LocalAdAnswer { Countdown, Grant, Refuse, Hold };

  static inline Ref<MasterControl> Instance;
  static constexpr const char* kReceiptFile = "store_receipts.json";

  Ref<MasterAdsController> adsController;
  Ref<Purchaser> purchaser;
  Ref<FireBaseManager> firebaseManager;
  bool isInit = false;
  // Ping targets from the settings; empty means "no probe".
  std::vector<std::string> hosts;
  std::string bestHost;
  // Set in the scene; while false, a failed rewarded request ends with the
  // no-internet panel.
  bool isConnected = false;
  AdsState adsState = AdsState::AdsProduction;
  std::vector<std::string> productKeys{"army_remove_ads"};
  std::function<void(bool)> rewardCallBack;

  LocalAdAnswer localAdAnswer = LocalAdAnswer::Countdown;
  float localAdSeconds = 3.0f;  // real time, so a frozen run still counts down
  Ref<Text> localAdText;        // shown during the countdown when the scene gives one

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Takes the hosts, pages, product keys and other apps from the settings.
  // Call before the hub's first frame (the scene assembly does).
  void ApplySettings(const ServicesSettings& settings);
  const ServicesSettings& Settings() const { return settings_; }

  void Init();
  // The callback hears true once the reward is earned, false when no
  // advertisement was ready; not at all when the player closes it early.
  void ShowRewardedAd(std::function<void(bool)> callback);
  // True when an interstitial is going to be shown (the pacing then calls
  // panel->ShowAfterAd() afterwards); false means the caller shows its panel.
  bool ShowInterstitialAd(Panel* panel);
  void ShowBanner();
  void HideBanner();
  void OnRewardedAd();
  void OnFail();

  void OnPurchased(const std::string& item);
  void OnPurchased(const Product& product);
  void OnFailedToPurchase(const Product* product, PurchaseFailureReason reason);

  // The staged connectivity check: the callback hears whether the network
  // answered. Always ends in the callback; never hides the waiting overlay.
  void CheckInternet(std::function<void(bool)> callback, bool useWaitingUI);
  void CheckInternet();
  Routine DoCheckInternet(std::function<void(bool)> callback, bool useWaitingUI);

  // Only absolute http and https links are opened, through the engine's URL
  // opener (never a shell).
  void OpenURL(const std::string& link);
  bool CheckAppInstallation(const std::string& bundleId) const;

  // Answers the rewarded request in progress the way the network would:
  // true as an earned reward, false as "no advertisement ready".
  void AnswerLocalAd(bool rewarded);
  bool IsLocalAdRunning() const { return localAdRunning_; }
  bool BestHostSearchDone() const { return bestHostSearchDone_; }
  int LowMemoryCollections() const { return lowMemoryCollections_; }

  // Where links go; none by default (headless runs open nothing).
  static void SetUrlOpener(IUrlOpener* opener) { urlOpener_ = opener; }

  static void Reflect(TypeBuilder<MasterControl>& t) {
    t.Field("adsState", &MasterControl::adsState)
        .Field("productKeys", &MasterControl::productKeys)
        .Field("isConnected", &MasterControl::isConnected)
        .Field("localAdSeconds", &MasterControl::localAdSeconds)
        .Field("localAdText", &MasterControl::localAdText);
  }

 private:
  void StartLocalAd();
  void StopLocalAd();
  Routine LocalAdCountdown();
  Routine PingHosts();
  Routine WebProbes(std::function<void(bool)> callback, bool useWaitingUI, bool waitingShown);
  void ShowWaiting(bool& shown);

  static inline IUrlOpener* urlOpener_ = nullptr;
  ServicesSettings settings_;
  LowMemorySignal::Subscription lowMemory_;
  bool localAdRunning_ = false;
  bool bestHostSearchDone_ = false;
  int lowMemoryCollections_ = 0;
};

}  // namespace tov
