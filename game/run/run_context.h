#pragma once
#include "game/levelflow/game_controller.h"
#include "game/run/game_info.h"

namespace tov {

// The tuning record of the level play controller, read afresh at every call
// (the built-in defaults when no controller exists, e.g. in a bare test).
const GameInfo& Tuning();

// Win and loss go to the loaded level map, if there is one.
void FinishLevelMap();
void LoseLevelMap();

}  // namespace tov
