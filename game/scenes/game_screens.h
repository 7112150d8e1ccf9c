#pragma once
// The game scene's screens: the UI canvas (1080 × 1920 reference) with the
// panel manager and every panel under it, the overlays, and the app
// controller with the menu controller and the back key. Built into a scene
// load after the level flow (GameScene::BuildInto).
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/loading_level.h"
#include "game/levelflow/menu_controller.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/panel_manager.h"

namespace tov {

class SceneBuild;

struct GameScreens {
  Ref<Canvas> canvas;
  Ref<PanelManager> panels;
  Ref<BackButtonController> back;
  Ref<Controller> app;
  Ref<MenuController> menu;
  Ref<LoadingLevel> loadingLevel;
};

// The objects made at the top of the scene are added to `roots`; the win
// fireworks stand in front of `cameraView` (the main camera, or null).
GameScreens BuildGameScreens(SceneBuild& build, std::vector<Ref<GameObject>>& roots,
                             Transform* cameraView);

}  // namespace tov
