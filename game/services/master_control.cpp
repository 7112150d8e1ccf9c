/*
 * Connects the screens with the advertisement, purchase and remote-configuration components found
 * among the hub's children. A rewarded request parks one callback in rewardCallBack, and the
 * answer returns through OnRewardedAd or OnFail, whether a network or the local countdown gives
 * it. Purchases clear the stored advertisement flag and refresh what depends on it. Connectivity
 * runs in coroutines: PingHosts looks for the quickest host, DoCheckInternet pings that one, and
 * WebProbes then tries to fetch real data. Awake has to bind the children before Init can start
 * them.
 */
#include "game/services/master_control.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/url_opener.h"
#include "engine/core/world.h"
#include "engine/net/network.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/foundation/my_debug.h"
#include "game/screens/game_ui.h"
#include "game/screens/message_panel.h"
#include "game/services/analytics_service.h"
#include "game/services/fire_base_manager.h"
#include "game/services/local_notification_manager.h"
#include "game/services/master_ads_controller.h"
#include "game/services/purchaser.h"
#include "game/services/waiting_overlay.h"

namespace tov {

// The first copy to wake claims Instance and binds its children. A later copy only asks for its
// own object to be destroyed and returns before the binding, so it never takes over the running
// services.
void MasterControl::Awake() {
  // Every copy listens for low memory, even one that is about to go.
  lowMemory_ = LowMemorySignal::Global().Subscribe([this] {
    ++lowMemoryCollections_;
    Log::Info("low memory: releasing what can be released", "MasterControl");
  });
  if (Instance && Instance.get() != this) {
    World::Current().Destroy(gameObject());
    return;
  }
  Instance.Reset(this);
  World::Current().DontDestroyOnLoad(gameObject());
  adsController.Reset(GetComponentInChildren<MasterAdsController>(true));
  if (MasterAdsController* ads = adsController.get()) ads->masterControl.Reset(this);
  purchaser.Reset(GetComponentInChildren<Purchaser>(true));
  if (Purchaser* p = purchaser.get()) p->masterControl.Reset(this);
  firebaseManager.Reset(GetComponentInChildren<FireBaseManager>(true));
  if (!hosts.empty()) StartCoroutine(PingHosts(), "PingHosts");
}

void MasterControl::Start() {
  Init();
}

// A duplicate that Awake sent away also ends here, so Instance is cleared only when it points at
// this object; otherwise the surviving hub would lose its registration.
void MasterControl::OnDestroy() {
  lowMemory_.Reset();
  if (Instance.get() == this) Instance.Reset();
}

void MasterControl::ApplySettings(const ServicesSettings& settings) {
  settings_ = settings;
  hosts = settings.pingHosts;
  productKeys = settings.productKeys;
  // The first host serves as a provisional best, so a check made before PingHosts finishes already
  // has a target. An empty list leaves bestHost empty, which DoCheckInternet treats as having
  // nothing to ping.
  bestHost = hosts.empty() ? std::string() : hosts[0];
  // With a data folder the analytics record and the store's receipts live
  // there; without one (tests) they stay in memory.
  if (!settings.dataFolder.empty()) {
    AnalyticsService::Get().SetLogFile(settings.DataFile(settings.analyticsFile));
    LocalStore::Get().SetReceiptFile(settings.DataFile(kReceiptFile));
  }
  if (Instance.get() == this && !hosts.empty() && gameObject()->activeInHierarchy()) {
    // The old search has to stop before it can resume, because its loop still walks the host list
    // that was just replaced.
    StopCoroutine("PingHosts");
    bestHostSearchDone_ = false;
    StartCoroutine(PingHosts(), "PingHosts");
  }
}

// Works on Instance rather than on this object, so a call through another copy still starts the
// real hub. isInit is set before the children start, which turns a nested or repeated call into a
// no-op.
void MasterControl::Init() {
  MasterControl* hub = Instance.get();
  if (!hub || hub->isInit) return;
  hub->isInit = true;
  if (MasterAdsController* ads = hub->adsController.get()) ads->Init();
  if (Purchaser* p = hub->purchaser.get()) p->Init();
  if (FireBaseManager* firebase = hub->firebaseManager.get()) firebase->Init();
}

// ------------------------------------------------------------ advertisements

void MasterControl::ShowRewardedAd(std::function<void(bool)> callback) {
  // The callback must be stored, and the showing flag raised, before anything is started: with
  // Grant or Refuse, StartLocalAd answers inside this call. A request that is still waiting loses
  // its callback to the new one.
  rewardCallBack = std::move(callback);
  // Whichever network shows it, the advertisement holds the game until its answer.
  LocalNotificationManager::SetAdShowing(true);
  MasterAdsController* ads = adsController.get();
  if (ads) ads->ShowRewardedVideo();
  if (!ads || !ads->HasNetworks()) StartLocalAd();
}

bool MasterControl::ShowInterstitialAd(Panel* panel) {
  // With everything unlocked the answer is false, which leaves the caller to show its panel
  // itself.
  if (adsState == AdsState::UnlockAll) return false;
  MasterAdsController* ads = adsController.get();
  return ads ? ads->ShowInterstitial(panel) : false;
}

void MasterControl::ShowBanner() {
  if (adsState == AdsState::UnlockAll) return;
  if (MasterAdsController* ads = adsController.get()) ads->ShowBanner();
}

void MasterControl::HideBanner() {
  if (MasterAdsController* ads = adsController.get()) ads->HideBanner();
}

void MasterControl::OnRewardedAd() {
  StopLocalAd();
  LocalNotificationManager::SetAdShowing(false);
  if (!rewardCallBack) return;
  MyDebug::Log("ON REWARD CALLBACK");
  // The callback is taken out and the member cleared before the call. A second reward answer then
  // finds nothing to pay, and a callback that asks for another advertisement can store its own
  // without having it wiped afterwards.
  auto callback = std::move(rewardCallBack);
  rewardCallBack = nullptr;
  callback(true);
}

// Calls a copy, so the running callback survives even if it makes a new request that overwrites
// the member. Because the original stays stored, a reward that arrives after this failure still
// reaches the same callback with true.
void MasterControl::OnFail() {
  StopLocalAd();
  LocalNotificationManager::SetAdShowing(false);
  if (!rewardCallBack) return;
  auto callback = rewardCallBack;  // stays stored until the next request replaces it
  callback(false);
}

// ------------------------------------------------------------------ purchases

void MasterControl::OnPurchased(const std::string& item) {
  MyDebug::Log("MASTERCONTROLL: ONPURCHASED " + item);
  // Stored for every purchased item, before the product is looked at.
  PlayerPrefs::SetInt("UserIAP", 1);
  if (WaitingOverlay* wait = WaitingOverlay::Instance.get()) wait->Hide();
  // The first product key stands for removing advertisements, so the order of productKeys matters.
  // For other items the work ends here.
  if (productKeys.empty() || item != productKeys[0]) return;
  PrefInfo::SetAd(false);
  HideBanner();
  // The home screen's remove-ads button reads the same stored flag.
  if (GameUI* hud = GameUI::Instance.get()) hud->CheckAd();
  if (MessagePanel* message = MessagePanel::Instance.get())
    message->SetUp(Localization::Get("/Message/RemoveAdsSuccess", "Ads removed. Thank you!"),
                   Localization::Get("/Common/MessageText", "MESSAGE"), false);
  LogAnalyticsEvent("PURCHASE_SUCCESS_REMOVEADS");
}

void MasterControl::OnPurchased(const Product& product) {
  OnPurchased(product.id);
  MyDebug::Log("PURCHASED: " + product.id);
}

// A duplicate transaction for the first product key means the player may already own it. If the
// store holds a receipt, the failure is handled as a completed purchase, which applies the removal
// again; other failures are ignored.
void MasterControl::OnFailedToPurchase(const Product* product, PurchaseFailureReason reason) {
  if (reason != PurchaseFailureReason::DuplicateTransaction || !product || productKeys.empty() ||
      product->id != productKeys[0])
    return;
  Purchaser* p = purchaser ? purchaser.get() : Purchaser::Instance.get();
  if (p && p->HasReceipt(product->id)) OnPurchased(product->id);
}

// --------------------------------------------------------------- connectivity

Routine MasterControl::PingHosts() {
  int bestTime = INT_MAX;
  for (const std::string& host : hosts) {
    NetRequestPtr ping = Network::Get().Ping(host);
    float timer = 0.0f;
    while (!ping->done && timer < 5.0f) {
      co_await NextFrame();
      timer += Time::unscaledDeltaTime();
    }
    if (ping->done && ping->answered && ping->timeMs < bestTime) {
      bestTime = ping->timeMs;
      bestHost = host;
    }
  }
  bestHostSearchDone_ = true;
  MyDebug::Log("Ping Host: " + bestHost);
}

void MasterControl::CheckInternet(std::function<void(bool)> callback, bool useWaitingUI) {
  StartCoroutine(DoCheckInternet(std::move(callback), useWaitingUI));
}

void MasterControl::CheckInternet() {
  CheckInternet([](bool) {}, false);
}

void MasterControl::ShowWaiting(bool& shown) {
  if (shown) return;
  shown = true;
  if (WaitingOverlay* wait = WaitingOverlay::Instance.get()) wait->Show();
}

Routine MasterControl::DoCheckInternet(std::function<void(bool)> callback, bool useWaitingUI) {
  co_await WaitRealtime(2.0f);
  if (!Network::Get().IsReachable()) {
    callback(false);
    co_return;
  }
  // Without probe hosts the operating system's answer is the answer.
  if (bestHost.empty()) {
    callback(true);
    co_return;
  }
  NetRequestPtr ping = Network::Get().Ping(bestHost);
  float timer = 0.0f;
  bool waitingShown = false;
  while (!ping->done && timer < 5.0f) {
    co_await NextFrame();
    timer += Time::unscaledDeltaTime();
    // The overlay appears only after 0.3 s, so a quick answer does not make it flash. waitingShown
    // remembers that it was requested and travels on to WebProbes, which therefore does not
    // request it again.
    if (useWaitingUI && timer > 0.3f) ShowWaiting(waitingShown);
  }
  MyDebug::Log([&] {
    return std::string("Ping done: ") + (ping->done ? "True" : "False") +
           " time: " + std::to_string(ping->timeMs) + " host: " + bestHost;
  });
  if (ping->done && ping->answered)
    StartCoroutine(WebProbes(std::move(callback), useWaitingUI, waitingShown));
  else
    callback(false);
}

Routine MasterControl::WebProbes(std::function<void(bool)> callback, bool useWaitingUI,
                                 bool waitingShown) {
  const std::vector<std::string>& pages = settings_.webProbes;
  // The addresses are copied into the coroutine's own frame. The stages below refer to these
  // copies across frames, so they stay valid even if the settings are replaced meanwhile.
  const std::string first = pages.size() > 0 ? pages[0] : std::string();
  const std::string second = pages.size() > 1 ? pages[1] : std::string();
  const std::string clock =
      settings_.timeService.empty() ? std::string() : settings_.timeService + "/api/json/utc/now";
  if (first.empty() && second.empty() && clock.empty()) {  // the ping is all there is
    callback(true);
    co_return;
  }
  // Stages 1 and 2 give up after 5 s of game time; 3 and 4 wait as long as
  // the request takes (the backend's own time-out ends it).
  struct Stage {
    const std::string& url;
    bool timed;
    bool showsWaiting;
  };
  // The second page comes twice: first with the time limit, then without one, before the clock
  // service is tried as the last resort.
  const Stage stages[] = {
      {first, true, true}, {second, true, false}, {second, false, false}, {clock, false, false}};
  long bytes = 0;
  for (const Stage& stage : stages) {
    if (stage.url.empty()) continue;
    NetRequestPtr request = Network::Get().Get(stage.url);
    float counter = 5.0f;
    // A timed stage ends when the request is done, 5 s are used up or 2 bytes have arrived. One
    // byte does not end the wait early, yet it counts as success once the wait is over. The
    // overlay limit of 4.7 is the same 0.3 s delay, seen from a counter that runs down from 5.
    while (!request->done && (!stage.timed || (counter > 0.0f && request->bytes < 2))) {
      if (stage.showsWaiting && useWaitingUI && counter < 4.7f) ShowWaiting(waitingShown);
      counter -= Time::deltaTime();
      co_await NextFrame();
    }
    bytes = request->bytes;
    MyDebug::Log(stage.url + " bytes: " + std::to_string(bytes));
    if (bytes > 0) break;
  }
  // The loop stops at the first stage that delivered data, so the last byte count is positive
  // exactly when some stage succeeded.
  callback(bytes > 0);
}

// ------------------------------------------------------------- links and apps

void MasterControl::OpenURL(const std::string& link) {
  if (!urlOpener_) {
    Log::Warning("no URL opener: not opening " + link);
    return;
  }
  urlOpener_->Open(link);
}

// Looks the id up in the list from the settings and does not ask the device; an empty id is never
// installed.
bool MasterControl::CheckAppInstallation(const std::string& bundleId) const {
  const auto& apps = settings_.installedApps;
  return !bundleId.empty() && std::find(apps.begin(), apps.end(), bundleId) != apps.end();
}

// ------------------------------------------------- local advertisement stand-in
// Answers rewarded requests while no advertisement network is linked in:
// every request gets one answer through OnRewardedAd / OnFail, exactly as
// the network's callbacks would deliver it.

void MasterControl::AnswerLocalAd(bool rewarded) {
  if (rewarded)
    OnRewardedAd();
  else
    OnFail();
}

// Grant and Refuse answer before this returns and never mark an advertisement as running. Hold
// marks one without starting a countdown, so it stays open until it is answered or replaced.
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
  // The label rounds up and the last wait is shortened to what is left: 2.5 s shows 3, 2 and 1
  // with waits of 1, 1 and 0.5 s. The running flag must be cleared before OnRewardedAd, or
  // StopLocalAd would stop the very coroutine that is calling it.
  for (float left = localAdSeconds; left > 0.0f; left -= 1.0f) {
    if (text) text->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    co_await WaitRealtime(std::min(left, 1.0f));
  }
  localAdRunning_ = false;  // the routine ends here; nothing left to stop
  OnRewardedAd();
}

TOV_REGISTER_COMPONENT(MasterControl)

}  // namespace tov
