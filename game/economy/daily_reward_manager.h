#pragma once
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/daily_gift_day.h"
#include "game/economy/reward_data.h"

namespace tov {

class UIDailyBtnGroup;

// The seven-day gift cycle: one gift per calendar day of the local clock,
// claimed with one button, then offered once more doubled for a rewarded
// advertisement. Missed days do not reset the cycle; after the seventh gift
// it starts again at the first. The cycle's position lives in the store
// (daily_gift_day.h); the manager keeps which gift it credited last, for the
// doubled one. It looks the panel's day views and buttons over at its first
// frame, whenever the panel opens and when a new day begins.
class DailyRewardManager : public Component {
 public:
  static inline Ref<DailyRewardManager> Instance;

  std::vector<RewardData> dailyGiftsList;  // the seven gifts (content/economy/daily_gifts.json)
  std::vector<Ref<UIDailyBtnGroup>> groupRewardList;
  Ref<Button> clampBtn;
  Ref<Button> x2RewardBtn;
  Ref<Text> claimText;
  std::string normalSprite = "button_green";
  std::string claimedSprite = "button_grey";
  Ref<GameObject> notiClaimReward;  // the notice on the home's gift button
  Ref<GameObject> noGift;
  Ref<GameObject> haveGift;
  int timeSpan = 0;    // calendar days from the last claim to today, found at Setup
  int currentDay = 0;  // the gift claimed last in this run

  void Awake() override;
  void Start() override;
  // A new day that begins while the game stays open lights the gift notice.
  void Update() override;
  void OnDestroy() override;

  void Setup();
  void InitUI();
  void OnClickClaimBtn();
  void OnClickX2RewardBtn();
  void OnRewardClaim(int currentDay, bool x2);
  void ShowNoti(bool isShow);

  // Whether the claim button waits for a tap.
  bool CanClaim() const;
  // Whether the doubled gift is still on offer for the last claim.
  bool CanDouble() const { return doubleOffered_; }

  static void Reflect(TypeBuilder<DailyRewardManager>& t);

 private:
  void SetClaimButton(bool claimable);
  void ShowDoubleButton(bool show);
  void GrantDouble();
  // Where the gift flies to: the panel's counter of its currency.
  int FlyTarget(Currency currency) const;

  // A claim made in this run whose doubled gift was not taken yet.
  bool doubleOffered_ = false;
  // The local date the looks were last set up for.
  DateTime setupDate_;
};

}  // namespace tov
