#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/setting_panel_switches.h"

namespace tov {

// The pause, opened by the HUD's pause button: game time stands still and
// taps do not reach the level while it is open. It has the sound, music and
// vibration switches and the language, and leads back to the run, to a
// fresh try, home, to the level select and to the shop.
class PausePanel : public SwitchPanel {
 public:
  static inline Ref<PausePanel> Instance;

  void PostInit() override;
  void OnDestroy() override;
  void Close() override;
  // The back key resumes the run.
  void OnBack() override { Resume(); }

  void SetUp();
  void Check() { RefreshIcons(); }
  void Resume();
  void Setting();
  void Retry();
  void BackHome();
  void SelectLevel();
  void GoToShop();

  static void Reflect(TypeBuilder<PausePanel>& t);
};

}  // namespace tov
