#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/system_language.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"

namespace tov {

// The list of the fourteen interface languages, one row per language under
// `holder` in the order of Localization::Languages(). Picking a row switches
// the game's language at once and keeps the panel open; the stored
// language's label is orange, the others grey. A stored "cn" (a Chinese
// device) has no row, so no label is orange until the player picks one.
class LanguagePanel : public Panel {
 public:
  static inline Ref<LanguagePanel> Instance;

  std::vector<Ref<Text>> texts;           // one label per row, in row order
  std::map<std::string, Ref<Text>> dict;  // code -> its row's label
  TransformRef holder;                    // parent of the rows
  Ref<Text> titleText;                    // follows the language
  bool first = false;                     // opened as part of the first-run flow
  glm::vec4 defC{135 / 255.0f, 135 / 255.0f, 135 / 255.0f, 1.0f};
  glm::vec4 pickC{1.0f, 121 / 255.0f, 50 / 255.0f, 1.0f};

  // The panel's own first-launch detection (it has no effect once the
  // language component's has run), the switch to the stored language, the
  // row labels; then registers as Instance.
  void PostInit() override;
  void OnDestroy() override;

  void SetUp(bool first);
  void Select(const std::string& key);
  void UpdateSelected();
  void Close() override;
  void Deactive() override;

  // The code the panel's detection picks for a device language; empty when
  // it picks none. Unlike the language component's list this one knows
  // French, Turkish, Arabic, Portuguese and Indonesian, and not Chinese.
  static std::string_view DetectedLanguage(SystemLanguage deviceLanguage);

  static void Reflect(TypeBuilder<LanguagePanel>& t) {
    t.Base<Panel>()
        .Field("texts", &LanguagePanel::texts)
        .Field("holder", &LanguagePanel::holder)
        .Field("titleText", &LanguagePanel::titleText)
        .Field("first", &LanguagePanel::first)
        .Field("defC", &LanguagePanel::defC)
        .Field("pickC", &LanguagePanel::pickC)
        .Method("UpdateSelected", &LanguagePanel::UpdateSelected);
  }

 private:
  void RefreshTitle();
  int languageListener_ = 0;
};

// One row of the language panel: its button's click selects `code`.
class LanguageOption : public Component {
 public:
  std::string code;

  void Pick();

  static void Reflect(TypeBuilder<LanguageOption>& t) {
    t.Field("code", &LanguageOption::code).Method("Pick", &LanguageOption::Pick);
  }
};

}  // namespace tov
