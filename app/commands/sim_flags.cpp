/*
 * Declares the flags that the run commands share, turns their text into checked options and
 * manages the optional events file. A command first calls AddRunFlags, then parses, then calls
 * ReadRunFlags, which uses the seed and timeout readers that other commands also call alone. Each
 * reader returns false and fills error at the first bad value. ReadRunFlags does not touch
 * --events: the caller passes that path to EventFile::Open itself.
 */
#include "app/commands/sim_flags.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace tov::app {

void AddRunFlags(ArgParser& p, const std::string& defaultStore) {
  std::string bots;
  // Joins the names with "|" and no leading separator, in the form "greedy|idle".
  for (const std::string& b : sim::BotNames()) bots += (bots.empty() ? "" : "|") + b;
  p.Option("bot", bots,
           "who plays: greedy steers into the better gate panel and around hazards, "
           "idle never steers",
           "greedy")
      .Option("seed", "N", "seed of the game's random numbers", "1")
      .Option("store", "PATH",
              "preference store the run reads and writes (':memory:' for a fresh one)",
              defaultStore)
      .Option("events", "FILE", "write one JSON line per event of the run to FILE ('-' for stdout)")
      .Option("timeout", "SECONDS",
              "game seconds after the first tap before the run counts as a timeout", "300");
}

bool ReadSeedFlag(ArgParser& p, uint64_t& seed, std::string& error) {
  auto value = p.GetInt("seed");
  // An empty value means the text did not parse; the parser's own message is then used.
  if (!value || *value < 0) {
    error = value ? "--seed must be 0 or more" : p.error();
    return false;
  }
  seed = static_cast<uint64_t>(*value);
  return true;
}

bool ReadTimeoutFlag(ArgParser& p, double& seconds, std::string& error) {
  auto value = p.GetDouble("timeout");
  // NaN is false in both comparisons, so only the finite test stops it.
  if (!value || !std::isfinite(*value) || *value <= 0 || *value > 86400) {
    error = value ? "--timeout must be between 0 and 86400 seconds" : p.error();
    return false;
  }
  seconds = *value;
  return true;
}

// Options are filled as they are read, so after a failure o may be partly changed.
bool ReadRunFlags(ArgParser& p, sim::SimOptions& o, std::string& error) {
  o.bot = p.Get("bot");
  // The bot is made only to test the name and is dropped at once.
  if (!sim::MakeBot(o.bot)) {
    error = "unknown bot '" + o.bot + "' (greedy or idle)";
    return false;
  }
  uint64_t seed = 0;
  if (!ReadSeedFlag(p, seed, error)) return false;
  o.seed = seed;
  o.store = p.Get("store");
  return ReadTimeoutFlag(p, o.timeout, error);
}

EventFile::~EventFile() {
  // stdout is never owned, so it stays open for later output.
  if (owned_ && file_) std::fclose(file_);
}

bool EventFile::Open(const std::string& path, std::string& error) {
  // Success with file() still null: no events were asked for.
  if (path.empty()) return true;
  if (path == "-") {
    file_ = stdout;
    return true;
  }
  // Mode "w" empties an existing file.
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write the events file '" + path + "': " + std::strerror(errno);
    return false;
  }
  owned_ = true;
  return true;
}

}  // namespace tov::app
