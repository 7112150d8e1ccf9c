#pragma once
#include <functional>
#include <string>

#include "game/services/services_settings.h"

namespace tov {

enum class AdKind { Interstitial = 0, Rewarded = 1, Banner = 2 };

// Our own test advertisement network: loads take a set time of game time
// and succeed or fail as its answers say, a shown advertisement is the
// full-screen card drawn by the game (AdCardPanel) with a countdown of real
// time, and a rewarded card earns its reward when the countdown ends. Every
// outcome reaches the adapter through the event callbacks, from Tick, the
// way a mediation SDK's events arrive.
class LocalAdNetwork {
 public:
  struct Events {
    std::function<void()> initialised;
    std::function<void(AdKind)> loaded, loadFailed, displayed, displayFailed, hidden;
    std::function<void()> rewardReceived;
  };
  // What is on screen now.
  struct Showing {
    bool active = false;
    AdKind kind = AdKind::Interstitial;
    float secondsLeft = 0.0f;  // of the countdown
    bool rewarded = false;     // the reward was earned
  };

  LocalAdAnswers answers;
  Events events;

  // False (nothing ever initialises) when the key is not a valid SDK key.
  bool Initialize(const std::string& sdkKey);
  bool IsInitialized() const { return initialised_; }
  void Load(AdKind kind);
  bool IsReady(AdKind kind) const { return ready_[Index(kind)]; }
  // Forgets a loaded advertisement, as a network whose fill expired.
  void Drop(AdKind kind) { ready_[Index(kind)] = false; }
  // Shows a loaded interstitial or rewarded card; without a ready one, or
  // when displays are forced to fail, reports a display failure.
  void Show(AdKind kind);
  void SetBannerVisible(bool visible);
  bool BannerVisible() const { return bannerVisible_; }
  const Showing& Current() const { return showing_; }
  // The player closes the card (its close button or the back key).
  void Close();

  // `gameSeconds` for loads, `realSeconds` for the card's countdown.
  void Tick(float gameSeconds, float realSeconds);

 private:
  static size_t Index(AdKind k) { return static_cast<size_t>(k); }
  bool initialising_ = false, initialised_ = false;
  bool ready_[3] = {false, false, false};
  float loading_[3] = {-1.0f, -1.0f, -1.0f};  // seconds until the load answers; <0 idle
  bool bannerVisible_ = false;
  Showing showing_;
};

}  // namespace tov
