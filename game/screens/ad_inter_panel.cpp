/*
 * Shows the app offer when its checks pass, and pairs what opening changes with what closing puts
 * back: SetUp stops time, lowers the music and hides the wallet, and Close sets the time scale to
 * 1, restores the volume and shows the wallet. The replaced volume waits in `current` between the
 * two.
 */
#include "game/screens/ad_inter_panel.h"

#include "engine/core/app_clock.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/economy/coin_manager.h"
#include "game/economy/pref_info.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_ads_controller.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

constexpr int kMinutesBetween = 3;
constexpr int kLevelsNeeded = 50;

}  // namespace

void AdInterPanel::PostInit() {
  Instance.Reset(this);
  // Starting 180 seconds ahead delays the first offer: SetUp needs more than 180 seconds past this
  // time, so more than 360 after PostInit.
  lastTime = AppClock::Now().AddSeconds(kMinutesBetween * 60);
}

void AdInterPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

bool AdInterPanel::SetUp() {
  MasterControl* hub = MasterControl::Instance.get();
  const std::string app = hub ? hub->Settings().promotedAppId : std::string();
  if (hub && hub->CheckAppInstallation(app)) return false;
  if (SecondsBetween(lastTime, AppClock::Now()) <= kMinutesBetween * 60) return false;
  if (PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0) < kLevelsNeeded) return false;
  // Set only once the checks above have passed, so a refused call does not restart the wait.
  lastTime = AppClock::Now();
  LogAnalyticsEvent("OFFLINE_AD_SHOW");
  Show();
  if (changeMusicVolume) current = changeMusicVolume(0.1f);
  Time::SetTimeScale(0.0f);
  if (CoinManager* wallet = CoinManager::Instance.get()) wallet->Hide(-1);
  return true;
}

void AdInterPanel::Close() {
  Time::SetTimeScale(1.0f);
  PlayerPrefs::SetString(AdPacingKeys::kTimeToShowAds, FormatGeneral(AppClock::Now()));
  if (changeMusicVolume) changeMusicVolume(current);
  if (MasterAdsController* ads = MasterAdsController::Instance.get()) ads->ResetCountGame();
  if (CoinManager* wallet = CoinManager::Instance.get()) wallet->Show(-1);
  Panel::Close();
}

void AdInterPanel::OpenURL() {
  if (MasterControl* hub = MasterControl::Instance.get()) {
    const std::string& page = hub->Settings().promotedAppStorePage;
    if (!page.empty()) hub->OpenURL(page);
  }
  Close();
  // The coroutine runs on the analytics manager, not on this panel, which has just been closed.
  if (FireBaseManager* analytics = FireBaseManager::Instance.get())
    analytics->StartCoroutine(analytics->DoLogEvent("OFFLINE_AD_CLICK"));
}

TOV_REGISTER_COMPONENT(AdInterPanel)

}  // namespace tov
