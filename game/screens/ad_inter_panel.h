#pragma once
#include <functional>

#include "engine/core/date_time.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/panel.h"

namespace tov {

// A full-screen offer of another app of ours, for a caller that wants an
// advertisement without the network. Shown at most every 3 minutes, to
// players with 50 levels or more, and never when that app is installed.
// While it is open the run is frozen and the music is quiet.
class AdInterPanel : public Panel {
 public:
  static inline Ref<AdInterPanel> Instance;
  // Sets the music volume and answers the one it replaced; the sound
  // manager's volume change, linked in by the scene.
  static inline std::function<float(float)> changeMusicVolume;

  float current = 1.0f;  // the music volume kept while the panel is open
  DateTime lastTime;

  void PostInit() override;
  void OnDestroy() override;
  void OnBack() override { Close(); }

  bool SetUp();
  void Close() override;
  void OpenURL();

  static void Reflect(TypeBuilder<AdInterPanel>& t) {
    t.Base<Panel>().Method("Close", &AdInterPanel::Close).Method("OpenURL", &AdInterPanel::OpenURL);
  }
};

}  // namespace tov
