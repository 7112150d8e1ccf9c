#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/screens/home.h"

namespace tov {

// Builds the home screen for the app controller: its set-up, then its show,
// which prepares the next level behind it. The app controller reaches the
// home screen only through here.
class MenuController : public Component {
 public:
  static inline Ref<MenuController> Instance;

  Ref<Home> home;

  void Awake() override;
  void OnDestroy() override;

  void SetUp();

  static void Reflect(TypeBuilder<MenuController>& t) {
    t.Field("home", &MenuController::home).Method("SetUp", &MenuController::SetUp);
  }
};

}  // namespace tov
