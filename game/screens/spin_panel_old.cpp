/*
 * Settles the prize first, then animates the wheel to it. SetUp opens the panel with either the
 * free button or the advertisement button and a countdown. Both buttons lead to OnSpin, which
 * draws a value, finds its segment and starts SpinTheWheel; that coroutine turns the wheel, pays
 * coinReward and, for a free turn, stores the day. StartTimer and PlaySpinSound run beside it and
 * share timer, which sets the rhythm of the ticks. _spinning spans the turn up to the payment and
 * holds off a second turn, the back key and the reset at midnight.
 */
#include "game/screens/spin_panel_old.h"

#include <cmath>

#include "engine/core/app_clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/economy/coin_manager.h"
#include "game/economy/pref_info.h"
#include "game/economy/reward_effect.h"
#include "game/economy/wheel_turn.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/home.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

constexpr const char* kLastSpinKey = "LastSpin";
constexpr float kTurnSpeed = 2.5f;  // the turn's clock runs 2.5 times game time

void Play(SFX sound, float volume = 1.0f) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlaySFX(sound, volume, 0.0f);
}

void Enable(const Ref<Button>& button, bool on) {
  if (Button* b = button.get()) b->interactable = on;
}

}  // namespace

// Instance is cleared only if it still points here, so a panel that has since taken it over stays
// registered.
void SpinPanelOld::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void SpinPanelOld::Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void SpinPanelOld::Start() {
  _weightedList = WheelTurn::BuildWeightedList(PricesWithWeights);
  // Stops at the shorter list; a reward of 5 is shown as "x5".
  for (size_t i = 0; i < rewardList.size() && i < coinTextList.size(); ++i)
    if (Text* t = coinTextList[i].get()) {
      std::string label = std::to_string(rewardList[i]);
      label.insert(label.begin(), 'x');
      t->SetText(label);
    }
}

void SpinPanelOld::SetUp() {
  // A turn cut off before its prize would leave this set, and OnSpin ignores every tap while it
  // is.
  _spinning = false;
  // Six prices give 60 degrees each; an empty list gets the full circle instead of a division by
  // zero.
  _anglePerItem =
      PricesWithWeights.empty() ? 360.0f : 360.0f / static_cast<float>(PricesWithWeights.size());
  Show(maskBtn2.get(), false);
  Show(maskBtn1.get(), false);
  Enable(adsSpin, true);
  // Qualified because this class's own two-argument Show hides the inherited one.
  Panel::Show();
  const DateTime now = AppClock::Now();
  GameObject* free = freeSpin ? freeSpin->gameObject() : nullptr;
  GameObject* ads = adsSpin ? adsSpin->gameObject() : nullptr;
  if (WheelTurn::LegacyFreeTurnUsed(PrefInfo::ReadDate(kLastSpinKey), now)) {
    Show(maskBtn1.get(), true);
    Enable(freeSpin, false);
    Show(free, false);
    Show(ads, true);
    StartCountdown();
  } else {
    Enable(freeSpin, true);
    Show(free, true);
    Show(ads, false);
    Show(maskBtn1.get(), false);
    Show(onCountdownText ? onCountdownText->gameObject() : nullptr, false);
  }
}

// With AdsState::UnlockAll the turn starts at once; otherwise it waits for the advertisement's
// answer. The callback goes through a Ref, since the panel may be gone by then.
void SpinPanelOld::OnClickAdsSpin() {
  MasterControl* hub = MasterControl::Instance.get();
  if (hub && hub->adsState == AdsState::UnlockAll) {
    OnSpin(false);
    return;
  }
  if (!hub || _spinning) return;
  Ref<SpinPanelOld> self(this);
  hub->ShowRewardedAd([self](bool rewarded) {
    SpinPanelOld* panel = self.get();
    if (!panel || !rewarded) return;
    panel->OnSpin(false);
    LogAnalyticsEvent("REWARD_ADS_SPIN");
  });
}

// Picks an entry by position, so a value's chance is its share of the list. The list is rebuilt
// here only when empty: after changing PricesWithWeights, clear it. Returns 0 when there is
// nothing to draw from.
int SpinPanelOld::GetRandomNumber() {
  if (_weightedList.empty()) _weightedList = WheelTurn::BuildWeightedList(PricesWithWeights);
  if (_weightedList.empty()) return 0;
  return _weightedList[static_cast<size_t>(
      Random::Global().Range(0, static_cast<int>(_weightedList.size())))];
}

void SpinPanelOld::OnSpin(bool isFree) {
  if (_spinning) return;
  if (!gameObject()->activeInHierarchy()) return;  // a late answer for a closed panel
  timer = 0.0f;
  timeDelay = 0.2f;
  Play(SFX::clickSFX);
  Show(maskBtn2.get(), true);
  Show(maskBtn1.get(), true);
  Enable(adsSpin, false);
  Enable(freeSpin, false);
  const int fullTurns = Random::Global().Range(6, 8);
  const int n = GetRandomNumber();
  // The drawn value is not the amount paid: its position in PricesWithWeights selects the entry of
  // rewardList, so both lists must keep the same order.
  const int index = WheelTurn::IndexOfValue(PricesWithWeights, n);
  if (index < 0 || index >= static_cast<int>(rewardList.size())) {
    Log::Warning("legacy wheel: the draw gave " + std::to_string(n) +
                 ", which no segment pays; no turn");
    Show(maskBtn2.get(), false);
    Enable(adsSpin, true);
    return;
  }
  coinReward = rewardList[static_cast<size_t>(index)];
  const float from = spinObj ? WheelTurn::Normalize(spinObj->localEulerAngles().z) : 0.0f;
  const float to = WheelTurn::LegacyStopAngle(fullTurns, _anglePerItem, index);
  // Measured on the turn's faster clock: 6 full turns at a SpinDuration of 5 give 30, which passes
  // in 30 / 2.5 = 12 seconds.
  const float duration = SpinDuration * static_cast<float>(fullTurns);
  StartCoroutine(SpinTheWheel(from, to, duration, n, isFree), "SpinTheWheel");
}

Routine SpinPanelOld::SpinTheWheel(float from, float to, float duration, int number, bool isFree) {
  _spinning = true;
  // The last turn's pair can outlive it (12.5 seconds of timer against 12 of turning), and two
  // pairs would both drive timer and timeDelay.
  StopCoroutine("StartTimer");
  StopCoroutine("PlaySpinSound");
  StartCoroutine(StartTimer(), "StartTimer");
  StartCoroutine(PlaySpinSound(), "PlaySpinSound");
  const auto place = [this](float z) {
    if (Transform* wheel = spinObj.get()) wheel->SetLocalEulerAngles({0.0f, 0.0f, z});
  };
  for (float p = 0.0f; p < duration; p += Time::deltaTime() * kTurnSpeed) {
    place(WheelTurn::LegacyTurnAngle(from, to, p, duration));
    co_await NextFrame();
  }
  // The loop ends without drawing its final position, so the wheel is set exactly on the stop
  // angle.
  place(to);
  Play(SFX::endSpin);
  if (RewardEffect* flyIn = RewardEffect::Instance.get(); flyIn && spinObj)
    flyIn->SetUp(10, spinObj.get(), true, hintTarget, 0.0f, 2, false);
  // Without a wallet the stored total is raised directly, so the prize still counts.
  if (CoinManager* wallet = CoinManager::Instance.get())
    wallet->AddHint(coinReward);
  else
    PrefInfo::SetHint(PrefInfo::TotalHint() + coinReward);
  if (isFree) {
    StartCountdown();
    PlayerPrefs::SetString(kLastSpinKey, FormatGeneral(AppClock::Now().Date()));
    Show(freeSpin ? freeSpin->gameObject() : nullptr, false);
    Show(adsSpin ? adsSpin->gameObject() : nullptr, true);
  }
  // The prize is paid, so the back key may close the panel again, while the cover holds the
  // buttons for one more second.
  _spinning = false;
  co_await Wait(1.0f);
  Show(maskBtn2.get(), false);
  Enable(adsSpin, true);
  MyDebug::Log("Prize: " + std::to_string(number));
}

// Runs slower than game time: timer reaches a SpinDuration of 5 after 12.5 seconds, however many
// full turns were drawn.
Routine SpinPanelOld::StartTimer() {
  timer = 0.0f;
  while (timer < SpinDuration) {
    timer += Time::deltaTime() / kTurnSpeed;
    co_await NextFrame();
  }
}

// Ticks speed up, then slow down. The wait shrinks from 0.2 by 0.01 a tick to upSpeed (0.1); in
// the last unit of timer it starts at downSpeed (0.3), stays there for a second tick, then grows
// to 0.4, 0.5 and so on.
Routine SpinPanelOld::PlaySpinSound() {
  while (timer < SpinDuration - 1.0f) {
    co_await Wait(std::max(timeDelay, upSpeed));
    timeDelay = std::max(timeDelay - 0.01f, upSpeed);
    Play(SFX::spin);
  }
  while (timer < SpinDuration) {
    co_await Wait(std::max(downSpeed, timeDelay));
    timeDelay = std::max(downSpeed, timeDelay + 0.1f);
    Play(SFX::spin);
  }
  timer = 0.0f;
  timeDelay = 0.2f;
}

void SpinPanelOld::StartCountdown() {
  // Keeps a single countdown writing to the label.
  StopCoroutine("UpdateTimer");
  StartCoroutine(UpdateTimer(), "UpdateTimer");
}

Routine SpinPanelOld::UpdateTimer() {
  Ref<Text> text = onCountdownText;
  if (Text* t = text.get()) t->gameObject()->SetActive(true);
  // Midnight after today: at 21:30 the countdown starts from two and a half hours.
  nextDay = AppClock::Now().Date().AddDays(1);
  while (text && text->gameObject()->activeSelf()) {
    countdown = nextDay - AppClock::Now();
    if (std::optional<std::string> shown = Home::CountdownText(countdown)) {
      text->SetText(*shown);
      co_await Wait(1.0f);
    } else {
      text->SetText("00:00:00");
      break;
    }
  }
  ResetOnNextDay();
}

// Also reached when UpdateTimer finds its label hidden, not only when the day is over. SetUp is
// what offers the free button again.
void SpinPanelOld::ResetOnNextDay() {
  // A turn under way (perhaps paid with an advertisement) goes on to its
  // prize; only the countdown is over.
  if (_spinning) {
    StopCoroutine("UpdateTimer");
    return;
  }
  StopAllCoroutines();
}

void SpinPanelOld::Close() {
  Play(SFX::clickSFX);
  if (Home* home = Home::Instance.get()) {
    home->SetUp();
    home->Show(false);
  }
  Panel::Close();
}

void SpinPanelOld::OnBack() {
  if (!_spinning) {
    Close();
    return;
  }
  if (BackButtonController* back = BackButtonController::Instance.get())
    back->Register(this, false);
}

void SpinPanelOld::OnclickShopCoin() {
  Deactive();
  if (openCoinShop) openCoinShop();
}

// BuildSpinPanelOld binds its buttons by these method names, so the strings must match.
// PricesWithWeights is not registered; it comes from the catalogue or its defaults.
void SpinPanelOld::Reflect(TypeBuilder<SpinPanelOld>& t) {
  t.Base<Panel>()
      .Field("onCountdownText", &SpinPanelOld::onCountdownText)
      .Field("freeSpin", &SpinPanelOld::freeSpin)
      .Field("adsSpin", &SpinPanelOld::adsSpin)
      .Field("maskBtn1", &SpinPanelOld::maskBtn1)
      .Field("maskBtn2", &SpinPanelOld::maskBtn2)
      .Field("spinObj", &SpinPanelOld::spinObj)
      .Field("rewardList", &SpinPanelOld::rewardList)
      .Field("coinTextList", &SpinPanelOld::coinTextList)
      .Field("SpinDuration", &SpinPanelOld::SpinDuration)
      .Method("SetUp", &SpinPanelOld::SetUp)
      .Method("OnClickFreeSpin", &SpinPanelOld::OnClickFreeSpin)
      .Method("OnClickAdsSpin", &SpinPanelOld::OnClickAdsSpin)
      .Method("OnclickShopCoin", &SpinPanelOld::OnclickShopCoin)
      .Method("Close", &SpinPanelOld::Close);
}

TOV_REGISTER_COMPONENT(SpinPanelOld)

}  // namespace tov
