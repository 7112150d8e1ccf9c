#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/panel.h"

namespace tov {

// The out-of-hints panel: the hint button found no hint left, so this offers
// the level's hint for a rewarded advertisement. The run is frozen (time
// scale 0) while it is open. A granted hint is remembered under the level's
// hint key, so later attempts at the level show it for free; the wallet is
// not touched.
class OverHintPanel : public Panel {
 public:
  static inline Ref<OverHintPanel> Instance;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void Deactive() override;

  void SetUp(bool overrideBack);
  void WatchAds();
  void DelayCanTap();

  static void Reflect(TypeBuilder<OverHintPanel>& t) {
    t.Base<Panel>()
        .Method("WatchAds", &OverHintPanel::WatchAds)
        .Method("DelayCanTap", &OverHintPanel::DelayCanTap);
  }

 private:
  // Stores the level's hint key, shows the loaded map's hint and closes.
  void Grant();
  // Counts the showings; an answer belongs to the showing it was asked in,
  // so a late one after the panel closed grants nothing.
  int opening_ = 0;
};

}  // namespace tov
