// tovarin sim --level Mode0/12 [--bot greedy|idle] [--steer T:DX,...] [--seed N]
//             [--store PATH] [--events FILE] [--timeout SECONDS] [--level-file PATH]
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/arg_parser.h"
#include "app/command.h"
#include "app/commands/level_flags.h"
#include "app/commands/sim_flags.h"
#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "game/sim/sim_driver.h"

namespace tov::app {
namespace {

int RunSim(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("level", "FAMILY/N",
           "level to play, e.g. Mode0/12 or 12 (with --level-file: the number it is played as)")
      .Option("level-file", "PATH", "play this level file instead of the content's level");
  AddRunFlags(p, ":memory:");
  p.List("steer", "T:DX,...",
         "scripted drags instead of a bot: at game time T s, a drag of DX pixels "
         "on a 1080-pixel-wide screen (negative is left)")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError("sim", p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin sim --level FAMILY/N [options]\n\n"
        "Plays one level headless from the first tap to its result with the game's code and\n"
        "prints one JSON object: mode, level, result (won, lost or timeout), members_at_win,\n"
        "tower_rows, coins, sim_seconds and more. A level that breaks a level rule (as\n"
        "'tovarin levels check' reports them) is not played: exit code 1 and one line per\n"
        "problem with file, object and field.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  if (!p.positional().empty())
    return UsageError("sim", "unexpected argument '" + p.positional()[0] + "'");
  sim::SimOptions o;
  std::string error;
  if (!p.Has("level") && !p.Has("level-file"))
    return UsageError("sim", "missing --level FAMILY/N or --level-file PATH");
  if (p.Has("level") && !ReadLevelFlag(p, o.mode, o.level, error)) return UsageError("sim", error);
  if (!ReadLevelFileFlag(p, o.levelFile, error)) return UsageError("sim", error);
  if (!ReadRunFlags(p, o, error)) return UsageError("sim", error);
  if (p.Has("steer")) {
    if (p.Has("bot") && p.Get("bot") != "idle")
      return UsageError("sim", "--steer plays the drags itself: leave out --bot or use --bot idle");
    if (!sim::ParseSteer(p.Get("steer"), o.steer, error)) return UsageError("sim", error);
    o.bot = "idle";
  }
  EventFile events;
  if (!events.Open(p.Get("events"), error)) return UsageError("sim", error);
  o.events = events.file();
  // Warnings and errors of a played level go to stderr after it; stdout holds
  // only the result. A level that cannot be played gets one line.
  Log::EnableStderr(false);
  std::vector<std::string> notes;
  const int sink = Log::AddSink([&notes](const LogLine& line) {
    if (line.severity != LogSeverity::Info)
      notes.push_back(std::string("[") + SeverityName(line.severity) + "] " + line.text);
  });
  const sim::SimResult r = sim::RunLevel(o);
  Log::RemoveSink(sink);
  if (r.result == "error") {
    // One line per problem; a refused level's lines each name file, object and field.
    size_t start = 0;
    while (start < r.error.size()) {
      size_t end = r.error.find('\n', start);
      if (end == std::string::npos) end = r.error.size();
      const size_t text = r.error.find_first_not_of(' ', start);
      if (text < end)
        std::fprintf(stderr, "tovarin sim: %s\n", r.error.substr(text, end - text).c_str());
      start = end + 1;
    }
    return 1;
  }
  for (const std::string& n : notes) std::fprintf(stderr, "%s\n", n.c_str());
  std::printf("%s\n", r.ToJson().dump().c_str());
  // The level was played, but a run whose progress could not be stored failed.
  const std::string unsaved = PlayerPrefs::Store().SaveProblem();
  if (!unsaved.empty()) {
    std::fprintf(stderr, "tovarin sim: progress not saved: %s\n", unsaved.c_str());
    return 1;
  }
  return 0;
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand({"sim", "play one level headless and print its result as JSON", RunSim});
  return true;
}();

}  // namespace
}  // namespace tov::app
