#pragma once
// A short report written when the game dies of a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) or an uncaught exception: the version,
// the level being played, the reason, a backtrace and the last log lines.
// The signal handler only calls async-signal-safe functions (open, write,
// close, backtrace_symbols_fd): everything it writes is formatted before,
// into fixed buffers. The next start takes the report, removes the home
// folder and the user name from it and keeps it as the seen report.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tov {

class CrashReport {
 public:
  static constexpr const char* kFileName = "crash-report.txt";           // written by the handler
  static constexpr const char* kSeenFileName = "crash-report-last.txt";  // after the next start
  static constexpr int kKeptLogLines = 12;

  // Installs the handlers (on an alternate stack, so that a stack overflow is
  // reported too); the report goes to `folder`/crash-report.txt. False when
  // the folder's path is too long for the handler's buffer.
  static bool Install(const std::filesystem::path& folder, std::string_view version);
  // Puts the default handlers back (tests).
  static void Uninstall();
  // What the game is playing ("Mode0/12"); shown in the report.
  static void SetLevel(std::string_view level);
  // One log line for the report; the last kKeptLogLines are kept, made anonymous.
  static void NoteLogLine(std::string_view line);

  // The report an earlier run left in `folder`: its text made anonymous,
  // kept as crash-report-last.txt (the raw one is removed, so it is told
  // once). Nullopt when there is none.
  static std::optional<std::string> TakeLeftReport(const std::filesystem::path& folder);

  // The text with the user's home folder written "~" and the user name "<user>".
  static std::string Anonymize(std::string text);
};

}  // namespace tov
