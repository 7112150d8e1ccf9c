/*
 * Plays the part of an advertisement SDK, with outcomes taken from answers. Initialize and Load
 * only note a request; Tick later completes it and fires the event. Show and Close fire displayed,
 * displayFailed and hidden directly, inside the call. An ad moves from loading_ to ready_ to
 * showing_, and Show uses up the ready one, so each display needs a new Load.
 */
#include "game/services/local_ad_network.h"

#include "game/screens/ad_card_panel.h"

namespace tov {
namespace {

void Fire(const std::function<void(AdKind)>& f, AdKind k) {
  if (f) f(k);
}

}  // namespace

bool LocalAdNetwork::Initialize(const std::string& sdkKey) {
  if (!ServicesSettings::IsSdkKey(sdkKey)) return false;
  initialising_ = true;
  return true;
}

void LocalAdNetwork::Load(AdKind kind) {
  // Loads are accepted while initialisation is still pending. One already ready or under way is
  // left alone, so repeated calls do not restart its countdown.
  if (!(initialised_ || initialising_) || ready_[Index(kind)] || loading_[Index(kind)] >= 0.0f)
    return;
  loading_[Index(kind)] = answers.loadSeconds;
}

void LocalAdNetwork::Show(AdKind kind) {
  if (showing_.active || !ready_[Index(kind)] || !answers.displays) {
    Fire(events.displayFailed, kind);
    return;
  }
  ready_[Index(kind)] = false;
  showing_ = Showing{true, kind, answers.cardSeconds, false};
  if (AdCardPanel* card = AdCardPanel::Instance.get()) card->Present(kind == AdKind::Rewarded);
  Fire(events.displayed, kind);
}

void LocalAdNetwork::SetBannerVisible(bool visible) {
  // A request made before the banner has loaded is not remembered; it has to be repeated after the
  // loaded event.
  bannerVisible_ = visible && ready_[Index(AdKind::Banner)];
}

void LocalAdNetwork::Close() {
  if (!showing_.active) return;
  const AdKind kind = showing_.kind;
  // Reset before hidden fires, so a handler may call Show at once without being refused as still
  // showing.
  showing_ = Showing{};
  if (AdCardPanel* card = AdCardPanel::Instance.get()) card->Dismiss();
  Fire(events.hidden, kind);
}

void LocalAdNetwork::Tick(float gameSeconds, float realSeconds) {
  if (initialising_) {
    initialising_ = false;
    initialised_ = true;
    if (events.initialised) events.initialised();
  }
  const bool loads[3] = {answers.interstitialLoads, answers.rewardedLoads, answers.bannerLoads};
  for (size_t i = 0; i < 3; ++i) {
    if (loading_[i] < 0.0f) continue;
    loading_[i] -= gameSeconds;
    if (loading_[i] >= 0.0f) continue;
    // Back to idle before the event fires, so a loadFailed handler can call Load again straight
    // away.
    loading_[i] = -1.0f;
    ready_[i] = loads[i];
    Fire(loads[i] ? events.loaded : events.loadFailed, static_cast<AdKind>(i));
  }
  // A finished countdown stays at zero until Close, and stopping here keeps the reward from being
  // paid on every later tick.
  if (!showing_.active || showing_.secondsLeft <= 0.0f) return;
  showing_.secondsLeft -= realSeconds;
  // With cardSeconds at 10, the card closes on the first tick that leaves less than 5 seconds.
  if (showing_.kind == AdKind::Rewarded && answers.closeEarly &&
      showing_.secondsLeft < answers.cardSeconds / 2) {
    Close();  // the player gives up half-way: no reward
    return;
  }
  if (showing_.secondsLeft > 0.0f) return;
  showing_.secondsLeft = 0.0f;
  if (showing_.kind == AdKind::Rewarded) {
    showing_.rewarded = true;
    if (events.rewardReceived) events.rewardReceived();
  }
  // With no card to close, nobody could close it: it closes itself.
  if (!AdCardPanel::Instance) Close();
}

}  // namespace tov
