#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

// The app controller of the game scene, as far as the level flow needs it:
// the way back to the home screen. Start-up, the menus' level starts and the
// family unlocks come with the app controller feature.
class Controller : public Component {
 public:
  static inline Ref<Controller> Instance;

  void Awake() override;
  void OnDestroy() override;

  // Clears the finished level's flag and builds the home screen (once the
  // home screen exists).
  void SetUpHome();
  void SetUp() { SetUpHome(); }

  static void Reflect(TypeBuilder<Controller>& t) { t.Method("SetUpHome", &Controller::SetUpHome); }
};

}  // namespace tov
