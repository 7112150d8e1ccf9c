#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tov {

enum class LogSeverity { Info, Warning, Error };

struct LogLine {
  LogSeverity severity;
  std::string text;
  std::string context;  // name of the scene object the line was written about, if any
};

// The engine's log. Lines go to every sink; the app installs a stderr sink,
// tests read the memory sink. Writing never throws.
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text, std::string_view context = {});
  static void Warning(std::string_view text, std::string_view context = {});
  static void Error(std::string_view text, std::string_view context = {});
  static void Write(LogSeverity severity, std::string_view text, std::string_view context = {});

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void EnableStderr(bool on);

  // The memory sink keeps every line since the last Clear (bounded to the last 100,000).
  static std::vector<LogLine> Lines();
  static bool Contains(std::string_view fragment);
  static size_t Count(std::string_view fragment);
  static void ClearMemory();
};

const char* SeverityName(LogSeverity s);

}  // namespace tov
