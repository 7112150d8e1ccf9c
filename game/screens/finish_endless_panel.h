#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"

namespace tov {

// The end-of-content panel: shown when a family has no further level (or
// the requested level cannot be found).
class FinishEndlessPanel : public Panel {
 public:
  static inline Ref<FinishEndlessPanel> Instance;

  Ref<Text> messageText;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;

  void SetUp(const std::string& message);
  // Leaves the home screen set up and shown behind it.
  void Close() override;

  static void Reflect(TypeBuilder<FinishEndlessPanel>& t) {
    t.Base<Panel>().Field("messageText", &FinishEndlessPanel::messageText);
  }
};

}  // namespace tov
