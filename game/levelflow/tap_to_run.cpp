/*
 * Starts a waiting run from a tap once a chain of early returns has ruled out every other use of
 * that tap. The game's state is tested first, then what may lie in front of the track: home
 * screen, loading overlay, UI under the pointer and open panels.
 */
#include "game/levelflow/tap_to_run.h"

#include "engine/input/input.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/game_ui.h"
#include "game/screens/home.h"
#include "game/screens/panel_manager.h"

namespace tov {
namespace {

// A panel other than the HUD is open (or closing).
bool PanelOpen() {
  const PanelManager* manager = PanelManager::Instance.get();
  if (!manager) return false;
  for (const Ref<Panel>& p : manager->panels) {
    const Panel* panel = p.get();
    // The HUD is left out because it may already be showing while the level waits, and counting it
    // would block the tap.
    if (panel && panel != GameUI::Instance.get() && panel->gameObject()->activeInHierarchy())
      return true;
  }
  return false;
}

}  // namespace

void TapToRun::Update() {
  if (!Input::GetMouseButtonDown(0)) return;
  GameController* game = GameController::Instance.get();
  if (!game || !game->isPlaying || game->isStart || game->isLevelDone) return;
  // A level waiting behind the home screen starts from the home screen's tap.
  if (const Home* home = Home::Instance.get(); home && home->gameObject()->activeInHierarchy())
    return;
  const Controller* app = Controller::Instance.get();
  // Without an app controller the overlay and pointer tests are skipped and the tap can still
  // start the run.
  if (app) {
    const LoadingLevel* overlay = app->loadingLevel.get();
    if (overlay && overlay->gameObject()->activeInHierarchy()) return;
    if (app->IsPointerOverUIObject()) return;
  }
  if (PanelOpen()) return;
  GameUI* hud = GameUI::Instance.get();
  // A HUD that is already on is not set up a second time.
  if (hud && !hud->gameObject()->activeSelf()) hud->SetUp();
  game->StartRun();
}

TOV_REGISTER_COMPONENT(TapToRun)

}  // namespace tov
