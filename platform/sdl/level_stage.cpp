/*
 * Ties a level session to the objects that watch and play it. Open builds the session, the event
 * log and the recorder; Start scans the track, attaches the recorder to the play copy and sets the
 * crowd running. From then on the result and run time are read from the recorder, and DriveBot can
 * steer in place of a player. The world is borrowed and has to outlive the stage's use of it.
 */
#include "platform/sdl/level_stage.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "game/levelflow/game_controller.h"
#include "game/run/player_controller.h"
#include "game/run/run_context.h"
#include "game/sim/bot.h"
#include "game/sim/finger.h"
#include "game/sim/level_session.h"
#include "game/sim/run_event_log.h"
#include "game/sim/run_recorder.h"
#include "game/sim/track_scan.h"
#include "platform/sdl/crowd_follow_camera.h"

namespace tov::sdl {
namespace {
constexpr float kSettleStep = 0.02f;
// 15 steps of 0.02 s make 0.3 s, enough to pass that point.
constexpr int kSettleSteps = 15;  // the crowd's lead member shows again after 0.2 s
}  // namespace

// Both are defined here, where the sim types are complete, because the header only declares them
// and unique_ptr needs the full type to delete.
LevelStage::LevelStage() = default;
LevelStage::~LevelStage() = default;

bool LevelStage::Open(World& world, GameMode mode, int level, const std::string& levelFile, std::string& error) {
  world_ = &world;
  session_ = std::make_unique<sim::LevelSession>();
  if (!session_->Open(world, mode, level, levelFile, error)) return false;
  CrowdFollowCamera::Ensure(world);
  // The recorder refers to the log, so the log is made first; being declared first, it is also
  // destroyed after the recorder.
  log_ = std::make_unique<sim::RunEventLog>();
  recorder_ = std::make_unique<sim::RunRecorder>(world, *log_);
  return true;
}

void LevelStage::Settle() {
  if (world_ != nullptr) world_->StepFrames(kSettleSteps, kSettleStep);
}

// Needs a successful Open, which makes the recorder. A missing or empty crowd, or a second call,
// returns false and changes nothing.
bool LevelStage::Start() {
  PlayerController* c = crowd();
  if (c == nullptr || c->listCharacters.empty() || started_) return false;
  track_ = std::make_unique<sim::TrackScan>(sim::TrackScan::Of(playCopy()));
  // Attached before StartGame so that the recorder is in place when the run begins.
  recorder_->Attach(playCopy());
  c->StartGame();
  started_ = true;
  return true;
}

LevelStage::Outcome LevelStage::outcome() const {
  if (!started_) return Outcome::Waiting;
  // Loss is asked first, so it wins if the recorder reports both.
  if (recorder_->lost()) return Outcome::Lost;
  if (recorder_->won()) return Outcome::Won;
  return Outcome::Playing;
}

double LevelStage::runTime() const { return started_ ? recorder_->Now() : 0.0; }

PlayerController* LevelStage::crowd() const { return session_ ? session_->crowd() : nullptr; }

GameObject* LevelStage::playCopy() const { return session_ ? session_->playCopy() : nullptr; }

void LevelStage::DriveBot() {
  if (!started_ || world_ == nullptr) return;
  // The bot and finger are made on the first call after Start, and the screen width is read once,
  // at that moment.
  if (!bot_) {
    bot_ = sim::MakeBot("greedy");
    finger_ = std::make_unique<sim::Finger>(*world_->GetSystem<InputState>(),
                                            static_cast<float>(world_->GetSystem<ScreenState>()->width()));
  }
  sim::BotView view;
  view.track = track_.get();
  view.crowd = crowd();
  view.t = runTime();
  const GameController* game = session_->game();
  // A session without a game controller counts as a level not yet done.
  view.levelDone = game != nullptr && game->isLevelDone;
  view.movementPerSwipe = Tuning().movementPerSwipe;
  view.maxRangeX = Tuning().maxRangeX;
  // The bot acts on the finger first, then the finger runs its own frame, so this frame's decision
  // is already in it.
  bot_->Frame(view, *finger_);
  finger_->Frame();
}

}  // namespace tov::sdl
