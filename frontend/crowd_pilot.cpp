/*
 * Feeds a bot the state of the current run and passes its decisions to a simulated finger, frame
 * by frame. The track scan, the finger and the start time belong to one play copy of a level and
 * are rebuilt when another copy appears.
 */
#include "frontend/crowd_pilot.h"

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/level_map.h"
#include "game/run/player_controller.h"
#include "game/run/run_context.h"
#include "game/sim/bot.h"
#include "game/sim/finger.h"
#include "game/sim/track_scan.h"

namespace tov::frontend {
namespace {

GameObject* PlayCopy() {
  const LevelManager* levels = LevelManager::Instance.get();
  const LevelMap* map = levels ? levels->selectedLevelMap.get() : nullptr;
  return map ? map->content.get() : nullptr;
}

}  // namespace

CrowdPilot::CrowdPilot(World& world, const std::string& botName)
    : world_(world), botName_(botName), bot_(sim::MakeBot(botName)) {}

CrowdPilot::~CrowdPilot() = default;

void CrowdPilot::Forget() {
  track_.reset();
  finger_.reset();
  trackOf_ = nullptr;
  bot_ = sim::MakeBot(botName_);  // a fresh bot for every run
}

void CrowdPilot::Frame() {
  if (!bot_) return;
  const GameController* game = GameController::Instance.get();
  GameObject* copy = PlayCopy();
  const bool running = game && game->isStart && !game->isLevelDone && copy;
  if (!running) {
    if (finger_) {
      // Drops any drag still to be made and lets the finger lift, so that no touch stays down
      // after the run.
      finger_->SetPending(0.0f);
      finger_->LiftWhenDone();
      finger_->Frame();
    }
    // A finished level that still counts as started keeps its finger, which may need more frames
    // to lift.
    if (!game || !game->isStart) Forget();
    return;
  }
  if (!track_ || trackOf_ != copy) {
    Forget();
    track_ = std::make_unique<sim::TrackScan>(sim::TrackScan::Of(copy));
    trackOf_ = copy;
    finger_ =
        std::make_unique<sim::Finger>(*world_.GetSystem<InputState>(),
                                      static_cast<float>(world_.GetSystem<ScreenState>()->width()));
    startTime_ = world_.time();
  }
  sim::BotView view;
  view.track = track_.get();
  view.crowd = PlayerController::Instance.get();
  view.t = world_.time() - startTime_;
  view.levelDone = game->isLevelDone;
  view.movementPerSwipe = Tuning().movementPerSwipe;
  view.maxRangeX = Tuning().maxRangeX;
  // The bot decides first, so that the finger acts on its decision in this same frame.
  bot_->Frame(view, *finger_);
  finger_->Frame();
}

}  // namespace tov::frontend
