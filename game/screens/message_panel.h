#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"

namespace tov {

// The general message box. Callers pass texts already localized; the usual
// title is the text of "/Common/MessageText". Tapping the run is off while
// it is open.
class MessagePanel : public Panel {
 public:
  static inline Ref<MessagePanel> Instance;

  Ref<Text> messageText;
  Ref<Text> titleText;

  void Deactive() override;
  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;

  void SetUp(const std::string& message, const std::string& title, bool overrideBack);

  static void Reflect(TypeBuilder<MessagePanel>& t) {
    t.Base<Panel>()
        .Field("messageText", &MessagePanel::messageText)
        .Field("titleText", &MessagePanel::titleText);
  }
};

}  // namespace tov
