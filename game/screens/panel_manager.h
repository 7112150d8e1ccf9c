#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/panel.h"

namespace tov {

// Initialises every panel once when the game scene starts: those of the
// editor list first, then the panel of each child object in order. It runs
// when the manager wakes, so every panel's static instance is set before
// any Start of the scene. Running it again initialises no panel twice and
// lists none twice.
class PanelManager : public Component {
 public:
  static inline Ref<PanelManager> Instance;

  std::vector<Ref<Panel>> panels;

  void Awake() override { Init(); }
  void OnDestroy() override {
    if (Instance.get() == this) Instance.Reset();
  }
  void Init();
  // The entry at that position of panels; null out of range.
  Panel* GetPanel(int index) const;

  static void Reflect(TypeBuilder<PanelManager>& t) { t.Field("panels", &PanelManager::panels); }
};

}  // namespace tov
