/*
 * Polls three keys each frame and forwards them to the crowd controller, if there is one.
 */
#include "game/run/game_handler.h"

#include "engine/input/input.h"
#include "game/run/player_controller.h"

namespace tov {

void GameHandler::Update() {
  PlayerController* crowd = PlayerController::Instance.get();
  if (Input::GetKeyDown(Key::F1) && crowd) crowd->StartGame();
  // Compared as float, so a count of 2.5 adds three members (k = 0, 1, 2).
  if (Input::GetKeyDown(Key::F2) && crowd)
    for (int k = 0; static_cast<float>(k) < count; ++k) crowd->AddCharacter();
  if (Input::GetKeyDown(Key::F3)) {
    if (crowd) crowd->StopMove();
    i += 1.0f;
  }
}

TOV_REGISTER_COMPONENT(GameHandler)

}  // namespace tov
