#pragma once
#include <string>

#include "engine/core/field_codec.h"
#include "game/foundation/game_event.h"

namespace tov {

// One level's map: the single place where a run is declared won or lost.
// The play copy, template handling and hints are built with the level
// catalogue; for now the map carries the win and loss hand-over.
class LevelMap : public Component {
 public:
  int level = -1;
  bool isFinished = false;  // the run on this map has been won or lost

  virtual void Finish();
  virtual void Lose();

  static void Reflect(TypeBuilder<LevelMap>& t) { t.Field("level", &LevelMap::level); }
};

class TangloLevelMap : public LevelMap {
 public:
  // Raised once when a run on any map is won / lost.
  static inline GameEvent OnWinGame;
  static inline GameEvent OnLoseGame;

  void Finish() override;
  void Lose() override;

  static void Reflect(TypeBuilder<TangloLevelMap>& t) { t.Base<LevelMap>(); }

 private:
  Routine LoseRoutine();
};

}  // namespace tov
