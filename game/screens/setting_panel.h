#pragma once
#include <functional>
#include <string>

#include "engine/core/device.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/setting_panel_links.h"
#include "game/screens/setting_panel_switches.h"

namespace tov {

// The settings, opened from the home screen: the sound, music, vibration
// and low-graphics switches, the language, the links to rate the game, to
// share it, to write to the maker and to the maker's page, the restore of
// purchases and the version line. Closing it brings the home screen back.
class SettingPanel : public SwitchPanel {
 public:
  static inline Ref<SettingPanel> Instance;
  // Runs whenever the low-graphics switch changes.
  static inline std::function<void()> onChangedListener;

  Ref<Text> version;
  Ref<GameObject> lowObj, unLowObj;  // low graphics on / off
  bool isLowSettings = false;
  SettingLinks links;
  std::string packageIdentifier{kDefaultPackageIdentifier};
  std::string appVersion{kAppVersion};

  void PostInit() override;
  void OnDestroy() override;
  void Deactive() override;
  void ShowAfterAd() override { Show(); }
  // The back key leaves the way the close button does: back home.
  void OnBack() override { ToHome(); }

  void SetUp();
  void InitData();
  // The click of the low-graphics switch.
  void LowSettings();
  bool LowSettingsToggle();
  void RateNow();
  void Fanpage();
  void Share();
  void FeedBack();
  void Restore();
  void ShowRestoreSuccess();
  void ToHome();
  void ToShop() {}

  static void Reflect(TypeBuilder<SettingPanel>& t);

 protected:
  void OnLanguageChanged() override;

 private:
  void SetVersionText();
  void OpenLink(const std::string& link, const char* what);
  Routine RestoreMessage();
};

}  // namespace tov
