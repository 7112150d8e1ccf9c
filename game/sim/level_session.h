#pragma once
// The game scene a simulated run needs (level play controller with its
// catalogue, the member pools) and the level prepared in it, ready for the
// first tap.
#include <string>

#include "game/foundation/game_mode.h"

namespace tov {
class GameController;
class GameObject;
class LevelManager;
class PlayerController;
class World;
}  // namespace tov

namespace tov::sim {

class LevelSession {
 public:
  // Builds the scene in `world` and sets the level up; false with `error`
  // naming what is missing or broken.
  bool Open(World& world, GameMode mode, int level, const std::string& levelFile,
            std::string& error);

  GameObject* playCopy() const;
  PlayerController* crowd() const;
  GameController* game() const;

 private:
  GameObject* copy_ = nullptr;
};

}  // namespace tov::sim
