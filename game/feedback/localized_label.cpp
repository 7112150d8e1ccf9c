/*
 * Ties a Text to a localization key: Bind attaches the component to the text's own object, fills
 * in its fields and calls Refresh, which does the lookup. OnEnable refreshes again and subscribes
 * to language changes; OnDisable and OnDestroy both end that subscription through StopListening.
 * In listener_, 0 means not subscribed.
 */
#include "game/feedback/localized_label.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/feedback/localization.h"

namespace tov {

LocalizedLabel* LocalizedLabel::Bind(Text* text, std::string key, std::string fallback) {
  auto* label = text->gameObject()->AddComponent<LocalizedLabel>();
  label->text.Reset(text);
  label->key = std::move(key);
  label->fallback = std::move(fallback);
  label->Refresh();
  return label;
}

LocalizedLabel* LocalizedLabel::Bind(Text* text, std::string key) {
  std::string fallback = text->text;
  return Bind(text, std::move(key), std::move(fallback));
}

LocalizedLabel* LocalizedLabel::BindLabelOf(Component* button, std::string key) {
  Transform* label = button->transform()->Find("Label");
  Text* text = label ? label->gameObject()->GetComponent<Text>() : nullptr;
  if (!text) {
    Log::Warning("no label to show \"" + key + "\" on", button->gameObject()->name);
    return nullptr;
  }
  return Bind(text, std::move(key));
}

void LocalizedLabel::OnEnable() {
  Refresh();
  if (listener_ != 0) return;
  // The listener holds a Ref instead of a bare this, so a call that finds the component gone does
  // nothing.
  Ref<LocalizedLabel> self(this);
  listener_ = Localization::AddLanguageChangedListener([self] {
    if (LocalizedLabel* me = self.get()) me->Refresh();
  });
}

void LocalizedLabel::OnDisable() { StopListening(); }

void LocalizedLabel::OnDestroy() { StopListening(); }

void LocalizedLabel::StopListening() {
  if (listener_ != 0) Localization::RemoveLanguageChangedListener(listener_);
  listener_ = 0;
}

void LocalizedLabel::Refresh() {
  // With an empty key the text stays as it is.
  if (Text* t = text.get(); t && !key.empty()) t->SetText(Localization::Get(t, key, fallback));
}

TOV_REGISTER_COMPONENT(LocalizedLabel)

}  // namespace tov
