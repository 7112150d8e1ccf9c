/*
 * Records that the tracking explanation was shown and passes on the player's answer to be stored.
 * Both panels clear their static Instance only while it still points at themselves, so destroying
 * an old panel leaves a newer one registered.
 */
#include "game/screens/consent_panels.h"

#include "engine/store/player_prefs.h"
#include "game/services/app_tracking_transparency.h"

namespace tov {

void TrackingPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void TrackingPanel::Show() {
  Panel::Show();
  PlayerPrefs::SetInt(AppTrackingTransparencyExample::kShownKey, 1);
}

void TrackingPanel::OnClickOK() {
  Hide();
  if (AppTrackingTransparencyExample* att = AppTrackingTransparencyExample::Instance.get())
    att->Request();
}

void Tracking2Panel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void Tracking2Panel::Show() {
  Panel::Show();
  if (AppTrackingTransparencyExample* att = AppTrackingTransparencyExample::Instance.get())
    att->canShowTracking = false;
}

void Tracking2Panel::OnAllow() {
  AppTrackingTransparencyExample::StoreAnswer(true);
  Close();
}

// OnBack ends here too, so backing out of the prompt is stored as a refusal.
void Tracking2Panel::OnDeny() {
  AppTrackingTransparencyExample::StoreAnswer(false);
  Close();
}

TOV_REGISTER_COMPONENT(TrackingPanel)
TOV_REGISTER_COMPONENT(Tracking2Panel)

}  // namespace tov
