#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tov {

// One event as it left for the analytics service.
struct AnalyticsEvent {
  std::string time;  // local time, in the store's date-time text form
  std::string name;
  nlohmann::json parameters = nlohmann::json::object();
};

// The hosted analytics service, stood in for locally: the last events are
// kept in memory (for tests and the debug screen) and, when a file is set, appended
// to it as JSON lines {"time": ..., "name": ..., "parameters": {...}}.
class AnalyticsService {
 public:
  // The memory record keeps the last events only: a long session (or a soak
  // of thousands of levels) must not grow with every event it ever sent.
  static constexpr size_t kKeptEvents = 1000;

  static AnalyticsService& Get();

  // Whether the service's libraries are usable; tests can force a failure.
  bool DependenciesAvailable() const { return dependenciesAvailable_; }
  void SetDependenciesAvailable(bool ok) { dependenciesAvailable_ = ok; }

  void SetLogFile(std::string path) { logFile_ = std::move(path); }
  const std::string& LogFile() const { return logFile_; }
  void Send(std::string_view eventName,
            const nlohmann::json& parameters = nlohmann::json::object());
  const std::vector<std::string>& sent() const { return sent_; }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  bool WasSent(std::string_view name) const;
  void Clear() {
    sent_.clear();
    events_.clear();
  }

  // One line of the file back as an event; false with the reason when the
  // line is not one.
  static bool ParseLine(const std::string& line, AnalyticsEvent& out, std::string& error);

 private:
  bool dependenciesAvailable_ = true;
  std::string logFile_;
  std::vector<std::string> sent_;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace tov
