/*
 * Runs the language choice: the stored language code is the one source of truth, and the label
 * colours are worked out from it. PostInit() settles that code, names the rows and fills `dict`,
 * which UpdateSelected() needs to find the row to highlight. A click on a row goes through
 * LanguageOption::Pick() to the panel registered as Instance, whose Select() stores the code and
 * switches the language. SetUp() turns the game's tapping off and Deactive() turns it on again.
 */
#include "game/screens/language_panel.h"

#include "engine/store/player_prefs.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"
#include "game/services/fire_base_manager.h"

namespace tov {
namespace {

void SetCanTap(bool canTap) {
  if (GameController* game = GameController::Instance.get()) game->canTap = canTap;
}

}  // namespace

std::string_view LanguagePanel::DetectedLanguage(SystemLanguage deviceLanguage) {
  switch (deviceLanguage) {
    case SystemLanguage::English:
      return "en";
    case SystemLanguage::Vietnamese:
      return "vi";
    case SystemLanguage::Spanish:
      return "es";
    case SystemLanguage::German:
      return "gm";
    case SystemLanguage::Italian:
      return "ita";
    case SystemLanguage::Japanese:
      return "jp";
    case SystemLanguage::Korean:
      return "kr";
    case SystemLanguage::Russian:
      return "ru";
    case SystemLanguage::French:
      return "fr";
    case SystemLanguage::Turkish:
      return "tr";
    case SystemLanguage::Arabic:
      return "ar";
    case SystemLanguage::Portuguese:
      return "pt";
    case SystemLanguage::Indonesian:
      return "id";
    default:
      // PostInit() stores nothing for an empty code, so an earlier stored value or the default
      // language applies.
      return {};
  }
}

void LanguagePanel::PostInit() {
  if (PlayerPrefs::GetInt(Localization::kFirstLangKey, 0) == 0) {
    const std::string_view code = DetectedLanguage(Localization::DeviceLanguage());
    if (!code.empty()) PlayerPrefs::SetString(Localization::kLanguageKey, code);
    // Set even when no language was detected, so the detection runs only once per set of stored
    // preferences.
    PlayerPrefs::SetInt(Localization::kFirstLangKey, 1);
  }
  Localization::SwitchLanguage(
      PlayerPrefs::GetString(Localization::kLanguageKey, Localization::kDefaultLanguage));

  const auto languages = Localization::Languages();
  texts.clear();
  dict.clear();
  if (Transform* rows = holder.get()) {
    const int count = rows->childCount();
    texts.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      Text* label = rows->GetChild(i)->gameObject()->GetComponentInChildren<Text>(true);
      // A row without a label keeps an empty entry, so index i still means row i and language i.
      texts[static_cast<size_t>(i)].Reset(label);
      if (label && static_cast<size_t>(i) < languages.size())
        label->SetText(std::string(languages[static_cast<size_t>(i)].name));
    }
  }
  // Pairs codes with labels by position and stops at the shorter list: with 14 languages and 12
  // rows, the last two codes get no entry.
  for (size_t i = 0; i < texts.size() && i < languages.size(); ++i)
    dict[std::string(languages[i].code)] = texts[i];
  RefreshTitle();
  // A panel that never opened gets no OnDestroy: the callback holds a weak
  // reference, so it outlives the panel harmlessly.
  if (languageListener_ == 0)
    languageListener_ = Localization::AddLanguageChangedListener([self = Ref<LanguagePanel>(this)] {
      if (LanguagePanel* panel = self.get()) panel->RefreshTitle();
    });
  Instance.Reset(this);
}

void LanguagePanel::OnDestroy() {
  if (languageListener_ != 0) Localization::RemoveLanguageChangedListener(languageListener_);
  languageListener_ = 0;
  // Another panel may have registered since; its registration must survive this one's end.
  if (Instance.get() == this) Instance.Reset();
}

void LanguagePanel::RefreshTitle() {
  if (Text* title = titleText.get())
    title->SetText(Localization::Get(title, "/Language/LangugeText", "Language"));
}

void LanguagePanel::SetUp(bool isFirst) {
  // Stays off until Deactive(); Close() itself does not turn it back on here.
  SetCanTap(false);
  first = isFirst;
  UpdateSelected();
  if (!first) LogAnalyticsEvent("Panel_LanguageOpen");
  Show();
}

void LanguagePanel::UpdateSelected() {
  // All labels go back to grey first, since the one highlighted before is not remembered.
  for (Ref<Text>& label : texts)
    if (Text* t = label.get()) t->color = defC;
  const std::string stored =
      PlayerPrefs::GetString(Localization::kLanguageKey, Localization::kDefaultLanguage);
  if (auto it = dict.find(stored); it != dict.end())
    if (Text* t = it->second.get()) t->color = pickC;
}

void LanguagePanel::Select(const std::string& key) {
  // Must come before UpdateSelected(), which reads the stored code back; otherwise the previous
  // row would be highlighted.
  PlayerPrefs::SetString(Localization::kLanguageKey, key);
  Localization::SwitchLanguage(key);
  UpdateSelected();
  LogAnalyticsEvent("Panel_LanguageSwitch_" + key);
  PlayClickSound();
}

void LanguagePanel::Close() {
  Panel::Close();
  PlayClickSound();
}

void LanguagePanel::Deactive() {
  SetCanTap(true);
  Panel::Deactive();
}

void LanguageOption::Pick() {
  if (LanguagePanel* panel = LanguagePanel::Instance.get()) panel->Select(code);
}

TOV_REGISTER_COMPONENT(LanguagePanel)
TOV_REGISTER_COMPONENT(LanguageOption)

}  // namespace tov
