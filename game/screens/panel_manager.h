#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/panel.h"

namespace tov {

// Initialises every panel once when the game scene starts: those of the
// editor list first, then the panel of each child object in order.
class PanelManager : public Component {
 public:
  static inline Ref<PanelManager> Instance;

  std::vector<Ref<Panel>> panels;

  void Awake() override { Init(); }
  void Init();
  Panel* GetPanel(int index) const;

  static void Reflect(TypeBuilder<PanelManager>& t) { t.Field("panels", &PanelManager::panels); }
};

}  // namespace tov
