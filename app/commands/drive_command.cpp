// tovarin drive --script FILE [--store PATH] [--clock ISO-8601] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/arg_parser.h"
#include "app/command.h"
#include "app/commands/headless_run.h"
#include "app/commands/level_flags.h"
#include "app/commands/sim_flags.h"

#ifdef TOVARIN_HAS_PLATFORM
#include "engine/core/clock.h"
#include "frontend/drive_script.h"
#include "frontend/drive_session.h"
#include "platform/sdl/size_arg.h"
#endif

namespace tov::app {
namespace {

constexpr const char* kName = "drive";

#ifdef TOVARIN_HAS_PLATFORM

// Loads the whole file into one string, so that RunDrive can parse every line before the game is
// opened.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the script '" + path + "'";
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  if (in.bad()) {
    error = "cannot read the script '" + path + "'";
    return false;
  }
  return true;
}

// RunDrive hands the answer to the session as options.draws, so the session knows before it opens
// whether the script asks for any picture.
bool HasShot(const frontend::DriveScript& script) {
  for (const frontend::DriveCommand& c : script.commands)
    if (c.kind == frontend::DriveCommand::Kind::Shot) return true;
  return false;
}

// Works in two stages. First all arguments and the whole script are checked, and a failure there
// returns through UsageError with 2. Only then is the game session opened and the script run,
// where a failure returns 1.
int RunDrive(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("script", "FILE", "the script to play, one command a line")
      .Option("store", "PATH", "preference store the game reads and writes", ":memory:")
      .Option("clock", "ISO-8601",
              "local wall-clock time the game starts at, e.g. 2026-12-24T18:30:00 (default: now)")
      .Option("size", "WxH", "screen size in pixels (and of the shots)", "1080x1920")
      .Option("level-file", "PATH", "play this level file for every level")
      .Option("lang", "CODE", "interface language (default: the stored one, else en)")
      .Option("seed", "N", "seed of the game's random numbers", "1")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError(kName, p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin drive --script FILE [options]\n\n"
        "Plays the real game headless (the loader scene, then the game scene with all its\n"
        "panels) at the fixed step of 0.02 s, one physics step a frame, and runs the script\n"
        "on it. One JSON line per command on stdout: t, top, coins, gems, hints, hearts,\n"
        "level and ok or error. The exit code is 1 at the first command that fails, 2 for a\n"
        "bad argument or a script line that does not parse (nothing runs then).\n\n"
        "Commands (blank lines and lines starting with # are skipped):\n"
        "  wait S               play S game seconds\n"
        "  until PANEL S        play until PANEL is on top (a panel class, Home or none);\n"
        "                       fail after S seconds\n"
        "  tap NAME             tap the visible, interactable button of that object name\n"
        "                       or path (Canvas/Home/PlayButton, or its end: Home/PlayButton)\n"
        "  tap-at X Y           tap at reference pixels (1080 wide), origin top left\n"
        "  drag DX              drag sideways by DX reference pixels across the middle\n"
        "  bot greedy|idle|off  who steers the runs from now on (off: nobody)\n"
        "  key back             press the device's back key\n"
        "  clock +DURATION      move the wall clock: +90s, +15m, +2h, +3d, -1d12h\n"
        "  clock ISO-8601       set it: 2026-12-24T18:30:00\n"
        "  shot FILE            write the current frame as a PNG file\n"
        "  expect PANEL         fail unless PANEL is on top\n"
        "  ad reward|fail|close|unavailable\n"
        "                       force the test network's answer to the next\n"
        "                       advertisement asked for, rewarded or interstitial\n\n%s",
        p.Help().c_str());
    return 0;
  }
  if (!p.positional().empty())
    return UsageError(kName, "unexpected argument '" + p.positional()[0] + "'");
  if (!p.Has("script")) return UsageError(kName, "missing --script FILE");

  std::string error;
  frontend::DriveSessionOptions options;
  // Store, size and seed have declared defaults, so they are read without asking whether they were
  // given. Clock and lang have none and need the Has test.
  options.storePath = p.Get("store");
  if (p.Has("clock")) {
    const auto at = frontend::DriveScriptParser::ParseMoment(p.Get("clock"));
    if (!at)
      return UsageError(kName, "--clock expects a local time like 2026-12-24T18:30:00, got '" +
                                   p.Get("clock") + "'");
    options.clock = *at;
  } else {
    // Without --clock the game starts at the present time, taken in whole seconds like the moments
    // written on the command line.
    options.clock = SystemClock().Now().WholeSeconds();
  }
  if (!sdl::ParseSizeArg(p.Get("size"), options.size, error)) return UsageError(kName, error);
  if (!ReadLevelFileFlag(p, options.levelFile, error)) return UsageError(kName, error);
  if (p.Has("lang")) {
    options.language = p.Get("lang");
    // The check returns its complaint as text; an empty string means the code is accepted.
    if (const std::string e = frontend::CheckLanguageCode(options.language); !e.empty())
      return UsageError(kName, e);
  }
  if (!ReadSeedFlag(p, options.seed, error)) return UsageError(kName, error);

  std::string text;
  if (!ReadScript(p.Get("script"), text, error)) return UsageError(kName, error);
  const frontend::DriveScript script = frontend::DriveScriptParser::Parse(text);
  // Covers the whole script: a mistake in its last line is reported here, before the first command
  // has had any effect. The path goes in front so the message tells which script is meant.
  if (!script.ok()) return UsageError(kName, p.Get("script") + " " + script.error);
  options.draws = HasShot(script);

  // Must be constructed before the session opens, because it sets the environment variables from
  // which SDL picks its video and audio drivers. Being declared first it is also destroyed last,
  // so errors logged while the session shuts down still reach stderr.
  const HeadlessRun headless;
  frontend::DriveSession session;
  // The options are moved into the session and must not be read after this call.
  if (!session.Open(std::move(options), error)) {
    std::fprintf(stderr, "tovarin drive: %s\n", error.c_str());
    return 1;
  }
  // Receives each result line from the runner and flushes it at once, so a program reading through
  // a pipe sees the outcome of a command while the script is still playing.
  const bool ok = session.runner().Run(script, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  // The failing command has already been reported through the callback, so only the exit code is
  // left to set.
  return ok ? 0 : 1;
}

#else

// Has the same signature as the full version, so the registration below compiles in both builds
// and the command stays listed. It returns 1 and not the usage code 2, since no change of
// arguments would help.
int RunDrive(const std::vector<std::string>&) {
  std::fprintf(
      stderr,
      "tovarin drive: this build has no front end (configure with TOVARIN_BUILD_PLATFORM=ON)\n");
  return 1;
}

#endif

// Stands outside the #ifdef, as does kName, because both builds register the command.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand(
      {kName, "play a script of taps, waits and clock moves through the real game", RunDrive});
  return true;
}();

}  // namespace
}  // namespace tov::app
