#pragma once
// The player's switches, shared by the settings panel and the pause panel:
// sound effects, music and vibration (stored ints, 1 = on, default on), the
// low-graphics switch and the current language's flag. A switch is stored
// and applied in the same call, so nothing waits for a restart.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"

namespace tov {

class PlayerSwitches {
 public:
  static constexpr std::string_view kSound = "SoundOn";
  static constexpr std::string_view kMusic = "MusicOn";
  static constexpr std::string_view kVibration = "Vibration";
  static constexpr std::string_view kLowSettings = "LowSettings";
  // The part of the screen's pixels the world is drawn at with low graphics on.
  static constexpr float kLowRenderScale = 0.5f;

  // The stored switch. A value that is not the int 0 or 1 (a string, a
  // float, a 7) is reported in the log naming the key and what it held,
  // and replaced by the default, so every reader of the key agrees.
  static bool IsOn(std::string_view key, bool defaultOn);
  static void Store(std::string_view key, bool on);

  // Store the switch and make it take effect at once.
  static void SetSound(bool on);
  static void SetMusic(bool on);
  static void SetVibration(bool on);
  static void SetLowGraphics(bool on);
  // Draws the world at the stored graphics setting (the game's start).
  static void ApplyLowGraphics();
};

// Base of the two panels with the switches: the on and off looks of each
// switch, and the flag of the current language.
class SwitchPanel : public Panel {
 public:
  Ref<GameObject> muteObj, unmuteObj;            // effects off / on
  Ref<GameObject> muteMusicObj, unmuteMusicObj;  // music off / on
  Ref<GameObject> vibrationObj, unVibrationObj;  // vibration on / off
  Ref<Image> flagImg;
  Ref<Text> langText;  // the language code beside the flag, "EN"
  // The fourteen language codes the flags are kept for, in row order.
  std::vector<std::string> keys{"en", "fr", "vi", "es", "gm", "in", "ita",
                                "jp", "kr", "ru", "tr", "ar", "pt", "id"};
  std::map<std::string, std::string> flagDict;  // code -> flag sprite
  std::string flagFolder = "flags/";            // the flags' sprite names: folder + code
  bool isSFXEnabled = true;
  // Plays the click once more when the effects come back on, so the player
  // hears the switch work.
  bool clickWhenSoundReturns = false;

  // Clicks of the switch buttons: a click sound, then the switch.
  void Sound();
  void Music();
  void Vibration();
  bool SFXToggle();
  bool MusicToggle();
  bool VibrationToggle();
  // The language button: the language panel when the game has one, else a
  // message that it is coming.
  void OpenLanguage();

  // Shows every switch as stored and the stored language's flag.
  void RefreshIcons();
  // A text of the panel's own that follows language switches.
  void AddFixedText(Text* text, std::string_view key, std::string_view fallback);
  void OnDestroy() override;

  static void Reflect(TypeBuilder<SwitchPanel>& t);

 protected:
  // Fills flagDict and follows language switches; call from PostInit.
  void SetUpFlags();
  virtual void OnLanguageChanged();
  void RefreshFlag();
  static void ShowPair(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn);

 private:
  struct FixedText {
    Ref<Text> text;
    std::string key, fallback;
  };
  std::vector<FixedText> fixedTexts_;
  int languageListener_ = 0;
};

}  // namespace tov
