/*
 * Turns script text into a list of checked commands. Parse cuts the text into lines, skips blank
 * lines and comments, and hands the rest to ParseLine, which picks a branch by the first word and
 * checks the arguments with the small helpers above it. A failure travels back as an empty
 * optional plus an error text, to which Parse adds the line number. The first bad line ends the
 * parse and empties the list, so a caller gets the whole script or no commands.
 */
#include "frontend/drive_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tov::frontend {
namespace {

using Kind = DriveCommand::Kind;

// The result is a view into the caller's text, not a copy. The casts to unsigned char matter
// because isspace is undefined for negative char values, which bytes outside ASCII can have.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // Whitespace at the end of the text leaves i equal to start; the test keeps that from adding
    // an empty word. ParseLine relies on this when it reads w[1][0].
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// A finite decimal number written in full ("2", "0.5", "-40"); nothing after it.
std::optional<double> Number(std::string_view s) {
  if (s.empty() || s.size() > 32) return std::nullopt;
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  const std::string text(s);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Stopping short of the end means trailing text, as in "2s". Values too large for a double come
  // back infinite and are refused here too.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  // strtod also reads "inf", "nan" and hexadecimal forms: only plain decimals.
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+')
      return std::nullopt;
  return v;
}

// Panel names are class names: letters, digits and underscores.
bool IsPanelName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

std::string Quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.push_back('\'');
  out.append(s);
  out.push_back('\'');
  return out;
}

// The text after the command word, trimmed.
std::string_view Rest(std::string_view line, std::string_view word) {
  // The line must be trimmed and begin with the word. Spaces inside the remainder are kept.
  return Trim(line.substr(word.size()));
}

}  // namespace

const char* BotModeName(DriveCommand::BotMode mode) {
  switch (mode) {
    case DriveCommand::BotMode::Greedy:
      return "greedy";
    case DriveCommand::BotMode::Idle:
      return "idle";
    case DriveCommand::BotMode::Off:
      // Off leaves the switch and shares the return below, which also covers a value outside the
      // enum.
      break;
  }
  return "off";
}

const std::vector<std::string>& DriveScriptParser::CommandNames() {
  // ParseLine does not choose by this list, it just quotes it in the unknown-command error. A new
  // command needs both a branch there and a name here.
  static const std::vector<std::string> names = {"wait", "until", "tap",  "tap-at", "drag", "bot",
                                                 "key",  "clock", "shot", "expect", "ad"};
  return names;
}

std::optional<DateTime::Duration> DriveScriptParser::ParseDuration(std::string_view text) {
  // The shortest valid form has three characters: a sign, a digit and a unit, as in "+5s".
  if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const bool back = text[0] == '-';
  text.remove_prefix(1);
  long long totalSeconds = 0;
  while (!text.empty()) {
    // from_chars would accept a minus sign itself, so this check is what refuses "+-5s" and a
    // second sign later in the text.
    if (!std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    long long n = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Covers a number too large for long long, and a number with no unit after it, such as "+90".
    if (ec != std::errc() || p == text.data() || p == text.data() + text.size())
      return std::nullopt;
    long long unit = 0;
    switch (*p) {
      case 's':
        unit = 1;
        break;
      case 'm':
        unit = 60;
        break;
      case 'h':
        unit = 3600;
        break;
      case 'd':
        unit = 86400;
        break;
      default:
        return std::nullopt;
    }
    // Past 100 years a move means nothing to the game and could overflow.
    constexpr long long kMaxSeconds = 100LL * 366 * 86400;
    // Comparing n with the quotient first keeps n * unit from overflowing. The limit is 3162240000
    // seconds, so "+36600d" just passes, while "+36601d" fails the first test and "+36600d1s" the
    // second.
    if (n > kMaxSeconds / unit || totalSeconds + n * unit > kMaxSeconds) return std::nullopt;
    totalSeconds += n * unit;
    // p points at the unit, so the extra 1 drops it along with the number. For "-1d12h" the rounds
    // add 86400 and 43200, and the result is -129600 seconds.
    text.remove_prefix(static_cast<size_t>(p - text.data()) + 1);
  }
  const DateTime::Duration d = std::chrono::seconds(totalSeconds);
  return back ? -d : d;
}

std::optional<DateTime> DriveScriptParser::ParseMoment(std::string_view text) {
  std::string s(text);
  // The length tells the forms apart: 10 characters are a bare date. "2026-12-24T18:30" has 16,
  // and becomes "2026-12-24 18:30:00" before it is parsed.
  if (s.size() == 10) return TryParseLongDate(s);
  if (s.size() > 10 && (s[10] == 'T' || s[10] == 't')) s[10] = ' ';
  if (s.size() == 16) s += ":00";  // minutes without seconds
  return TryParseGeneral(s);
}

std::optional<DriveCommand> DriveScriptParser::ParseLine(std::string_view rawLine,
                                                         std::string& error) {
  // Parse passes trimmed lines, but this method is public and may get a raw one; Rest needs the
  // trimmed form.
  const std::string_view line = Trim(rawLine);
  const std::vector<std::string_view> w = Words(line);
  DriveCommand c;
  c.text = std::string(line);
  if (w.empty()) {
    error = "empty command";
    return std::nullopt;
  }
  const std::string_view word = w[0];
  // Stores the value in c.seconds or sets the error. Both ends of the range are allowed, so "wait
  // 0" parses.
  const auto seconds = [&](std::string_view arg, const char* what) -> bool {
    const auto v = Number(arg);
    if (!v || *v < 0.0 || *v > kMaxSeconds) {
      error = std::string(what) + " expects game seconds from 0 to " +
              std::to_string(static_cast<int>(kMaxSeconds)) + ", got " + Quoted(arg);
      return false;
    }
    c.seconds = *v;
    return true;
  };
  const auto panel = [&](std::string_view arg, const char* what) {
    if (!IsPanelName(arg)) {
      error = std::string(what) + " expects a panel name (letters, digits, _), got " + Quoted(arg);
      return false;
    }
    c.name = std::string(arg);
    return true;
  };
  // n counts the arguments without the command word. The branches call this before they touch w[1]
  // or w[2], which would otherwise read past the end of a short line.
  const auto arity = [&](size_t n, const char* usage) {
    if (w.size() == n + 1) return true;
    error = std::string("expected '") + usage + "'";
    return false;
  };

  if (word == "wait") {
    c.kind = Kind::Wait;
    if (!arity(1, "wait SECONDS") || !seconds(w[1], "wait")) return std::nullopt;
  } else if (word == "until") {
    c.kind = Kind::Until;
    if (!arity(2, "until PANEL SECONDS") || !panel(w[1], "until") || !seconds(w[2], "until"))
      return std::nullopt;
  } else if (word == "expect") {
    c.kind = Kind::Expect;
    if (!arity(1, "expect PANEL") || !panel(w[1], "expect")) return std::nullopt;
  } else if (word == "tap") {
    c.kind = Kind::Tap;
    // Takes the remainder of the line instead of w[1], so a button name or path may contain
    // spaces.
    c.name = std::string(Rest(line, word));
    if (c.name.empty()) {
      error = "expected 'tap NAME' (a button's object name or path)";
      return std::nullopt;
    }
  } else if (word == "tap-at") {
    c.kind = Kind::TapAt;
    if (!arity(2, "tap-at X Y")) return std::nullopt;
    const auto x = Number(w[1]), y = Number(w[2]);
    if (!x || !y || *x < 0.0 || *y < 0.0 || *x > 1e5 || *y > 1e5) {
      error = "tap-at expects two reference pixel positions of 0 or more, got " + Quoted(w[1]) +
              " " + Quoted(w[2]);
      return std::nullopt;
    }
    c.at = {static_cast<float>(*x), static_cast<float>(*y)};
  } else if (word == "drag") {
    c.kind = Kind::Drag;
    if (!arity(1, "drag DX")) return std::nullopt;
    const auto dx = Number(w[1]);
    // The sign gives the direction, so negative distances are fine. Zero is refused because it
    // would move nothing.
    if (!dx || *dx == 0.0 || std::fabs(*dx) > 1e5) {
      error = "drag expects a sideways distance in reference pixels (not 0), got " + Quoted(w[1]);
      return std::nullopt;
    }
    c.at = {static_cast<float>(*dx), 0.0f};
  } else if (word == "bot") {
    c.kind = Kind::Bot;
    if (!arity(1, "bot greedy|idle|off")) return std::nullopt;
    if (w[1] == "greedy")
      c.bot = DriveCommand::BotMode::Greedy;
    else if (w[1] == "idle")
      c.bot = DriveCommand::BotMode::Idle;
    else if (w[1] == "off")
      c.bot = DriveCommand::BotMode::Off;
    else {
      error = "bot expects greedy, idle or off, got " + Quoted(w[1]);
      return std::nullopt;
    }
  } else if (word == "key") {
    c.kind = Kind::KeyBack;
    if (!arity(1, "key back")) return std::nullopt;
    if (w[1] != "back") {
      error = "key expects back, got " + Quoted(w[1]);
      return std::nullopt;
    }
  } else if (word == "clock") {
    if (!arity(1, "clock +DURATION or clock YYYY-MM-DDTHH:MM:SS")) return std::nullopt;
    // A leading sign selects a move by a duration; without one the argument is read as a moment to
    // set.
    if (w[1][0] == '+' || w[1][0] == '-') {
      c.kind = Kind::ClockMove;
      const auto d = ParseDuration(w[1]);
      if (!d) {
        error = "clock expects a duration like +90s, +15m, +2h, +3d or -1d12h, got " + Quoted(w[1]);
        return std::nullopt;
      }
      c.clockStep = *d;
    } else {
      c.kind = Kind::ClockSet;
      const auto t = ParseMoment(w[1]);
      if (!t) {
        error = "clock expects a local time like 2026-12-24T18:30:00 or a duration like +2h, got " +
                Quoted(w[1]);
        return std::nullopt;
      }
      c.clockAt = *t;
    }
  } else if (word == "shot") {
    c.kind = Kind::Shot;
    c.name = std::string(Rest(line, word));
    if (c.name.empty()) {
      error = "expected 'shot FILE' (a PNG file to write)";
      return std::nullopt;
    }
  } else if (word == "ad") {
    c.kind = Kind::Ad;
    if (!arity(1, "ad reward|fail|close|unavailable")) return std::nullopt;
    if (w[1] != "reward" && w[1] != "fail" && w[1] != "close" && w[1] != "unavailable") {
      error = "ad expects reward, fail, close or unavailable, got " + Quoted(w[1]);
      return std::nullopt;
    }
    c.name = std::string(w[1]);
  } else {
    error = "unknown command " + Quoted(word) + " (expected one of: ";
    // Comparing addresses finds the first name, which works because CommandNames returns a
    // reference to the same static list on each call.
    for (const std::string& n : CommandNames())
      error += (&n == &CommandNames().front() ? "" : ", ") + n;
    error += ")";
    return std::nullopt;
  }
  return c;
}

DriveScript DriveScriptParser::Parse(std::string_view text) {
  DriveScript script;
  int lineNumber = 0;
  // Using <= lets the loop end by itself: the last line sets pos to size + 1. For "wait 1\nwait
  // 2", 13 characters long, pos goes 0, 7, 14. A final newline yields one more empty line, which
  // is skipped.
  for (size_t pos = 0; pos <= text.size();) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    // Counted before the skip below, so blank and comment lines keep the numbers in step with the
    // script.
    ++lineNumber;
    // A # marks a comment just at the start of a line; further on it belongs to the command's
    // arguments.
    if (line.empty() || line.front() == '#') continue;
    std::string error;
    std::optional<DriveCommand> c = ParseLine(line, error);
    if (!c) {
      script.error = "line " + std::to_string(lineNumber) + ": " + error;
      script.commands.clear();
      return script;
    }
    c->line = lineNumber;
    script.commands.push_back(std::move(*c));
  }
  return script;
}

}  // namespace tov::frontend
