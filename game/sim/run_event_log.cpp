/*
 * Builds one JSON object per event, keeps it in memory and, when a file is set, writes it there as
 * one line.
 */
#include "game/sim/run_event_log.h"

#include <cmath>

namespace tov::sim {

void RunEventLog::Add(double t, const std::string& type, nlohmann::ordered_json fields) {
  // A field from the caller replaces a context entry of the same name.
  nlohmann::ordered_json e = context_;
  e["t"] = std::round(t * 1000.0) / 1000.0;
  e["type"] = type;
  for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
  if (file_) {
    const std::string line = e.dump();
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
  }
  events_.push_back(std::move(e));
}

int RunEventLog::Count(const std::string& type) const {
  int n = 0;
  for (auto& e : events_) n += e["type"] == type ? 1 : 0;
  return n;
}

}  // namespace tov::sim
