#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/panel.h"

namespace tov {

// The no-connection notice the advertisement pacing opens when it finds no
// network. Tapping the run is off while it is open.
class UINoInternetPanel : public Panel {
 public:
  static inline Ref<UINoInternetPanel> instance;

  void Deactive() override;
  void PostInit() override { instance.Reset(this); }
  void OnDestroy() override;

  void SetUp();

  static void Reflect(TypeBuilder<UINoInternetPanel>& t) { t.Base<Panel>(); }
};

}  // namespace tov
