#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/panel.h"

namespace tov {

// The fail screen: retry (while the player has lives), a free skip for a
// rewarded advertisement, and home. The extra-life offer, the lives panel
// and the rank board come with the fail screen feature.
class ResultPanelFail : public Panel {
 public:
  static inline Ref<ResultPanelFail> Instance;

  Ref<GameObject> retryBtnObj;  // hidden for the first 2 s
  bool canClick = false;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void OnBack() override;

  void SetUp(int level);
  void ShowRetryBtn();
  void Retry();
  void FreeGift();
  void Home();

  static void Reflect(TypeBuilder<ResultPanelFail>& t);
};

}  // namespace tov
