#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/economy/leader_board.h"
#include "game/screens/panel.h"

namespace tov {

// The fail screen: the rank board as it stood after the last win, retry
// (while the player has lives, revealed 2 s after opening), one extra life
// or a free skip for a rewarded advertisement, and home.
class ResultPanelFail : public Panel {
 public:
  static inline Ref<ResultPanelFail> Instance;

  Ref<GameObject> retryBtnObj;  // hidden for the first 2 s
  Ref<LeaderBoard> leaderBoard;
  Ref<Text> levelText;  // the title: the lost level's caption
  bool canClick = false;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void OnBack() override;

  void SetUp(int level);
  void ShowRetryBtn();
  void Retry();
  void UpdateButton();
  void RetryNoHeart();
  void OnBuyHeart();
  void WatchAd();
  void FreeGift();
  void Home();
  void PlayNormalMode();

  static void Reflect(TypeBuilder<ResultPanelFail>& t);

 private:
  void RetryOrOfferLives();
  // An extra life is asked for once per opening: a second tap while the
  // advertisement runs, or a late answer, adds no second life.
  int opening_ = 0;
  int lifeOpening_ = -1;
};

}  // namespace tov
