#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/leader_board.h"
#include "game/foundation/game_event.h"
#include "game/screens/panel.h"

namespace tov {

// The win screen: pays the run's coins, shows them with the doubled amount
// on offer, shows the rank board with the run's score, and leads to the next
// level (or the rate prompt), a replay or home. The doubling is paid at most
// once per win, however often its button is tapped and whenever the
// advertisement answers.
class ResultPanel : public Panel {
 public:
  static inline Ref<ResultPanel> Instance;
  static inline GameEvent OnWinGame;
  static inline GameEvent OnClose;

  Ref<Text> normalModeText;
  Ref<Text> coinText;
  Ref<Text> multiCoinText;
  Ref<Animator> anim;
  Ref<Button> getMoreHintBtn;  // the coin doubling offer
  Ref<GameObject> replayBtn;
  Ref<GameObject> nextSmallBtn;
  Ref<GameObject> normalModeBtn;
  Ref<LeaderBoard> leaderBoard;
  int64_t earnedCoin = 0;
  bool canClick = false;
  float time = 3.0f;
  int earnCoin = 0;
  int totalStar = 0;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void OnBack() override;
  void Close() override;

  void SetUp(int level, int64_t earnedCoin, int score);
  void Next();
  void Retry();
  void ToHome();
  void MultiplyCoin();
  void WatchAds();
  void OnReward();
  void PlayNormalMode();
  void SkipEndGame();
  void ChangeWinText(const std::string& str) { (void)str; }
  void ToShop() {}

  static void Reflect(TypeBuilder<ResultPanel>& t);

 private:
  // Each opening is one win: a doubling answer belongs to the win it was
  // asked for, pays that win's coins once, and touches the screen only while
  // that win is still shown.
  int opening_ = 0;
  int doubledOpening_ = -1;
};

}  // namespace tov
