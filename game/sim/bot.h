#pragma once
// Players for the simulation. Before every frame the driver hands the bot
// the run as it stands; the bot answers only through its finger.
#include <memory>
#include <string>
#include <vector>

#include "game/sim/finger.h"
#include "game/sim/track_scan.h"

namespace tov {
class PlayerController;
}

namespace tov::sim {

struct BotView {
  PlayerController* crowd = nullptr;
  const TrackScan* track = nullptr;
  double t = 0;  // game seconds since the first tap
  bool levelDone = false;
  float movementPerSwipe = 0.013f;  // scene units per screen pixel
  float maxRangeX = 4.0f;
};

class Bot {
 public:
  virtual ~Bot() = default;
  virtual void Frame(const BotView& view, Finger& finger) = 0;
};

// Never touches the screen.
class IdleBot : public Bot {
 public:
  void Frame(const BotView&, Finger&) override {}
};

// Plays the drags of a script: at game time `t`, a drag of `dx` pixels.
struct ScriptedDrag {
  double t = 0;
  float dx = 0;
};
class ScriptBot : public Bot {
 public:
  explicit ScriptBot(std::vector<ScriptedDrag> drags);
  void Frame(const BotView& view, Finger& finger) override;

 private:
  std::vector<ScriptedDrag> drags_;
  size_t next_ = 0;
};

// Reads the track ahead: steers into the gate panel that leaves the larger
// crowd (or through a skip panel when both panels lose members), keeps the
// whole crowd clear of every killer's reach, and picks up coins when
// nothing else is near.
class GreedyBot : public Bot {
 public:
  void Frame(const BotView& view, Finger& finger) override;
};

// "greedy", "idle"; null for an unknown name.
std::unique_ptr<Bot> MakeBot(const std::string& name);
const std::vector<std::string>& BotNames();

}  // namespace tov::sim
