/*
 * Shows the tracking panels and keeps the player's answer in PlayerPrefs; Request opens its prompt
 * only while StoredAnswer gives -1, so a StoreAnswer call with either value ends the asking.
 */
#include "game/services/app_tracking_transparency.h"

#include "engine/core/device.h"
#include "engine/store/player_prefs.h"
#include "game/foundation/my_debug.h"
#include "game/screens/consent_panels.h"

namespace tov {

void AppTrackingTransparencyExample::Awake() {
  if (!Instance) Instance.Reset(this);
  versionDevice = std::string(kAppVersion);
}

void AppTrackingTransparencyExample::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void AppTrackingTransparencyExample::ShowTrackingPanel() {
  if (TrackingPanel* panel = TrackingPanel::Instance.get()) panel->Show();
}

void AppTrackingTransparencyExample::Request() {
  MyDebug::Log("Requesting authorization...");
  if (StoredAnswer() >= 0) return;  // answered before: the system does not ask again
  if (Tracking2Panel* prompt = Tracking2Panel::Instance.get()) prompt->Show();
}

int AppTrackingTransparencyExample::StoredAnswer() {
  // The default -1 lies outside the 0 and 1 that StoreAnswer writes, so a refusal still counts as
  // answered.
  return PlayerPrefs::GetInt(kConsentKey, -1);
}

void AppTrackingTransparencyExample::StoreAnswer(bool allowed) {
  PlayerPrefs::SetInt(kConsentKey, allowed ? 1 : 0);
}

TOV_REGISTER_COMPONENT(AppTrackingTransparencyExample)

}  // namespace tov
