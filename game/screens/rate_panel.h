#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/screens/panel.h"

namespace tov {

// The rate prompt: one to five stars; submitting sets the stored "Rate"
// flag, five stars also open the store page. The star pictures, the submit
// button's looks and the pointing hand come with the rate prompt feature.
class RatePanel : public Panel {
 public:
  static inline Ref<RatePanel> Instance;

  Ref<Button> rateBtn;
  int currentStar = 0;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;

  void SetUp();
  void SetStar(int index);
  void RateNow();
  void Later();

  static void Reflect(TypeBuilder<RatePanel>& t) {
    t.Base<Panel>()
        .Field("rateBtn", &RatePanel::rateBtn)
        .Method("RateNow", &RatePanel::RateNow)
        .Method("Later", &RatePanel::Later);
  }
};

}  // namespace tov
