#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

class Text;

// A text shown from a localization key. A panel is built once per scene, in
// the language of that moment, and opened maybe after the player picked
// another one: the label takes the current language's text (and font) each
// time its object is enabled, and at every language switch while it is.
class LocalizedLabel : public Component {
 public:
  Ref<Text> text;
  std::string key, fallback;

  // Shows the key's text on `text` now and keeps it in the current language;
  // `fallback` shows while no vocabulary has the key.
  static LocalizedLabel* Bind(Text* text, std::string key, std::string fallback);
  // The same with what `text` shows now as the fallback (the builders write
  // the English text first).
  static LocalizedLabel* Bind(Text* text, std::string key);
  // The same for the label of a button the UI builders made (its "Label"
  // child); null, with a warning, when it has none.
  static LocalizedLabel* BindLabelOf(Component* button, std::string key);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();

  static void Reflect(TypeBuilder<LocalizedLabel>& t) {
    t.Field("text", &LocalizedLabel::text)
        .Field("key", &LocalizedLabel::key)
        .Field("fallback", &LocalizedLabel::fallback);
  }

 private:
  void StopListening();
  int listener_ = 0;
};

}  // namespace tov
