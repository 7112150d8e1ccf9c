/*
 * Records analytics events in memory and, when a log file is set, appends each as one JSON line.
 * Send adds to sent_ and events_ together, so equal positions describe the same event; ParseLine
 * turns a written line back into an event.
 */
#include "game/services/analytics_service.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/app_clock.h"
#include "engine/core/log.h"

namespace tov {

AnalyticsService& AnalyticsService::Get() {
  static AnalyticsService service;
  return service;
}

void AnalyticsService::Send(std::string_view eventName, const nlohmann::json& parameters) {
  AnalyticsEvent e{FormatGeneral(AppClock::Now()), std::string(eventName), parameters};
  sent_.emplace_back(eventName);
  events_.push_back(e);
  // The 1001st event pushes the oldest out of both lists, after which WasSent can miss a name sent
  // long ago.
  if (events_.size() > kKeptEvents) {
    sent_.erase(sent_.begin());
    events_.erase(events_.begin());
  }
  if (logFile_.empty()) return;
  // Collects a failure instead of throwing; opening the file below decides whether writing goes
  // on.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(logFile_).parent_path(), ec);
  std::ofstream out(logFile_, std::ios::app);
  if (!out) {
    Log::Warning("analytics: cannot append to " + logFile_);
    return;
  }
  const nlohmann::json line = {{"time", e.time}, {"name", e.name}, {"parameters", e.parameters}};
  out << line.dump() << "\n";
}

bool AnalyticsService::WasSent(std::string_view name) const {
  return std::find(sent_.begin(), sent_.end(), name) != sent_.end();
}

bool AnalyticsService::ParseLine(const std::string& line, AnalyticsEvent& out, std::string& error) {
  // With exceptions turned off, malformed text yields a discarded value.
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  const auto time = j.find("time");
  const auto name = j.find("name");
  if (time == j.end() || !time->is_string() || name == j.end() || !name->is_string()) {
    error = "needs \"time\" and \"name\" strings";
    return false;
  }
  out.time = time->get<std::string>();
  out.name = name->get<std::string>();
  const auto params = j.find("parameters");
  // Missing or non-object parameters become an empty object, not an error.
  out.parameters = params != j.end() && params->is_object() ? *params : nlohmann::json::object();
  return true;
}

}  // namespace tov
