// tovarin [play] [--size WxH] [--fullscreen] [--store PATH] [--level FAMILY/N | --level-file PATH]
//               [--debug-log]
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/arg_parser.h"
#include "app/command.h"
#include "app/commands/level_flags.h"

#ifdef TOVARIN_HAS_PLATFORM
#include "engine/core/app_clock.h"
#include "engine/core/clipboard.h"
#include "engine/core/crash_report.h"
#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/net/network.h"
#include "engine/scene/resources.h"
#include "frontend/crash_notice.h"
#include "frontend/game_app.h"
#include "frontend/run_render_context.h"
#include "game/feedback/localization.h"
#include "game/feedback/vibration.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/game_loader.h"
#include "game/levelflow/level_manager.h"
#include "game/services/local_notification_manager.h"
#include "game/services/local_notification_schedule.h"
#include "game/services/services_settings.h"
#include "platform/net/system_network.h"
#include "platform/notify/desktop_notifier.h"
#include "platform/sdl/game_loop.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_rumble.h"
#include "platform/sdl/size_arg.h"
#endif

namespace tov::app {
namespace {

constexpr const char* kName = "play";

#ifdef TOVARIN_HAS_PLATFORM

constexpr const char* kXvfbHint =
    "run it under a virtual display (xvfb-run -a tovarin play), or set SDL_VIDEODRIVER=offscreen "
    "to play unseen";

// Without a display SDL falls back to its offscreen driver, and the game
// would run in a window nobody sees. Asking for a driver by name is the way
// to get one anyway.
bool NoDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  return !set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
}

// --level FAMILY/N plays that content level for every level number, as
// --level-file does with a file of one's own.
bool ReadPlayedLevel(const ArgParser& p, std::string& levelFile, std::string& error) {
  if (p.Has("level") && p.Has("level-file")) {
    error = "--level and --level-file both choose the level: give one";
    return false;
  }
  if (!p.Has("level")) return ReadLevelFileFlag(p, levelFile, error);
  GameMode mode;
  int level = 0;
  if (!ReadLevelFlag(p, mode, level, error)) return false;
  levelFile = (Resources::ContentRoot() / Resources::kResourceFolder / GameModeName(mode) /
               ("Level " + std::to_string(level) + ".json"))
                  .string();
  return true;
}

int RunPlay(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("size", "WxH", "window size in points (portrait phone shape by default)", "540x960")
      .Switch("fullscreen", "fill the screen")
      .Option("store", "PATH",
              "preference store (default: the player's store in the user data folder)")
      .Option("level", "FAMILY/N",
              "play this level of the content (Mode0/12, or 12 for Mode0) for every level number")
      .Option("level-file", "PATH", "play this level file for every level number")
      .Option("frames", "N",
              "quit after N frames and print when the first one was drawn (for timing)")
      .Switch("mute", "no sound device")
      .Switch("debug-log", "write the game's debug lines to stderr (off: they are not even made)")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError(kName, p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin [play] [options]\n\n"
        "Opens the game window: the loader, then the home screen with the next level of the\n"
        "stored progress behind it. Tap (click) the track to start the run and drag to steer;\n"
        "a win opens the win screen, which pays the coins, and a loss the fail screen. Escape\n"
        "is the device's back key (it closes the panel on top); close the window to quit.\n"
        "F1 starts, F2 adds members, F3 stops the crowd (developer keys). Losing focus or\n"
        "minimising pauses the game.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  if (!p.positional().empty())
    return UsageError(kName, "unexpected argument '" + p.positional()[0] + "'");
  std::string error;
  glm::ivec2 size;
  if (!sdl::ParseSizeArg(p.Get("size"), size, error)) return UsageError(kName, error);
  std::string levelFile;
  if (!ReadPlayedLevel(p, levelFile, error)) return UsageError(kName, error);
  long long frames = 0;
  if (p.Has("frames")) {
    const auto n = p.GetInt("frames");
    if (!n) return UsageError(kName, p.error());
    if (*n < 1) return UsageError(kName, "--frames must be at least 1");
    frames = *n;
  }

  // Warnings and errors show in the terminal. The game's debug lines are off
  // in play unless asked for; then they show too, with the engine's info lines.
  const bool debugLog = p.Has("debug-log");
  MyDebug::allowDebug = debugLog;
  Log::EnableStderr(false);
  const int sink = Log::AddSink([debugLog](const LogLine& line) {
    if (debugLog || line.severity != LogSeverity::Info)
      std::fprintf(stderr, "[%s] %s\n", SeverityName(line.severity), line.text.c_str());
    CrashReport::NoteLogLine(std::string("[") + SeverityName(line.severity) + "] " + line.text);
  });
  struct SinkGuard {
    int id;
    ~SinkGuard() { Log::RemoveSink(id); }
  } guard{sink};

  if (NoDisplay()) {
    std::fprintf(stderr,
                 "tovarin play: no display to open the game window on (DISPLAY and "
                 "WAYLAND_DISPLAY are not set); %s\n",
                 kXvfbHint);
    return 1;
  }
  sdl::WindowOptions window;
  window.width = size.x;
  window.height = size.y;
  window.fullscreen = p.Has("fullscreen");
  auto context = frontend::OpenRunRenderContext(window, error);
  if (!context) {
    std::fprintf(stderr, "tovarin play: cannot open the game window: %s; %s\n", error.c_str(),
                 kXvfbHint);
    return 1;
  }
  sdl::SdlAudioDevice audio;
  // Haptic taps rumble a connected game controller; the device outlives the session.
  sdl::SdlRumble rumble;
  Vibration::SetHaptics(&rumble);
  struct HapticsGuard {
    ~HapticsGuard() { Vibration::SetHaptics(nullptr); }
  } hapticsGuard;
  // The services reach the real network and clipboard, and keep analytics
  // and purchase receipts in the player's data folder.
  net::SystemNetwork network;
  sdl::SdlClipboard clipboard;
  Network::Set(&network);
  Clipboard::Set(&clipboard);
  struct ServicesGuard {
    ~ServicesGuard() {
      Network::Set(nullptr);
      Clipboard::Set(nullptr);
    }
  } servicesGuard;
  ServicesSettings services = ServicesSettings::Load();
  // Beside the preference store: the player's folder, or the one of --store.
  const std::string storeFolder =
      p.Has("store") ? std::filesystem::path(p.Get("store")).parent_path().string() : "";
  services.dataFolder = p.Has("store") ? (storeFolder.empty() ? "." : storeFolder)
                                       : ServicesSettings::DefaultDataFolder();
  // A crash of the last session is told once: here and over the home screen.
  const std::filesystem::path dataFolder = services.dataFolder;
  std::error_code folderError;
  std::filesystem::create_directories(dataFolder, folderError);
  frontend::CrashNotice crashNotice(CrashReport::TakeLeftReport(dataFolder).has_value());
  if (crashNotice.pending())
    std::fprintf(stderr,
                 "tovarin play: the game stopped unexpectedly last time; its report is %s\n",
                 (dataFolder / CrashReport::kSeenFileName).string().c_str());
  CrashReport::Install(dataFolder, kAppVersion);
  struct CrashReportGuard {
    ~CrashReportGuard() { CrashReport::Uninstall(); }
  } crashReportGuard;
  frontend::GameApp app;
  frontend::GameAppOptions options;
  options.services = std::move(services);
  options.storePath = p.Has("store") ? p.Get("store") : std::string();
  options.levelFile = levelFile;
  options.width = size.x;
  options.height = size.y;
  if (!app.Open(std::move(options), error)) {
    std::fprintf(stderr, "tovarin play: %s\n", error.c_str());
    return 1;
  }
  Localization::Start(SystemDeviceInfo());
  sdl::GameLoop gameLoop(*context, app.world(), p.Has("mute") ? nullptr : &audio);
  if (std::string audioError; !p.Has("mute") && !audio.AttachTo(app.world(), audioError))
    std::fprintf(stderr, "tovarin play: playing without sound: %s\n", audioError.c_str());
  long long drawn = 0;
  // The level a crash report names.
  int notedLevel = 0, notedMode = -1;
  const auto NoteLevel = [&] {
    const LevelManager* levels = LevelManager::Instance.get();
    if (!levels || (levels->currentLevel == notedLevel && levels->currentMode == notedMode)) return;
    notedLevel = levels->currentLevel;
    notedMode = levels->currentMode;
    if (notedMode < 0) return;  // no map loaded yet
    CrashReport::SetLevel(std::string(GameModeName(static_cast<GameMode>(notedMode))) + "/" +
                          std::to_string(notedLevel));
  };
  // The UI art is drawn for the largest screen so far: a window made larger
  // gets sharper pictures, a smaller one keeps them (mipmaps shrink them).
  glm::ivec2 artSize = size;
  gameLoop.beforeStep = [&](World& world) {
    if (drawn == 1 && frames > 0) {
      // The first frame is on screen: its swap has returned.
      timespec ts{};
      clock_gettime(CLOCK_MONOTONIC, &ts);
      std::printf("first_frame_monotonic=%.6f\n",
                  static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9);
      std::fflush(stdout);
    }
    if (frames > 0 && drawn >= frames) return false;
    ++drawn;
    const ScreenState* screen = world.GetSystem<ScreenState>();
    if (screen->width() > artSize.x || screen->height() > artSize.y) {
      artSize = glm::max(artSize, glm::ivec2(screen->width(), screen->height()));
      context->LoadUiArt(artSize.x, artSize.y);
    }
    app.BeforeFrame();
    crashNotice.Step(app);
    NoteLevel();
    if (const GameLoader* loader = app.loader(); loader && loader->failed()) {
      error = "the game scene could not be loaded (see the lines above)";
      return false;
    }
    return true;
  };
  // In the background the reminders that come due go to the desktop.
  notify::DesktopNotifier notifier(LocalNotificationManager::kAppName);
  gameLoop.whilePaused = [&notifier] {
    LocalNotificationSchedule::Get().DeliverDue(
        AppClock::Now(), [&notifier](const std::string& title, const std::string& text) {
          return notifier.Show(title, text);
        });
  };
  gameLoop.Run();
  if (!error.empty()) {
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
