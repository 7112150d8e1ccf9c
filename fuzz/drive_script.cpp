// Scripts of `tovarin drive`: a script either parses whole, every command
// with its own line and in-range values, or is refused with the first bad
// line's number; a command parses again from its own text to the same kind.
#include "frontend/drive_script.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"

using tov::frontend::DriveCommand;
using tov::frontend::DriveScriptParser;

namespace {

void CheckCommand(const DriveCommand& c) {
  using Kind = DriveCommand::Kind;
  if (c.text.empty() || c.text.find('\n') != std::string::npos) __builtin_trap();
  std::string error;
  const auto again = DriveScriptParser::ParseLine(c.text, error);
  if (!again || again->kind != c.kind || again->name != c.name) __builtin_trap();
  if ((c.kind == Kind::Wait || c.kind == Kind::Until) &&
      !(c.seconds >= 0.0 && c.seconds <= DriveScriptParser::kMaxSeconds))
    __builtin_trap();
  if (!std::isfinite(c.at.x) || !std::isfinite(c.at.y)) __builtin_trap();
  if ((c.kind == Kind::Tap || c.kind == Kind::Shot) && c.name.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto script = DriveScriptParser::Parse(text);
  if (script.ok()) {
    int last = 0;
    for (const DriveCommand& c : script.commands) {
      if (c.line <= last) __builtin_trap();
      last = c.line;
      CheckCommand(c);
    }
  } else if (!script.commands.empty() || script.error.rfind("line ", 0) != 0) {
    __builtin_trap();
  }
  // The clock flag's forms on their own: a moment prints as a moment that
  // reads back the same; a duration stays within its hundred years.
  if (const auto moment = DriveScriptParser::ParseMoment(text)) {
    const auto back = DriveScriptParser::ParseMoment(tov::FormatGeneral(*moment));
    if (!back || tov::FormatGeneral(*back) != tov::FormatGeneral(*moment)) __builtin_trap();
  }
  if (const auto d = DriveScriptParser::ParseDuration(text)) {
    const auto limit = std::chrono::hours(24) * (100LL * 366);
    if (*d > limit || *d < -limit) __builtin_trap();
  }
  return 0;
}
