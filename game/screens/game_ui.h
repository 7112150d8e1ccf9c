#pragma once
#include "engine/anim/animator.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/run/progress_component.h"
#include "game/screens/panel.h"

namespace tov {

// The in-run HUD: level caption, progress bar and hint button, and the
// hand-over point at the end of a level, which opens the win or the fail
// screen after a short pause. It never goes on the back-key stack. The
// skip, hint, pause and remove-ads buttons come with the HUD feature.
class GameUI : public Panel {
 public:
  static inline Ref<GameUI> Instance;

  Ref<Text> challengeLevelText;
  Ref<GameObject> hintButton;
  Ref<GameObject> adsBtnObj;
  Ref<Animator> gameUIAnim;
  Ref<ProgressComponent> progressComponent;
  float timeActiveResultPanel = 0.5f;  // pause before a result screen opens
  float timeToPlayHintAnim = 15.0f;
  int totalClickHint = 0;
  bool canBack = false;
  float currentTime = 0.0f;
  bool canShowHintAnim = false;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void Show() override { Active(); }
  void Active() override;
  void Hide() override;
  void Close() override { Deactive(); }
  void Deactive() override;

  void SetUp();
  void CheckAd();
  void Retry();
  void ToHome();
  void ShowResult(int level, int earnedCoin, int score);
  void ShowResultFail(int level, int earnedCoin);

  static void Reflect(TypeBuilder<GameUI>& t);

 private:
  Routine WinRoutine(int level, int earnedCoin, int score);
  Routine FailRoutine(int level);
};

}  // namespace tov
