#pragma once
// The script that `tovarin drive` plays: one command a line, checked whole
// before anything runs. docs/command-line.md lists the commands.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"

namespace tov::frontend {

struct DriveCommand {
  enum class Kind {
    Wait,
    Until,
    Tap,
    TapAt,
    Drag,
    Bot,
    KeyBack,
    ClockMove,
    ClockSet,
    Shot,
    Expect,
    Ad
  };
  enum class BotMode { Off, Idle, Greedy };

  Kind kind = Kind::Wait;
  int line = 0;          // 1-based line of the script
  std::string text;      // the line as written, trimmed
  double seconds = 0.0;  // wait, until
  std::string name;      // panel (until, expect), button (tap), file (shot), answer (ad)
  glm::vec2 at{0.0f};    // tap-at: reference pixels, origin top left; drag: (dx, 0)
  BotMode bot = BotMode::Off;
  DateTime::Duration clockStep{0};  // clock +DURATION
  DateTime clockAt;                 // clock ISO-8601
};

struct DriveScript {
  std::vector<DriveCommand> commands;
  // "line 3: ..." for the first line that does not parse; empty when none.
  std::string error;
  bool ok() const { return error.empty(); }
};

class DriveScriptParser {
 public:
  // Longest wait or until timeout a script may ask for, in game seconds.
  static constexpr double kMaxSeconds = 3600.0;

  static DriveScript Parse(std::string_view text);
  // One line (no newline); nullopt with `error` saying what was expected.
  static std::optional<DriveCommand> ParseLine(std::string_view line, std::string& error);

  // "+90s", "-2h", "+1d12h": one or more whole numbers with a unit of
  // s, m, h or d after a sign.
  static std::optional<DateTime::Duration> ParseDuration(std::string_view text);
  // "2026-12-24T18:30:00", "2026-12-24T18:30", "2026-12-24 18:30:00" or
  // "2026-12-24" (midnight): local wall-clock time, no zone.
  static std::optional<DateTime> ParseMoment(std::string_view text);

  // The names of the commands, in the order the help lists them.
  static const std::vector<std::string>& CommandNames();
};

const char* BotModeName(DriveCommand::BotMode mode);

}  // namespace tov::frontend
