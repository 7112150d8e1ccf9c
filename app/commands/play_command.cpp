// tovarin [play] [--size WxH] [--fullscreen] [--store PATH] [--level N]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/arg_parser.h"
#include "app/command.h"

#ifdef TOVARIN_HAS_PLATFORM
#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "game/economy/pref_info.h"
#include "game/levelflow/game_controller.h"
#include "game/sim/level_range.h"
#include "platform/sdl/game_loop.h"
#include "platform/sdl/level_stage.h"
#include "platform/sdl/render_context.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/size_arg.h"
#endif

namespace tov::app {
namespace {

constexpr const char* kName = "play";

#ifdef TOVARIN_HAS_PLATFORM

constexpr double kResultPause = 2.0;  // seconds the won or lost run stays on screen

// The level being played and what comes after it.
class PlaySession {
 public:
  PlaySession(sdl::GameLoop*& loop, std::string levelFile)
      : loop_(loop), levelFile_(std::move(levelFile)) {}

  bool Open(int level, std::string& error) {
    stage_.reset();
    auto next = std::make_unique<World>();
    world_.reset();  // the old level's world goes before the new one becomes current
    world_ = std::move(next);
    level_ = level;
    stage_ = std::make_unique<sdl::LevelStage>();
    if (!stage_->Open(*world_, GameMode::Mode0, level, levelFile_, error)) return false;
    if (loop_ != nullptr) loop_->SetWorld(*world_);
    stage_->Settle();
    resultAt_ = -1.0;
    std::fprintf(stderr, "tovarin: Mode0 level %d - tap to start, drag to steer\n", level);
    return true;
  }

  World& world() { return *world_; }

  // Before every frame: the first tap starts the run; a result is shown for
  // a moment, then a win opens the next level and a loss replays this one.
  bool Frame(std::string& error) {
    const InputState* in = world_->GetSystem<InputState>();
    if (in != nullptr && in->GetKeyDown(Key::Escape)) return false;  // the back key leaves the game
    using Outcome = sdl::LevelStage::Outcome;
    const Outcome outcome = stage_->outcome();
    if (outcome == Outcome::Waiting) {
      for (const Touch& t : in ? in->touches() : std::vector<Touch>{})
        if (t.phase == TouchPhase::Began) {
          stage_->Start();
          break;
        }
      return true;
    }
    // A win is over once the crowd has climbed the staircase; the win is
    // stored by the level play controller.
    if (outcome == Outcome::Playing || outcome == Outcome::Won) return true;
    const double now = world_->unscaledTime();
    const bool won = outcome == Outcome::WinShown;
    if (resultAt_ < 0.0) {
      resultAt_ = now;
      std::fprintf(stderr, "tovarin: level %d %s\n", level_, won ? "won" : "lost");
    }
    if (now - resultAt_ < kResultPause) return true;
    int next = won && levelFile_.empty() ? level_ + 1 : level_;
    if (next > sim::FamilyLevelCount(GameMode::Mode0)) next = 1;
    if (!Open(next, error)) {
      // A missing next level must not stop the game: start over from the first.
      if (next == 1 || !Open(1, error)) return false;
    }
    return true;
  }

 private:
  sdl::GameLoop*& loop_;
  std::string levelFile_;
  std::unique_ptr<World> world_;
  std::unique_ptr<sdl::LevelStage> stage_;
  int level_ = 1;
  double resultAt_ = -1.0;
};

int RunPlay(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("size", "WxH", "window size in points (portrait phone shape by default)", "540x960")
      .Switch("fullscreen", "fill the screen")
      .Option("store", "PATH",
              "preference store (default: the player's store in the user data folder)")
      .Option("level", "N", "play this Mode0 level instead of the stored unlocked one")
      .Option("level-file", "PATH", "play this level file (replayed after a win or a loss)")
      .Option("frames", "N",
              "quit after N frames and print when the first one was drawn (for timing)")
      .Switch("mute", "no sound device")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError(kName, p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin [play] [options]\n\n"
        "Opens the game window on the stored unlocked level of Mode0 with the crowd waiting.\n"
        "Tap (click) to start the run and drag to steer; a win goes on to the next level and a\n"
        "loss replays the level. Escape (the device back key) quits; F1 starts, F2 adds members,\n"
        "F3 stops the crowd (developer keys). Losing focus or minimising pauses the game.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  if (!p.positional().empty())
    return UsageError(kName, "unexpected argument '" + p.positional()[0] + "'");
  std::string error;
  glm::ivec2 size;
  if (!sdl::ParseSizeArg(p.Get("size"), size, error)) return UsageError(kName, error);
  long long frames = 0;
  if (p.Has("frames")) {
    const auto n = p.GetInt("frames");
    if (!n) return UsageError(kName, p.error());
    if (*n < 1) return UsageError(kName, "--frames must be at least 1");
    frames = *n;
  }
  int level = 0;
  if (p.Has("level")) {
    const auto n = p.GetInt("level");
    if (!n) return UsageError(kName, p.error());
    const int count = sim::FamilyLevelCount(GameMode::Mode0);
    if (*n < 1 || *n > count)
      return UsageError(kName, "--level must be 1 to " + std::to_string(count));
    level = static_cast<int>(*n);
  }

  PlayerPrefs::SetStore(OpenStore(p.Has("store") ? p.Get("store") : DefaultStorePath()));
  if (level == 0) {
    const int count = sim::FamilyLevelCount(GameMode::Mode0);
    level = std::clamp(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), 1, count);
  }

  sdl::WindowOptions window;
  window.width = size.x;
  window.height = size.y;
  window.fullscreen = p.Has("fullscreen");
  auto context = sdl::RenderContext::Open(window, error);
  if (!context) {
    std::fprintf(stderr, "tovarin play: cannot open the game window: %s\n", error.c_str());
    return 1;
  }
  sdl::SdlAudioDevice audio;
  sdl::GameLoop* loop = nullptr;
  PlaySession session(loop, p.Get("level-file"));
  if (!session.Open(level, error)) {
    std::fprintf(stderr, "tovarin play: %s\n", error.c_str());
    return 1;
  }
  sdl::GameLoop gameLoop(*context, session.world(), p.Has("mute") ? nullptr : &audio);
  loop = &gameLoop;
  if (!p.Has("mute")) audio.AttachTo(session.world(), error);
  long long drawn = 0;
  bool failed = false;
  gameLoop.beforeStep = [&](World&) {
    if (frames > 0 && drawn >= frames) return false;
    if (drawn == 1 && frames > 0) {
      timespec ts{};
      clock_gettime(CLOCK_MONOTONIC, &ts);
      std::printf("first_frame_monotonic=%.6f\n",
                  static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9);
      std::fflush(stdout);
    }
    ++drawn;
    if (!session.Frame(error)) {
      failed = !error.empty();
      return false;
    }
    return true;
  };
  gameLoop.Run();
  if (failed) {
    std::fprintf(stderr, "tovarin play: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

#else

int RunPlay(const std::vector<std::string>&) {
  std::fprintf(
      stderr,
      "tovarin play: this build has no front end (configure with TOVARIN_BUILD_PLATFORM=ON)\n");
  return 1;
}

#endif

[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand({kName, "open the game window and play (the default command)", RunPlay});
  return true;
}();

}  // namespace
}  // namespace tov::app
