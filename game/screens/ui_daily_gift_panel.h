#pragma once
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/foundation/game_mode.h"
#include "game/screens/panel.h"

namespace tov {

// The daily gift panel: the seven days of the cycle (their looks are the
// gift manager's, DailyRewardManager), the claim and doubled-gift buttons,
// the wallet's counters the gifts fly to, and, once today's gift is taken,
// the countdown to the moment the next one opens (local midnight).
class UIDailyGiftPanel : public Panel {
 public:
  static inline Ref<UIDailyGiftPanel> Instance;

  Ref<Text> countdownText;
  Ref<Text> claimText;       // the line shown while a gift waits
  Ref<GameObject> notiText;  // "Next gift in", over the countdown
  Ref<Button> claimBtn;
  int timeSpan = 0;
  DateTime nextDay;
  DateTime::Duration countdown{0};
  // The panel's wallet counters' icons, one per currency a gift can be.
  TransformRef coinTarget;
  TransformRef gemTarget;
  TransformRef hintTarget;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void Deactive() override;

  // The home screen's gift button.
  void SetUp();
  void ToHome();
  // Starts (or restarts) the countdown.
  void StartTimer();
  Routine UpdateTimer();

  Transform* TargetOf(Currency currency) const;

  // A text of the panel looked up again at every opening (the language may
  // have changed since), shrunk to its box when the language's words are long.
  struct KeyedLabel {
    Ref<Text> text;
    std::string key;
    std::string fallback;
    float fontSize = 0.0f;  // the size it is drawn at when it fits
  };
  void AddLabel(Text* text, std::string key, std::string fallback);
  void RefreshTexts();

  static void Reflect(TypeBuilder<UIDailyGiftPanel>& t);

 private:
  std::vector<KeyedLabel> labels_;
};

}  // namespace tov
