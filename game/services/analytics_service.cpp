#include "game/services/analytics_service.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/app_clock.h"
#include "engine/core/log.h"

namespace tov {

AnalyticsService& AnalyticsService::Get() {
  static AnalyticsService service;
  return service;
}

void AnalyticsService::Send(std::string_view eventName) {
  sent_.emplace_back(eventName);
  if (logFile_.empty()) return;
  std::ofstream out(logFile_, std::ios::app);
  if (!out) {
    Log::Warning("analytics: cannot append to " + logFile_);
    return;
  }
  nlohmann::json line = {{"event", std::string(eventName)},
                         {"time", FormatGeneral(AppClock::Now())}};
  out << line.dump() << "\n";
}

bool AnalyticsService::WasSent(std::string_view name) const {
  return std::find(sent_.begin(), sent_.end(), name) != sent_.end();
}

}  // namespace tov
