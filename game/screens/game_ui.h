#pragma once
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/foundation/game_mode.h"
#include "game/run/progress_component.h"
#include "game/screens/panel.h"

namespace tov {

// The in-run HUD: level caption, progress bar and hint button, and the
// hand-over point at the end of a level, which opens the win or the fail
// screen after a short pause. It never goes on the back-key stack. Its
// buttons: pause, retry, skip (for a rewarded advertisement), hint, home and
// remove-ads (shown while advertisements are on).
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

  // The caption's text for a stored unlocked level: the localized
  // "/Common/LevelText", a space and the number.
  static std::string Caption(int unlockedLevel);
  // Where a bought hint of a level is remembered ("HintMode012").
  static std::string HintKey(GameMode mode, int level);

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void Show() override { Active(); }
  void Active() override;
  void Hide() override;
  void Close() override { Deactive(); }
  void Deactive() override;
  void Update() override;

  void SetUp();
  void CheckAd();
  void Retry();
  void Skip();
  void Hint();
  void OpenPause();
  // Until the purchase service takes the remove-ads button over, it says
  // that the purchase is coming.
  void RemoveAds();
  void ToHome();
  void Back() {}
  void ShowResult(int level, int earnedCoin, int score);
  void ShowResultFail(int level, int earnedCoin);

  static void Reflect(TypeBuilder<GameUI>& t);

 private:
  Routine WinRoutine(int level, int earnedCoin, int score);
  Routine FailRoutine(int level);
  // Stops the run under the message box; it goes on when the box closes.
  void ShowMessageWhilePaused(const std::string& message, const std::string& title);
  Routine ResumeAfterPause();
};

}  // namespace tov
