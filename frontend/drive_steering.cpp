#include "frontend/drive_steering.h"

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

DriveSteering::DriveSteering() = default;
DriveSteering::~DriveSteering() = default;

void DriveSteering::LetGo() {
  if (finger_) {
    finger_->SetPending(0.0f);
    finger_->LiftWhenDone();
    finger_->Frame();
  }
  bot_.reset();
  finger_.reset();
}

void DriveSteering::SetMode(World&, Mode mode) {
  if (mode == mode_) return;
  LetGo();
  mode_ = mode;
}

void DriveSteering::Frame(World& world) {
  const GameController* game = GameController::Instance.get();
  GameObject* copy = PlayCopy();
  const bool running = game != nullptr && game->isStart && copy != nullptr;
  if (!running) {
    LetGo();
    track_.reset();
    runCopy_.Reset();
    return;
  }
  if (!track_ || runCopy_.get() != copy) {
    // A new run: read its track as the player sees it at the start.
    LetGo();
    track_ = std::make_unique<sim::TrackScan>(sim::TrackScan::Of(copy));
    runCopy_.Reset(copy);
    runStart_ = world.time();
  }
  if (mode_ == Mode::Off) return;
  if (!bot_) {
    bot_ = sim::MakeBot(mode_ == Mode::Greedy ? "greedy" : "idle");
    finger_ =
        std::make_unique<sim::Finger>(*world.GetSystem<InputState>(),
                                      static_cast<float>(world.GetSystem<ScreenState>()->width()));
  }
  sim::BotView view;
  view.track = track_.get();
  view.crowd = PlayerController::Instance.get();
  view.t = world.time() - runStart_;
  view.levelDone = game->isLevelDone;
  view.movementPerSwipe = Tuning().movementPerSwipe;
  view.maxRangeX = Tuning().maxRangeX;
  bot_->Frame(view, *finger_);
  finger_->Frame();
}

}  // namespace tov::frontend
