#pragma once
// Forces how the game's test advertisement network answers the next
// advertisement the game asks for, rewarded or interstitial, for `tovarin
// drive`'s `ad reward|fail|close|unavailable`: the card plays to its end
// (and its reward), the network fails to show it, the player closes it
// half-way, or nothing is loaded (the request's load fails). An
// interstitial request counts once the pacing lets it through to the
// network. The network's own answers come back once that request is over.
#include <optional>
#include <string>

#include "game/services/local_ad_network.h"
#include "game/services/services_settings.h"

namespace tov {
class MasterAdsController;
class MaxSdkController;
}  // namespace tov

namespace tov::frontend {

class DriveAdForcing {
 public:
  enum class Answer { Reward, Fail, Close, Unavailable };
  static std::optional<Answer> Parse(const std::string& word);

  // Empty when forced; else why not (no advertisement network in the game).
  std::string Force(Answer answer);
  // After every frame: gives the network its own answers back once the
  // forced request is over.
  void Frame();
  bool pending() const { return saved_.has_value(); }
  // The kind of the request the forcing answers; empty until one is made.
  std::optional<AdKind> answeredKind() const { return kind_; }

 private:
  void Restore();
  // True while the forced rewarded / interstitial request is not over.
  bool RewardedGoesOn(MaxSdkController& sdk, const MasterAdsController& pacing);
  bool InterstitialGoesOn(MaxSdkController& sdk, const MasterAdsController& pacing);
  std::optional<LocalAdAnswers> saved_;
  Answer answer_ = Answer::Reward;
  std::optional<AdKind> kind_;
  int rewardedBefore_ = 0;
  int interstitialsBefore_ = 0;
  int retriesBefore_ = 0;
  bool rewardHeldBack_ = false;
};

}  // namespace tov::frontend
