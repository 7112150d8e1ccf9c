#pragma once
#include <functional>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/screens/panel.h"

namespace tov {

// Asks before the game ends: Quit() ends the application, Close() (the
// cancel button or the back key) keeps playing. SetUp only gives the HUD
// its back permission back; the panel is opened with Show().
class QuitPanel : public Panel {
 public:
  static inline Ref<QuitPanel> Instance;
  // Ends the application; the front end that owns the window sets it.
  // Without one, Quit() only writes a log line.
  static inline std::function<void()> quitApplication;

  Ref<Text> messageText;

  void Close() override;
  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;

  void SetUp();
  void Quit();

  static void Reflect(TypeBuilder<QuitPanel>& t) {
    t.Base<Panel>().Field("messageText", &QuitPanel::messageText).Method("Quit", &QuitPanel::Quit);
  }
};

}  // namespace tov
