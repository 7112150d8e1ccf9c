#include "game/screens/ad_card_panel.h"

#include <cmath>

#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/screens/ad_panel.h"
#include "game/screens/back_button_controller.h"
#include "game/services/max_sdk_controller.h"

namespace tov {
namespace {

const LocalAdNetwork::Showing* CurrentShowing() {
  MaxSdkController* sdk = MaxSdkController::Instance.get();
  return sdk ? &sdk->Network().Current() : nullptr;
}

}  // namespace

void AdCardPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void AdCardPanel::Present(bool rewarded) {
  rewarded_ = rewarded;
  Active();  // on the back-key stack: the back key closes the card
  // The banner strip sits over the panels; a full-screen card covers it.
  if (AdPanel* banner = AdPanel::Instance.get()) banner->gameObject()->SetActive(false);
  Refresh();
}

void AdCardPanel::Dismiss() {
  if (BackButtonController* back = BackButtonController::Instance.get()) back->UnRegister(this);
  Deactive();
  const MaxSdkController* sdk = MaxSdkController::Instance.get();
  if (AdPanel* banner = AdPanel::Instance.get())
    banner->gameObject()->SetActive(sdk && sdk->Network().BannerVisible() && PrefInfo::IsUsingAd());
}

void AdCardPanel::OnClose() {
  if (GameObject* close = closeButton.get(); close && !close->activeSelf()) return;  // not yet
  if (MaxSdkController* sdk = MaxSdkController::Instance.get())
    sdk->Network().Close();
  else
    Dismiss();
}

void AdCardPanel::Update() {
  Refresh();
}

void AdCardPanel::Refresh() {
  const LocalAdNetwork::Showing* s = CurrentShowing();
  const float left = s ? s->secondsLeft : 0.0f;
  const bool counting = left > 0.0f;
  if (Text* t = countdownText.get()) {
    t->gameObject()->SetActive(counting);
    t->SetText(std::to_string(static_cast<int>(std::ceil(left))));
  }
  // A rewarded card can be closed at any time (the reward is then lost);
  // an interstitial only once its countdown is over.
  if (GameObject* close = closeButton.get()) close->SetActive(rewarded_ || !counting);
  if (Text* t = rewardText.get()) {
    t->gameObject()->SetActive(rewarded_);
    t->SetText(s && s->rewarded
                   ? Localization::Get("/Ads/RewardEarned", "Reward earned!")
                   : Localization::Get("/Ads/WatchToEarn", "Watch to the end to earn your reward"));
  }
}

TOV_REGISTER_COMPONENT(AdCardPanel)

}  // namespace tov
