#pragma once
#include <cstdint>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/foundation/game_event.h"
#include "game/screens/panel.h"

namespace tov {

// The win screen: pays the run's coins, shows them with the doubled amount
// on offer, and leads to the next level (or the rate prompt), a replay or
// home. The coin doubling, the hint offer, the rank board and the family
// buttons come with the win screen feature.
class ResultPanel : public Panel {
 public:
  static inline Ref<ResultPanel> Instance;
  static inline GameEvent OnWinGame;
  static inline GameEvent OnClose;

  Ref<Text> coinText;
  Ref<Text> multiCoinText;
  Ref<Button> getMoreHintBtn;
  Ref<GameObject> replayBtn;
  Ref<GameObject> nextSmallBtn;
  int64_t earnedCoin = 0;
  bool canClick = false;
  float time = 3.0f;
  int totalStar = 0;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void OnBack() override;
  void Close() override;

  void SetUp(int level, int64_t earnedCoin, int score);
  void Next();
  void Retry();
  void ToHome();
  void ChangeWinText(const std::string& str) { (void)str; }

  static void Reflect(TypeBuilder<ResultPanel>& t);
};

}  // namespace tov
