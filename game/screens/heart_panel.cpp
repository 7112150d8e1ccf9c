/*
 * Shows the out-of-lives panel in the look that fits the current lives, and keeps that look up to
 * date by listening to HeartManager. StartOrOffer either starts a run or opens the panel, and
 * GetHeart asks for a life in return for an advertisement. SetUp subscribes to the updates;
 * Deactive and OnDestroy both end the subscription.
 */
#include "game/screens/heart_panel.h"

#include "engine/core/log.h"
#include "game/economy/heart_manager.h"
#include "game/economy/heart_panel_logic.h"
#include "game/feedback/sound_manager.h"
#include "game/screens/result_panel_fail.h"

namespace tov {

void HeartPanel::OnDestroy() {
  Unsubscribe();
  if (Instance.get() == this) Instance.Reset();
}

void HeartPanel::Unsubscribe() {
  if (!subscribed_) return;
  HeartManager::onUpdate.Remove(this);
  subscribed_ = false;
}

void HeartPanel::SetUp() {
  // Numbers the opening, so that a late advertisement answer can be recognised. If GetHeart was
  // pressed in opening 1 and the panel has since been opened again, opening_ is 2 and the answer
  // no longer closes it.
  ++opening_;
  const HeartPanelLook look = ChooseHeartPanelLook();
  ApplyHeartPanelLook(look, fullObj.get(), normalObj.get(), unlimitedObj.get());
  if (look == HeartPanelLook::Normal)
    if (SoundManager* sound = SoundManager::Instance.get())
      sound->PlaySFX(outOfHeartSFX, 1.0f, 0.0f);
  // SetUp can run again while the panel is open; the flag keeps it from adding a second listener.
  if (!subscribed_) {
    Ref<HeartPanel> self(this);
    HeartManager::onUpdate.Add(this, [self](int current) {
      if (HeartPanel* panel = self.get()) panel->OnUpdate(current);
    });
    subscribed_ = true;
  }
  Show();
}

void HeartPanel::OnUpdate(int current) {
  (void)current;  // the look follows the manager's count, as at opening
  ApplyHeartPanelLook(ChooseHeartPanelLook(), fullObj.get(), normalObj.get(), unlimitedObj.get());
}

bool HeartPanel::StartOrOffer(const std::function<void()>& start) {
  return StartWithLives(start, [] {
    if (HeartPanel* panel = Instance.get())
      panel->SetUp();
    else
      Log::Warning("no life left and no out-of-lives panel in the scene");
  });
}

void HeartPanel::GetHeart() {
  Ref<HeartPanel> self(this);
  const int opening = opening_;
  RequestHeartForAd([self, opening] {
    HeartPanel* panel = self.get();
    if (!panel || panel->opening_ != opening || !panel->gameObject()->activeInHierarchy()) return;
    panel->StartCoroutine(panel->CloseAfterReward(), "CloseAfterReward");
  });
}

Routine HeartPanel::CloseAfterReward() {
  // Waits in real time, so the half second also passes while the time scale is 0.
  co_await WaitRealtime(0.5f);
  Close();
  ResultPanelFail* fail = ResultPanelFail::Instance.get();
  if (fail && fail->gameObject()->activeInHierarchy()) fail->UpdateButton();
}

void HeartPanel::Deactive() {
  Unsubscribe();
  gameObject()->SetActive(false);
}

void HeartPanel::Reflect(TypeBuilder<HeartPanel>& t) {
  t.Base<Panel>()
      .Field("fullObj", &HeartPanel::fullObj)
      .Field("normalObj", &HeartPanel::normalObj)
      .Field("unlimitedObj", &HeartPanel::unlimitedObj)
      .Field("outOfHeartSFX", &HeartPanel::outOfHeartSFX)
      .Method("SetUp", &HeartPanel::SetUp)
      .Method("GetHeart", &HeartPanel::GetHeart)
      .Method("OnBuyHeart", &HeartPanel::OnBuyHeart);
}

TOV_REGISTER_COMPONENT(HeartPanel)

}  // namespace tov
