#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

class MasterControl;
class Panel;

// The advertisement pacing, as far as the level flow needs it: the count of
// levels started since the last interstitial. The pacing rule and the network
// adapter come with the advertisement feature; until then no interstitial is
// ever shown and no rewarded advertisement is ever ready.
class MasterAdsController : public Component {
 public:
  static inline Ref<MasterAdsController> Instance;

  Ref<MasterControl> masterControl;
  int countGame = 0;  // levels started since the last interstitial callback
  int interstitialRequests = 0;
  int rewardedRequests = 0;

  void Awake() override;
  void OnDestroy() override;

  void Init() {}
  // True when an interstitial is going to be shown; without an advertisement
  // network none is.
  bool ShowInterstitial(Panel* panel);
  void ShowRewardedVideo();
  void ResetCountGame();

  static void Reflect(TypeBuilder<MasterAdsController>& t) {
    t.Field("countGame", &MasterAdsController::countGame);
  }
};

}  // namespace tov
