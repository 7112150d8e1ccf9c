#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/levelflow/level_manager.h"
#include "game/run/game_info.h"

namespace tov {

// The level play controller, as far as the run needs it: the tuning record,
// the run flags and the win / loss hand-over from the map. Set-up, stored
// progress and the timed win and lose sequences come with the level flow.
class GameController : public Component {
 public:
  static inline Ref<GameController> Instance;

  Ref<LevelManager> levelManager;
  GameInfo gameInfo;
  bool isPlaying = false;    // a level is prepared and not cleared
  bool isLevelDone = false;  // the run is over; the crowd ignores touches
  bool isStart = false;      // the crowd has started running

  void Awake() override;
  void FinishLevel();
  void GameOver();

  static void Reflect(TypeBuilder<GameController>& t) {
    t.Field("levelManager", &GameController::levelManager)
        .Field("gameInfo", &GameController::gameInfo)
        .Field("isPlaying", &GameController::isPlaying);
  }
};

}  // namespace tov
