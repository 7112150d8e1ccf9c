// tovarin autoplay --levels Mode0:1-275 [--bot greedy|idle] [--seed N] [--store PATH]
//                  [--events FILE] [--timeout SECONDS]
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/arg_parser.h"
#include "app/command.h"
#include "app/commands/sim_flags.h"
#include "engine/core/log.h"
#include "engine/store/player_prefs.h"

namespace tov::app {
namespace {

// Bytes malloc has handed out and not had back (small blocks and mapped ones).
size_t HeapBytesInUse() {
  // mallinfo2 has size_t fields, so counts above 2 GB do not wrap as they would in the int fields
  // of mallinfo.
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The kernel gives this figure in kB. atoll skips the padding after the label and stops at the
// unit, so "VmRSS:   5120 kB" yields 5120. The result is -1 when the file or the line is not
// there.
long long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  return -1;
}

int RunAutoplay(const std::vector<std::string>& args) {
  ArgParser p;
  p.List("levels", "RANGES",
         "levels to play, e.g. Mode0:1-275,Mode1:5,Mode3 (a family alone: all of it)");
  AddRunFlags(p, ":memory:");
  p.Option("rounds", "N", "play the levels N times over (a soak)", "1")
      .Switch("memory",
              "add the heap bytes in use (malloc's count) and the resident size to every line")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError("autoplay", p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin autoplay --levels RANGES [options]\n\n"
        "Plays a range of levels headless with a bot. Prints one JSON line per level (as\n"
        "'tovarin sim' does) and a closing summary line: levels won, lost and timed out, the\n"
        "game seconds played, the wall time and the real-time factor.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  if (!p.positional().empty())
    return UsageError("autoplay", "unexpected argument '" + p.positional()[0] + "'");
  if (!p.Has("levels")) return UsageError("autoplay", "missing --levels RANGES (e.g. Mode0:1-275)");
  std::vector<sim::LevelRange> ranges;
  std::string error;
  if (!sim::ParseLevelRanges(p.Get("levels"), ranges, error)) return UsageError("autoplay", error);
  sim::SimOptions o;
  if (!ReadRunFlags(p, o, error)) return UsageError("autoplay", error);
  const auto rounds = p.GetInt("rounds");
  if (!rounds) return UsageError("autoplay", p.error());
  if (*rounds < 1 || *rounds > 1000) return UsageError("autoplay", "--rounds must be 1 to 1000");
  const bool memory = p.Has("memory");
  EventFile events;
  // Opened after the other arguments have been checked, so a usage error above returns before the
  // events file is touched.
  if (!events.Open(p.Get("events"), error)) return UsageError("autoplay", error);
  o.events = events.file();
  o.eventsWithLevel = true;
  // A level's own error lines stay out of the JSON lines; they are reported in its line.
  Log::EnableStderr(false);

  int won = 0, lost = 0, timeouts = 0, errors = 0, played = 0, unsaved = 0;
  double simSeconds = 0;
  const auto start = std::chrono::steady_clock::now();
  // Rounds are the outer loop: ranges A and B with --rounds 2 play as A, B, A, B, so every level
  // comes round again after all the others.
  for (long long round = 0; round < *rounds; ++round)
    for (const sim::LevelRange& r : ranges) {
      // The last level is included: 1-3 plays three levels.
      for (int n = r.first; n <= r.last; ++n) {
        o.mode = r.mode;
        o.level = n;
        // The same options object serves every run; this loop changes only the mode and the level
        // in it, so bot and seed stay as given on the command line.
        const sim::SimResult res = sim::RunLevel(o);
        ++played;
        simSeconds += res.simSeconds;
        // Any result other than these three counts as an error, and errors make the exit code 1. A
        // lost or timed-out level does not.
        if (res.result == "won")
          ++won;
        else if (res.result == "lost")
          ++lost;
        else if (res.result == "timeout")
          ++timeouts;
        else
          ++errors;
        nlohmann::ordered_json line = res.ToJson();
        // Counted from 1, and left out of a single round so that its lines keep the plain form.
        if (*rounds > 1) line["round"] = round + 1;
        if (memory) {
          // Measured after the level has returned, so growth from one line to the next shows
          // memory that outlives a level.
          line["heap_bytes"] = HeapBytesInUse();
          line["rss_kb"] = ResidentKb();
        }
        std::printf("%s\n", line.dump().c_str());
        // stdout is block-buffered when piped; the flush lets a reader follow the run level by
        // level.
        std::fflush(stdout);
        // Each level reopens the store: one whose progress could not be kept is told.
        const std::string problem = PlayerPrefs::Store().SaveProblem();
        // A level that ended in an error is already counted there. Unsaved ones have their own
        // counter, since a won level can be unsaved as well.
        if (res.result != "error" && !problem.empty()) {
          ++unsaved;
          std::fprintf(stderr, "tovarin autoplay: %s/%d: progress not saved: %s\n",
                       res.mode.c_str(), res.level, problem.c_str());
        }
      }
    }
  // The steady clock is not moved by changes to the system time, which would distort the factor
  // below.
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  nlohmann::ordered_json summary;
  summary["summary"] = true;
  summary["bot"] = o.bot;
  summary["levels"] = played;
  summary["won"] = won;
  summary["lost"] = lost;
  summary["timeout"] = timeouts;
  summary["errors"] = errors;
  summary["sim_seconds"] = std::round(simSeconds * 10.0) / 10.0;
  summary["wall_seconds"] = std::round(wall * 1000.0) / 1000.0;
  // Game seconds per wall second, to one decimal: 600 game seconds in 4 wall seconds give 150. The
  // test keeps a zero wall time from dividing.
  summary["realtime_factor"] = wall > 0 ? std::round(simSeconds / wall * 10.0) / 10.0 : 0.0;
  std::printf("%s\n", summary.dump().c_str());
  return errors > 0 || unsaved > 0 ? 1 : 0;
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand(
      {"autoplay", "play a range of levels with a bot, one JSON line per level", RunAutoplay});
  return true;
}();

}  // namespace
}  // namespace tov::app
