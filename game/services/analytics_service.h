#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tov {

// The hosted analytics service, stood in for locally: events are kept in
// memory (for tests and the debug screen) and, when a file is set, appended to
// it as JSON lines {"event": NAME, "time": ISO-8601 local time}.
class AnalyticsService {
 public:
  static AnalyticsService& Get();

  // Whether the service's libraries are usable; tests can force a failure.
  bool DependenciesAvailable() const { return dependenciesAvailable_; }
  void SetDependenciesAvailable(bool ok) { dependenciesAvailable_ = ok; }

  void SetLogFile(std::string path) { logFile_ = std::move(path); }
  void Send(std::string_view eventName);
  const std::vector<std::string>& sent() const { return sent_; }
  bool WasSent(std::string_view name) const;
  void Clear() { sent_.clear(); }

 private:
  bool dependenciesAvailable_ = true;
  std::string logFile_;
  std::vector<std::string> sent_;
};

}  // namespace tov
