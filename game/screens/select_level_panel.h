#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/foundation/game_mode.h"
#include "game/screens/panel.h"

namespace tov {

// The level select screen. Its pages, level buttons and carousel come with
// the level select feature; for now it opens for a family.
class SelectLevelPanel : public Panel {
 public:
  static inline Ref<SelectLevelPanel> Instance;

  GameMode mode = GameMode::Mode0;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;

  void SetUp(int m);

  static void Reflect(TypeBuilder<SelectLevelPanel>& t) { t.Base<Panel>(); }
};

}  // namespace tov
