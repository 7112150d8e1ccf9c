/*
 * Gives the HUD its back permission again when the quit prompt is set up or closed, and passes a
 * confirmed quit on to the application's callback.
 */
#include "game/screens/quit_panel.h"

#include "engine/core/log.h"
#include "game/screens/game_ui.h"

namespace tov {
namespace {

void LetTheHudBack() {
  if (GameUI* hud = GameUI::Instance.get()) hud->canBack = true;
}

}  // namespace

void QuitPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void QuitPanel::SetUp() {
  LetTheHudBack();
}

void QuitPanel::Close() {
  Panel::Close();
  LetTheHudBack();
}

void QuitPanel::Quit() {
  // Calling an empty std::function throws, hence the test.
  if (quitApplication)
    quitApplication();
  else
    Log::Info("quit asked for, but nothing ends the application here", name());
}

TOV_REGISTER_COMPONENT(QuitPanel)

}  // namespace tov
