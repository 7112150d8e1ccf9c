#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/panel.h"

namespace tov {

// Explains why the game asks about tracking; OK leads to the prompt.
class TrackingPanel : public Panel {
 public:
  static inline Ref<TrackingPanel> Instance;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void Show() override;  // stores "IsShow" = 1 every time
  void OnClickOK();

  static void Reflect(TypeBuilder<TrackingPanel>& t) {
    t.Base<Panel>().Method("OnClickOK", &TrackingPanel::OnClickOK);
  }
};

// The consent prompt itself: Allow or Ask App Not to Track; the answer is
// stored and the panel closes.
class Tracking2Panel : public Panel {
 public:
  static inline Ref<Tracking2Panel> Instance;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void Show() override;  // clears canShowTracking
  void OnBack() override { OnDeny(); }
  void OnAllow();
  void OnDeny();

  static void Reflect(TypeBuilder<Tracking2Panel>& t) {
    t.Base<Panel>()
        .Method("OnAllow", &Tracking2Panel::OnAllow)
        .Method("OnDeny", &Tracking2Panel::OnDeny);
  }
};

}  // namespace tov
