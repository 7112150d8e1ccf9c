/*
 * Opens and closes the daily gift panel and runs its countdown. SetUp puts the home screen and
 * tapping on hold, refreshes the texts, has the gift manager prepare its side, shows the panel and
 * starts the timer if the claim button cannot be pressed. The countdown is a coroutine started and
 * stopped by name; when the next gift opens, it calls the manager's Setup again. Deactive reverses
 * what SetUp changed in Home and GameController.
 */
#include "game/screens/ui_daily_gift_panel.h"

#include <algorithm>

#include "engine/core/app_clock.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/daily_gift_day.h"
#include "game/economy/daily_reward_manager.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/home.h"
#include "game/services/master_control.h"

namespace tov {

void UIDailyGiftPanel::OnDestroy() {
  // A panel that is no longer the registered one must not clear the reference to its successor.
  if (Instance.get() == this) Instance.Reset();
}

void UIDailyGiftPanel::SetUp() {
  Home* home = Home::Instance.get();
  // A started home turns the request down before any state has been changed.
  if (home && home->isStarted) return;
  if (home) {
    home->isQuitActive = true;
    home->Deactive();
  }
  if (GameController* game = GameController::Instance.get()) game->canTap = false;
  RefreshTexts();
  if (DailyRewardManager* gifts = DailyRewardManager::Instance.get()) {
    gifts->InitUI();
    gifts->Setup();
  }
  Show();
  Button* claim = claimBtn.get();
  // Read after the manager's Setup, so the button's state is the one for this opening.
  if (claim && !claim->interactable && gameObject()->activeInHierarchy()) StartTimer();
}

void UIDailyGiftPanel::ToHome() {
  Close();
  PlayClickSound();
  if (MasterControl* hub = MasterControl::Instance.get()) hub->ShowInterstitialAd(nullptr);
}

void UIDailyGiftPanel::Deactive() {
  StopCoroutine("UpdateTimer");
  gameObject()->SetActive(false);
  if (GameController* game = GameController::Instance.get()) game->canTap = true;
  if (Home* home = Home::Instance.get()) {
    home->isQuitActive = false;
    home->Active();
  }
}

void UIDailyGiftPanel::StartTimer() {
  if (!gameObject()->activeInHierarchy()) return;
  // Stopping by name first keeps a repeated call from leaving two countdowns running.
  StopCoroutine("UpdateTimer");
  StartCoroutine(UpdateTimer(), "UpdateTimer");
}

Routine UIDailyGiftPanel::UpdateTimer() {
  // The next gift opens at the midnight after the day of the last claim:
  // tonight's, or a later one when the clock was set back since.
  const DateTime now = AppClock::Now();
  const DailyGiftDay day = ReadDailyGiftDay(now);
  // With today as day 10 and the last claim on day 12, the opening is day 13, which wins over day
  // 11.
  nextDay = std::max(now.Date().AddDays(1), day.NextOpening());
  if (Text* t = countdownText.get()) t->gameObject()->SetActive(true);
  if (GameObject* note = notiText.get()) note->SetActive(true);
  if (Text* t = claimText.get()) t->gameObject()->SetActive(false);
  // Hiding the countdown text, or losing it, ends the loop at its next pass.
  while (countdownText && countdownText->gameObject()->activeSelf()) {
    // Taken from the clock on each pass instead of counted down, so late frames do not add up to
    // an error.
    countdown = nextDay - AppClock::Now();
    const std::optional<std::string> text = Home::CountdownText(countdown);
    if (!text) {
      // The new day has come: its gift waits on the panel at once.
      countdownText->gameObject()->SetActive(false);
      if (GameObject* note = notiText.get()) note->SetActive(false);
      if (Text* t = claimText.get()) t->gameObject()->SetActive(true);
      if (DailyRewardManager* gifts = DailyRewardManager::Instance.get()) gifts->Setup();
      co_return;
    }
    countdownText->SetText(*text);
    co_await Wait(1.0f);
  }
}

void UIDailyGiftPanel::AddLabel(Text* text, std::string key, std::string fallback) {
  if (!text) return;
  // The size at registration is kept as the full size that RefreshTexts starts from.
  labels_.push_back({Ref<Text>(text), std::move(key), std::move(fallback), text->fontSize});
}

void UIDailyGiftPanel::RefreshTexts() {
  // Long words shrink down to this share of the label's size, then wrap.
  constexpr float kSmallest = 0.5f;
  for (const KeyedLabel& label : labels_) {
    Text* text = label.text.get();
    if (!text) continue;
    text->font = Localization::DefaultFont();
    text->SetText(Localization::Get(label.key, label.fallback));
    // Back to full size before measuring; otherwise a text shrunk for one language would stay
    // small in a shorter one.
    text->fontSize = label.fontSize;
    const RectTransform* rect = text->rectTransform();
    // A little to spare: shaped scripts can draw a few pixels wider than measured.
    const float room = rect ? rect->sizeDelta.x * 0.94f : 0.0f;
    const float width = text->preferredSize().x;
    // A box 600 wide leaves room for 564. A text 705 wide at size 76 is scaled by 0.8 to 60.8; one
    // 1410 wide would need 0.4 and stops at 0.5, size 38.
    if (room > 0.0f && width > room)
      text->fontSize = label.fontSize * std::max(kSmallest, room / width);
  }
}

Transform* UIDailyGiftPanel::TargetOf(Currency currency) const {
  switch (currency) {
    case Currency::Gem:
      return gemTarget.get();
    case Currency::Hint:
      return hintTarget.get();
    default:
      return coinTarget.get();
  }
}

void UIDailyGiftPanel::Reflect(TypeBuilder<UIDailyGiftPanel>& t) {
  t.Base<Panel>()
      .Field("countdownText", &UIDailyGiftPanel::countdownText)
      .Field("claimText", &UIDailyGiftPanel::claimText)
      .Field("notiText", &UIDailyGiftPanel::notiText)
      .Field("claimBtn", &UIDailyGiftPanel::claimBtn)
      .Field("timeSpan", &UIDailyGiftPanel::timeSpan)
      .Method("SetUp", &UIDailyGiftPanel::SetUp)
      .Method("ToHome", &UIDailyGiftPanel::ToHome);
}

TOV_REGISTER_COMPONENT(UIDailyGiftPanel)

}  // namespace tov
