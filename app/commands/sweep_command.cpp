// tovarin sweep [--families Mode0,Mode1,...] [--levels-per-family N] [--scripts N]
//               [--crowds N,N,...] [--crowd-scripts N] [--seed N] [--timeout SECONDS] [--all]
#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/arg_parser.h"
#include "app/command.h"
#include "app/commands/sim_flags.h"
#include "engine/core/log.h"
#include "game/sim/level_range.h"
#include "game/sim/soft_lock_sweep.h"

namespace tov::app {
namespace {

// Reads a whole number within lo and hi, both included. The range is tested on the parsed value
// before the cast to int, and out is left alone on failure.
bool ReadCount(ArgParser& p, const char* name, int lo, int hi, int& out, std::string& error) {
  auto v = p.GetInt(name);
  if (!v || *v < lo || *v > hi) {
    error = v ? "--" + std::string(name) + " must be between " + std::to_string(lo) + " and " +
                    std::to_string(hi)
              : p.error();
    return false;
  }
  out = static_cast<int>(*v);
  return true;
}

// Hands each comma-separated item to add, which both checks and stores it, and stops at the first
// refusal. Items before the bad one have been stored by then. "a,,b" passes an empty item to add,
// while an empty text passes none and succeeds.
bool ReadList(const std::string& text, const char* what,
              const std::function<bool(const std::string&)>& add, std::string& error) {
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ','))
    if (!add(item)) {
      error = std::string(what) + " '" + item + "' is not valid";
      return false;
    }
  return true;
}

bool ReadSweepOptions(ArgParser& p, sim::SweepOptions& o, std::string& error) {
  // Drops whatever the options start with, so that only the listed families are swept.
  o.families.clear();
  if (!ReadList(
          p.Get("families"), "family",
          [&](const std::string& s) {
            GameMode m;
            if (!sim::ParseGameMode(s, m)) return false;
            o.families.push_back(m);
            return true;
          },
          error))
    return false;
  // An empty list gets through ReadList without a single call to add, so it is caught here.
  if (o.families.empty()) {
    error = "--families names no family";
    return false;
  }
  if (!ReadCount(p, "levels-per-family", 1, 1000, o.levelsPerFamily, error) ||
      !ReadCount(p, "scripts", 0, 10000, o.scripts, error) ||
      !ReadCount(p, "crowd-scripts", 0, 10000, o.scriptsPerCrowd, error))
    return false;
  // Without --crowds the list stays empty, which is allowed, unlike an empty family list.
  o.crowds.clear();
  if (!p.Get("crowds").empty() && !ReadList(
                                      p.Get("crowds"), "crowd size",
                                      [&](const std::string& s) {
                                        char* end = nullptr;
                                        const long n = std::strtol(s.c_str(), &end, 10);
                                        // The whole item must be a number: for "12x" strtol stops
                                        // at the x and the item is refused. A number too large for
                                        // long comes back as the type's limit and fails the range
                                        // test.
                                        if (s.empty() || *end != '\0' || n < 1 || n > 20000)
                                          return false;
                                        o.crowds.push_back(static_cast<int>(n));
                                        return true;
                                      },
                                      error))
    return false;
  if (!ReadSeedFlag(p, o.seed, error)) return false;
  return ReadTimeoutFlag(p, o.timeout, error);
}

// Starts from the result's own JSON and adds what the sweep knows about the run. The ordered type
// keeps insertion order.
nlohmann::ordered_json RunLine(const sim::SweepRun& run) {
  nlohmann::ordered_json j = run.result.ToJson();
  j["script"] = run.script;
  j["crowd"] = run.crowd;
  return j;
}

// Reads the options, then lets RunSweep play everything while the callback prints runs as they are
// reported. Totals come from the returned report and not from the printed lines, so the summary is
// the same with or without --all.
int RunSweepCommand(const std::vector<std::string>& args) {
  ArgParser p;
  p.List("families", "LIST", "level families to sample", "Mode0,Mode1,Mode2,Mode3")
      .Option("levels-per-family", "N", "levels of each family, spread evenly", "10")
      .Option("scripts", "N", "random steering scripts per level", "40")
      .List("crowds", "N,...",
            "also play every level with gate pairs (+ and x) after its last gate that build "
            "a crowd of about N members, e.g. 400,3000; the greedy bot plays each once")
      .Option("crowd-scripts", "N", "random steering scripts per level and crowd size", "1")
      .Option("seed", "N", "seed of the scripts and of the game's random numbers", "1")
      .Option("timeout", "SECONDS",
              "game seconds after the first tap before a run counts as a timeout", "300")
      .Switch("all", "print every run, not only the timeouts and errors")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError("sweep", p.error());
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin sweep [options]\n\n"
        "Looks for levels that never end. Plays a sample of the shipped levels of every\n"
        "family with seeded random steering scripts (and, with --crowds, with a crowd of\n"
        "hundreds or thousands of members), prints one JSON line per run that timed out or\n"
        "failed (every run with --all; script -1 is the greedy bot) and a closing summary\n"
        "line. Exits with 1 when any\n"
        "run timed out or failed.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  if (!p.positional().empty())
    return UsageError("sweep", "unexpected argument '" + p.positional()[0] + "'");
  sim::SweepOptions o;
  std::string error;
  if (!ReadSweepOptions(p, o, error)) return UsageError("sweep", error);
  Log::EnableStderr(false);  // a level's own error lines are reported in its line

  const bool all = p.Has("all");
  // The steady clock is not affected by changes to the system time during a long sweep.
  const auto start = std::chrono::steady_clock::now();
  const sim::SweepReport report = sim::RunSweep(o, [&](const sim::SweepRun& run) {
    // Tests for the two normal endings instead of listing the bad ones, so any other result text
    // is printed too.
    if (all || (run.result.result != "won" && run.result.result != "lost")) {
      std::printf("%s\n", RunLine(run).dump().c_str());
      // Flushed per line so that a finding shows up at once, even when stdout is a pipe or a file
      // and would be buffered.
      std::fflush(stdout);
    }
  });
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  nlohmann::ordered_json summary;
  // Marks the closing line, so a reader of the output can tell it from the run lines.
  summary["summary"] = true;
  summary["runs"] = report.runs;
  summary["won"] = report.won;
  summary["lost"] = report.lost;
  summary["timeout"] = report.timeouts;
  summary["errors"] = report.errors;
  summary["peak_members"] = report.peakMembers;
  // Rounded to a tenth of a second: 12.34 becomes 123.4, then 123, then 12.3.
  summary["wall_seconds"] = std::round(wall * 10.0) / 10.0;
  std::printf("%s\n", summary.dump().c_str());
  // Lost runs do not fail the sweep, since they did end. One timeout or error is enough for exit
  // code 1.
  return report.timeouts + report.errors > 0 ? 1 : 0;
}

// Registers the command as a side effect of initialising the constant, before RunSweepCommand can
// be looked up by name.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand({"sweep",
                   "play levels with many random steering scripts, report any that never end",
                   RunSweepCommand});
  return true;
}();

}  // namespace
}  // namespace tov::app
