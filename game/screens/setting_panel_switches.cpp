/*
 * Stores the player's switches, puts them into effect and shows them on the panels that share
 * them. A click goes from the button's method to a toggle, which reverses the stored value through
 * PlayerSwitches, and the result picks which of two objects is visible. State is read from
 * PlayerPrefs each time, so panels showing the same switch agree once refreshed. The flag and the
 * registered texts follow the language through a listener that SetUpFlags adds and OnDestroy
 * removes.
 */
#include "game/screens/setting_panel_switches.h"

#include <cctype>
#include <string>

#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_table.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/foundation/my_debug.h"
#include "game/screens/language_panel.h"
#include "game/screens/message_panel.h"


namespace tov {
namespace {

// Where the language code stands when the flag is at its left.
constexpr float kCodeBesideFlag = 55.0f;

// Each std::get asks for the type the switch has just established. The last return covers a type
// outside the listed cases.
std::string Describe(const StoreValue& value) {
  switch (TypeOf(value)) {
    case StoreValueType::Int:
      return "the int " + std::to_string(std::get<int32_t>(value));
    case StoreValueType::Float:
      return "the float " + std::to_string(std::get<float>(value));
    case StoreValueType::String:
      return "the text \"" + std::get<std::string>(value) + "\"";
  }
  return "an unknown value";
}

}  // namespace

// ---------------------------------------------------------------- PlayerSwitches

bool PlayerSwitches::IsOn(std::string_view key, bool defaultOn) {
  // A key that was never stored gives the default and writes nothing. A stored 7 with defaultOn
  // true is logged, overwritten with 1 and read as on, so the next read finds a valid value and
  // the warning does not repeat.
  const std::optional<StoreValue> stored = PlayerPrefs::Store().Find(key);
  if (!stored) return defaultOn;
  if (TypeOf(*stored) == StoreValueType::Int) {
    const int32_t v = std::get<int32_t>(*stored);
    if (v == 0 || v == 1) return v == 1;
  }
  Log::Warning("settings: the stored \"" + std::string(key) + "\" holds " + Describe(*stored) +
               ", not 0 or 1; it is reset to " + (defaultOn ? "1 (on)" : "0 (off)"));
  Store(key, defaultOn);
  return defaultOn;
}

void PlayerSwitches::Store(std::string_view key, bool on) {
  PlayerPrefs::SetInt(key, on ? 1 : 0);
}

void PlayerSwitches::SetSound(bool on) {
  Store(kSound, on);
  // Storing alone would let effects that are already playing run on, so they are stopped here.
  if (!on)
    if (SoundManager* sound = SoundManager::Instance.get()) sound->StopSFX();
}

// The choice is stored even when there is no sound manager to act on it. Music is paused, not
// stopped, so that ContinueMusic can take it up again.
void PlayerSwitches::SetMusic(bool on) {
  Store(kMusic, on);
  SoundManager* sound = SoundManager::Instance.get();
  if (!sound) return;
  if (on)
    sound->ContinueMusic();
  else
    sound->PauseMusic();
}

void PlayerSwitches::SetVibration(bool on) {
  Store(kVibration, on);
}

void PlayerSwitches::SetLowGraphics(bool on) {
  Store(kLowSettings, on);
  ApplyLowGraphics();
}

// Reads the setting back through IsOn, so an invalid stored value is repaired here too. The scale
// is 0.5 with low graphics on and 1 otherwise.
void PlayerSwitches::ApplyLowGraphics() {
  Screen::SetRenderScale(IsOn(kLowSettings, false) ? kLowRenderScale : 1.0f);
}

// ---------------------------------------------------------------- SwitchPanel

void SwitchPanel::ShowPair(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn) {
  // The two objects always get opposite states, and either Ref may be empty on a panel that lacks
  // that look.
  if (GameObject* go = on.get()) go->SetActive(isOn);
  if (GameObject* go = off.get()) go->SetActive(!isOn);
}

// With a stored 1 the toggle gives false: SetSound stops the effects, the second click is skipped
// and muteObj appears. With a stored 0 unmuteObj appears, after a second click if the panel asks
// for one.
void SwitchPanel::Sound() {
  PlayClickSound();
  const bool on = SFXToggle();
  if (on && clickWhenSoundReturns) PlayClickSound();
  ShowPair(unmuteObj, muteObj, on);
}

void SwitchPanel::Music() {
  PlayClickSound();
  MyDebug::Log("Music");
  ShowPair(unmuteMusicObj, muteMusicObj, MusicToggle());
}

void SwitchPanel::Vibration() {
  PlayClickSound();
  MyDebug::Log("Vibration");
  ShowPair(vibrationObj, unVibrationObj, VibrationToggle());
}

// Reverses the stored value, not the field, and counts a missing value as on, so the very first
// press switches the effects off.
bool SwitchPanel::SFXToggle() {
  isSFXEnabled = !PlayerSwitches::IsOn(PlayerSwitches::kSound, true);
  PlayerSwitches::SetSound(isSFXEnabled);
  return isSFXEnabled;
}

bool SwitchPanel::MusicToggle() {
  const bool on = !PlayerSwitches::IsOn(PlayerSwitches::kMusic, true);
  PlayerSwitches::SetMusic(on);
  return on;
}

bool SwitchPanel::VibrationToggle() {
  const bool on = !PlayerSwitches::IsOn(PlayerSwitches::kVibration, true);
  PlayerSwitches::SetVibration(on);
  return on;
}

void SwitchPanel::OpenLanguage() {
  PlayClickSound();
  if (LanguagePanel* languages = LanguagePanel::Instance.get()) {
    languages->SetUp(false);
    return;
  }
  if (MessagePanel* box = MessagePanel::Instance.get())
    box->SetUp(Localization::Get("/Message/ComingSoonText", "Coming soon!"),
               Localization::Get("/Settings/LanguageText", "Language"), false);
}

// The low-graphics pair is not covered here; SettingPanel shows it itself in InitData.
void SwitchPanel::RefreshIcons() {
  isSFXEnabled = PlayerSwitches::IsOn(PlayerSwitches::kSound, true);
  ShowPair(unmuteObj, muteObj, isSFXEnabled);
  ShowPair(unmuteMusicObj, muteMusicObj, PlayerSwitches::IsOn(PlayerSwitches::kMusic, true));
  ShowPair(vibrationObj, unVibrationObj, PlayerSwitches::IsOn(PlayerSwitches::kVibration, true));
  RefreshFlag();
}

void SwitchPanel::SetUpFlags() {
  // The map is rebuilt on each call, so later changes to `keys` or `flagFolder` need another call
  // to count. The listener is added just once, with an id of 0 standing for none.
  flagDict.clear();
  for (const std::string& code : keys) flagDict[code] = flagFolder + code;
  if (languageListener_ != 0) return;
  // The callback holds a Ref instead of a bare pointer, so it does nothing if the panel can no
  // longer be reached.
  Ref<SwitchPanel> self(this);
  languageListener_ = Localization::AddLanguageChangedListener([self] {
    if (SwitchPanel* panel = self.get()) panel->OnLanguageChanged();
  });
}

// This only records the text. Its wording stays as the caller left it until the next language
// change.
void SwitchPanel::AddFixedText(Text* text, std::string_view key, std::string_view fallback) {
  fixedTexts_.push_back({Ref<Text>(text), std::string(key), std::string(fallback)});
}

void SwitchPanel::OnLanguageChanged() {
  for (FixedText& f : fixedTexts_)
    if (Text* t = f.text.get()) t->SetText(Localization::Get(t, f.key, f.fallback));
  RefreshFlag();
}

void SwitchPanel::RefreshFlag() {
  std::string code =
      PlayerPrefs::GetString(Localization::kLanguageKey, Localization::kDefaultLanguage);
  auto it = flagDict.find(code);
  if (it == flagDict.end()) {
    // A code the flags do not know (a language of a later version) shows
    // the default language's flag rather than none.
    Log::Warning("settings: no flag for the stored language \"" + code + "\"; showing \"" +
                 std::string(Localization::kDefaultLanguage) + "\"");
    code = std::string(Localization::kDefaultLanguage);
    // This second lookup can fail as well, if `keys` lacks the default language; the sprite name
    // is then empty and no flag is shown.
    it = flagDict.find(code);
  }
  // Without its picture a flag would be a white box: the code stands alone.
  const std::string sprite = it != flagDict.end() ? it->second : "";
  // For "en" the sprite is "flags/en". If the table has it, the flag shows and "EN" stands at x
  // 55; if not, the flag's object is hidden and the text moves to x 0.
  const bool hasFlag = !sprite.empty() && SpriteTable::Get().Find(sprite) != nullptr;
  if (Image* flag = flagImg.get()) {
    flag->SetSprite(sprite);
    flag->gameObject()->SetActive(hasFlag);
  }
  if (Text* label = langText.get()) {
    if (auto* rect = label->gameObject()->GetComponent<RectTransform>())
      rect->anchoredPosition.x = hasFlag ? kCodeBesideFlag : 0.0f;
    std::string upper = code;
    // std::toupper is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast to unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    label->SetText(upper);
  }
}

// Setting the id back to 0 makes a second call harmless and lets SetUpFlags subscribe again. A
// derived class that overrides this has to call it, or the listener stays registered.
void SwitchPanel::OnDestroy() {
  if (languageListener_ != 0) Localization::RemoveLanguageChangedListener(languageListener_);
  languageListener_ = 0;
}

// flagDict is left out because SetUpFlags derives it from `keys` and `flagFolder`, which are
// registered.
void SwitchPanel::Reflect(TypeBuilder<SwitchPanel>& t) {
  t.Base<Panel>()
      .Field("muteObj", &SwitchPanel::muteObj)
      .Field("unmuteObj", &SwitchPanel::unmuteObj)
      .Field("muteMusicObj", &SwitchPanel::muteMusicObj)
      .Field("unmuteMusicObj", &SwitchPanel::unmuteMusicObj)
      .Field("vibrationObj", &SwitchPanel::vibrationObj)
      .Field("unVibrationObj", &SwitchPanel::unVibrationObj)
      .Field("flagImg", &SwitchPanel::flagImg)
      .Field("langText", &SwitchPanel::langText)
      .Field("keys", &SwitchPanel::keys)
      .Field("flagFolder", &SwitchPanel::flagFolder)
      .Method("Sound", &SwitchPanel::Sound)
      .Method("Music", &SwitchPanel::Music)
      .Method("Vibration", &SwitchPanel::Vibration)
      .Method("OpenLanguage", &SwitchPanel::OpenLanguage);
}

TOV_REGISTER_COMPONENT(SwitchPanel)

}  // namespace tov
