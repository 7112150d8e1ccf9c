#pragma once
#include <memory>
#include <string>

namespace tov {
class GameObject;
class World;
namespace sim {
class Bot;
class Finger;
struct TrackScan;
}  // namespace sim
}  // namespace tov

namespace tov::frontend {

// Lets one of the simulation's bots steer every run of a world that plays
// the whole game: from the run's first tap to its end it drags through the
// world's input like a player's finger. Starting runs and pressing buttons
// is left to whoever plays the screens.
class CrowdPilot {
 public:
  // botName: "greedy" or "idle" (sim::BotNames()).
  CrowdPilot(World& world, const std::string& botName);
  ~CrowdPilot();
  CrowdPilot(const CrowdPilot&) = delete;
  CrowdPilot& operator=(const CrowdPilot&) = delete;

  bool valid() const { return static_cast<bool>(bot_); }
  // Call before every frame.
  void Frame();

 private:
  void Forget();

  World& world_;
  std::string botName_;
  std::unique_ptr<sim::Bot> bot_;
  std::unique_ptr<sim::TrackScan> track_;
  std::unique_ptr<sim::Finger> finger_;
  const GameObject* trackOf_ = nullptr;  // the play copy the scan was taken of
  double startTime_ = 0.0;
};

}  // namespace tov::frontend
