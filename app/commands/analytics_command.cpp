// tovarin analytics tail [--store PATH] [--lines N]
#include <cstdio>
#include <deque>
#include <fstream>

#include "app/arg_parser.h"
#include "app/command.h"
#include "game/services/analytics_service.h"
#include "game/services/services_settings.h"

namespace tov::app {
namespace {

// The file name comes from a default-constructed settings object; only the folder is looked up
// separately.
std::string DefaultFile() {
  const ServicesSettings defaults;
  return ServicesSettings::DefaultDataFolder() + "/" + defaults.analyticsFile;
}

// Prints the last `count` events of the file, oldest first; lines that are
// not events are named on stderr and skipped. Only reads.
int Tail(const std::string& path, long long count) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "tovarin analytics: no analytics file at %s\n", path.c_str());
    return 1;
  }
  // Holds no more than `count` events between lines, so memory follows --lines and not the length
  // of the file.
  std::deque<AnalyticsEvent> last;
  int lineNumber = 0, bad = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before the blank-line test, so the number in a message matches the line in the file.
    ++lineNumber;
    if (line.empty()) continue;
    AnalyticsEvent e;
    std::string error;
    if (!AnalyticsService::ParseLine(line, e, error)) {
      std::fprintf(stderr, "tovarin analytics: %s:%d: %s; skipped\n", path.c_str(), lineNumber,
                   error.c_str());
      ++bad;
      continue;
    }
    last.push_back(std::move(e));
    // With count 2 and events A, B, C, the push of C makes three, A is dropped, and B and C are
    // printed in file order.
    if (static_cast<long long>(last.size()) > count) last.pop_front();
  }
  for (const AnalyticsEvent& e : last) {
    // The tab belongs to the parameters, so an event without them prints two columns and no
    // trailing tab.
    const std::string params = e.parameters.empty() ? "" : "\t" + e.parameters.dump();
    std::printf("%s\t%s%s\n", e.time.c_str(), e.name.c_str(), params.c_str());
  }
  return 0;
}

int RunAnalytics(const std::vector<std::string>& args) {
  ArgParser p;
  p.Option("store", "PATH", "the analytics file (default: analytics.jsonl in the data folder)")
      .Option("lines", "N", "how many of the last events to print", "20")
      .Switch("help", "show this help");
  if (!p.Parse(args)) return UsageError("analytics", p.error());
  // Tested before the action, so --help works without "tail"; Parse has already run, so an unknown
  // option is still an error.
  if (p.Has("help")) {
    std::printf(
        "Usage: tovarin analytics tail [--store PATH] [--lines N]\n\n"
        "Prints the last analytics events the game recorded, one per line: time, name and,\n"
        "when it has any, the parameters as JSON. Only reads the file.\n\n%s",
        p.Help().c_str());
    return 0;
  }
  const auto& pos = p.positional();
  if (pos.empty()) return UsageError("analytics", "missing action (tail)");
  if (pos[0] != "tail") return UsageError("analytics", "unknown action '" + pos[0] + "'");
  if (pos.size() > 1) return UsageError("analytics", "tail takes no more arguments");
  const std::optional<long long> lines = p.GetInt("lines");
  // The null test has to come first, since the range tests dereference the value. Without --lines
  // the declared default "20" goes through the same checks. The upper limit also bounds what Tail
  // keeps in memory.
  if (!lines || *lines < 1 || *lines > 1000000)
    return UsageError("analytics", "--lines must be a whole number from 1 to 1000000");
  return Tail(p.Has("store") ? p.Get("store") : DefaultFile(), *lines);
}

// The bool exists for its initialiser: running it puts the command in the list, so no central
// table has to name it.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterCommand(
      {"analytics", "print the recorded analytics events (analytics tail)", RunAnalytics});
  return true;
}();

}  // namespace
}  // namespace tov::app
