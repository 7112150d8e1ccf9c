// tovarin screenshot --level Mode0/3 --at SECONDS --size 1080x1920 --out shot.png
// tovarin screenshot --screen home [--lang CODE] --size 1080x1920 --out home.png
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/arg_parser.h"
#include "app/command.h"
#include "app/commands/headless_run.h"
#include "app/commands/level_flags.h"
#include "app/commands/sim_flags.h"

#ifdef TOVARIN_HAS_PLATFORM
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "frontend/drive_screens.h"
#include "frontend/drive_session.h"
#include "frontend/level_stage.h"
#include "frontend/run_render_context.h"
#include "game/foundation/my_debug.h"
#include "game/sim/level_range.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/size_arg.h"
#endif

namespace tov::app {
namespace {

// Outside the #ifdef because the registration at the end needs it in both builds.
constexpr const char* kName = "screenshot";

#ifdef TOVARIN_HAS_PLATFORM

constexpr float kFrame = 0.02f;  // one physics step per frame, as the simulation plays
// Upper limit of --at, inclusive. At kFrame per step it bounds a run to roughly 30,000 steps.
constexpr double kMaxAt = 600.0;

// One screen of the game, brought there by its drive script.
int RunScreen(ArgParser& p, glm::ivec2 size, int samples, uint64_t seed) {
  const frontend::DriveScreen* screen = frontend::FindDriveScreen(p.Get("screen"));
  if (screen == nullptr)
    return UsageError(kName, "unknown screen '" + p.Get("screen") +
                                 "' (known: " + frontend::DriveScreenNames() + ")");
  frontend::DriveSessionOptions options;
  if (p.Has("lang")) {
    options.language = p.Get("lang");
    if (const std::string e = frontend::CheckLanguageCode(options.language); !e.empty())
      return UsageError(kName, e);
  }
  // A fixed date and time, so the picture does not depend on when the command runs. The fields are
  // constants that form a valid date, hence the unchecked dereference.
  options.clock = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);
  options.size = size;
  options.samples = samples;
  options.seed = seed;
  options.draws = true;
  options.prepareStore = screen->prepareStore;

  // Declared before the session, so it is destroyed after it and covers the session's whole life.
  const HeadlessRun headless;
  std::string error;
  frontend::DriveSession session;
  // options is moved from here and must not be read afterwards; size and screen below come from
  // the parameters and the lookup.
  if (!session.Open(std::move(options), error)) {
    std::fprintf(stderr, "tovarin screenshot: %s\n", error.c_str());
    return 1;
  }
  if (!frontend::ReachDriveScreen(*screen, session.runner(), error)) {
    std::fprintf(stderr, "tovarin screenshot: %s\n", error.c_str());
    return 1;
  }
  if (!session.Shot(p.Get("out"), error)) {
    std::fprintf(stderr, "tovarin screenshot: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %dx%d, the %s screen (%s)\n", p.Get("out").c_str(), size.x, size.y,
              screen->name.c_str(), screen->summary.c_str());
  return 0;
}

// Checks the flags in two stages. Those shared by both forms (size, samples, seed, out) come
// first, then --screen branches off to RunScreen, and the rest of the function handles only the
// level form. There it opens a stage, steps the world to the requested moment, captures and writes
// the PNG. All flag checks come before the headless setup, so a usage error opens no window and
// starts no game.
int RunScreenshot(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("screen", "NAME",
           "a screen of the game in a typical state: " + frontend::DriveScreenNames())
      .Option("lang", "CODE", "interface language of the screen (default en)")
      .Option("level", "FAMILY/N",
              "level to show, e.g. Mode0/3 or 3 (with --level-file: the number it is played as)")
      .Option("level-file", "PATH", "show this level file instead of the content's level")
      .Option(
          "at", "SECONDS",
          "game seconds after the tap that starts the run; 0 shows the crowd waiting at the start",
          "0")
      .Option("size", "WxH", "picture size in pixels", "1080x1920")
      .Option("out", "PATH", "PNG file to write")
      .Option("bot", "greedy|idle", "who steers the crowd until then", "greedy")
      .Option("samples", "N", "multisampling of the picture (0: the game's edge smoothing instead)",
              "0")
      .Option("seed", "N", "seed of the game's random numbers", "1")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError(kName, p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin screenshot --screen NAME [--lang CODE] --out PATH [options]\n"
        "       tovarin screenshot --level FAMILY/N --out PATH [options]\n\n"
        "Both play headless (the SDL offscreen video driver unless SDL_VIDEODRIVER says\n"
        "otherwise) and write the picture as PNG. --screen plays the real game as tovarin\n"
        "drive does until the screen shows; --level plays the level with a bot steering and\n"
        "stops at the given moment (when the run ends earlier, at its last moment).\n\n%s",
        p.Help().c_str());
    return 0;
  }
  if (!p.positional().empty())
    return UsageError(kName, "unexpected argument '" + p.positional()[0] + "'");
  // --at and --bot have defaults, so this relies on Has being true only for flags given on the
  // command line; otherwise every --screen call would be refused.
  if (p.Has("screen") && (p.Has("level") || p.Has("level-file") || p.Has("at") || p.Has("bot")))
    return UsageError(kName,
                      "--screen draws a screen of the game: it takes no --level, "
                      "--level-file, --at or --bot");
  if (!p.Has("screen") && p.Has("lang")) return UsageError(kName, "--lang goes with --screen");
  if (!p.Has("screen") && !p.Has("level") && !p.Has("level-file"))
    return UsageError(kName, "missing --screen NAME or --level FAMILY/N");
  if (!p.Has("out")) return UsageError(kName, "missing --out PATH");
  std::string error;
  glm::ivec2 size;
  if (!sdl::ParseSizeArg(p.Get("size"), size, error)) return UsageError(kName, error);
  // An empty result means the text was not a number, and the parser holds the message. The range
  // is checked separately below, before the cast to int.
  const auto samples = p.GetInt("samples");
  if (!samples) return UsageError(kName, p.error());
  if (*samples < 0 || *samples > 16) return UsageError(kName, "--samples must be 0 to 16");
  uint64_t seed = 0;
  if (!ReadSeedFlag(p, seed, error)) return UsageError(kName, error);
  if (p.Has("screen")) return RunScreen(p, size, static_cast<int>(*samples), seed);
  // These values stand when only --level-file is given: the file is then played as Mode0 level 1.
  GameMode mode = GameMode::Mode0;
  int level = 1;
  if (p.Has("level") && !ReadLevelFlag(p, mode, level, error)) return UsageError(kName, error);
  std::string levelFile;
  if (!ReadLevelFileFlag(p, levelFile, error)) return UsageError(kName, error);
  const auto at = p.GetDouble("at");
  if (!at) return UsageError(kName, p.error());
  // The finite test matters for NaN, which compares false with both limits and would otherwise
  // pass.
  if (!std::isfinite(*at) || *at < 0.0 || *at > kMaxAt)
    return UsageError(kName,
                      "--at must be 0 to " + std::to_string(static_cast<int>(kMaxAt)) + " seconds");
  const std::string bot = p.Get("bot");
  if (bot != "greedy" && bot != "idle") return UsageError(kName, "--bot must be greedy or idle");

  // Must come before the render context is opened, and lives until the function returns, longer
  // than the context, world and stage.
  const HeadlessRun headless;
  // Seeded before the level is opened, so that random numbers drawn while it is set up also follow
  // --seed.
  Random::Global().Reseed(seed);
  // A memory store keeps the player's saved preferences out of the picture and leaves them
  // unchanged.
  PlayerPrefs::SetStore(OpenStore(kMemoryStorePath));

  // The window is only needed to get a render context. Its 64x64 size does not limit the picture,
  // whose size goes to Capture separately.
  sdl::WindowOptions window;
  window.hidden = true;
  window.vsync = false;
  window.width = 64;
  window.height = 64;
  auto context = frontend::OpenRunRenderContext(window, error);
  if (!context) {
    std::fprintf(stderr, "tovarin screenshot: cannot draw: %s\n", error.c_str());
    return 1;
  }

  // Declared after the context, so the world is destroyed first, while the context still exists.
  World world;
  // Set before the stage opens, so the level is laid out with the picture's resolution in place
  // and not the hidden window's.
  world.GetSystem<ScreenState>()->SetResolution(size.x, size.y);
  frontend::LevelStage stage;
  if (!stage.Open(world, mode, level, levelFile, error)) {
    std::fprintf(stderr, "tovarin screenshot: %s\n", error.c_str());
    return 1;
  }
  stage.Settle();
  // With --at 0 the run is never started, and the picture shows the settled level with the crowd
  // waiting.
  if (*at > 0.0) {
    if (!stage.Start()) {
      std::fprintf(stderr, "tovarin screenshot: the level has no crowd to start\n");
      return 1;
    }
    // A cap on the loop in case runTime stops before the requested moment, as when the run ends
    // early. The 10 extra frames are slack. For --at 1 the quotient is just above 50, because
    // 0.02f lies slightly below 0.02, so the cap is 51 + 10 = 61.
    const int maxFrames = static_cast<int>(std::ceil(*at / kFrame)) + 10;
    // The small tolerance absorbs rounding in the summed frame times: a runTime of 0.99999998
    // counts as 1 and does not cost an extra step.
    for (int i = 0; i < maxFrames && stage.runTime() + 1e-6 < *at; ++i) {
      // Steering comes before the step so that it acts in that same frame. The idle bot is simply
      // the absence of this call.
      if (bot == "greedy") stage.DriveBot();
      world.Step(kFrame);
    }
  }
  render::Image image = context->Capture(world, size.x, size.y, static_cast<int>(*samples), error);
  // Capture reports failure through an empty image, with the reason in error.
  if (image.Empty()) {
    std::fprintf(stderr, "tovarin screenshot: cannot draw a %dx%d picture: %s\n", size.x, size.y,
                 error.c_str());
    return 1;
  }
  if (!sdl::WritePng(p.Get("out"), image, error)) {
    std::fprintf(stderr, "tovarin screenshot: %s\n", error.c_str());
    return 1;
  }
  const char* outcome = "";
  // Any other outcome, such as a run still going, adds nothing to the line.
  switch (stage.outcome()) {
    case frontend::LevelStage::Outcome::Won:
      outcome = ", the run was won";
      break;
    case frontend::LevelStage::Outcome::Lost:
      outcome = ", the run was lost";
      break;
    default:
      break;
  }
  // Prints the time actually reached, which is less than --at when the run ended earlier.
  std::printf("%s: %dx%d, %s level %d at %.2f s%s\n", p.Get("out").c_str(), size.x, size.y,
              GameModeName(mode), level, stage.runTime(), outcome);
  return 0;
}

#else

int RunScreenshot(const std::vector<std::string>&) {
  std::fprintf(stderr,
               "tovarin screenshot: this build has no front end (configure with "
               "TOVARIN_BUILD_PLATFORM=ON)\n");
  return 1;
}

#endif

[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand({kName, "render a level at a moment of its run to a PNG file", RunScreenshot});
  return true;
}();

}  // namespace
}  // namespace tov::app
