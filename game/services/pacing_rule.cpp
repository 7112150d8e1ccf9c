/*
 * Decides whether an interstitial may show, and reads the integer lists that hold the rule's
 * numbers. ParseRuleList cuts a text at its commas and passes the pieces to ParseDecimalInt; lists
 * of that shape are what DecidePacing indexes by tier. No function here keeps state between calls.
 */
#include "game/services/pacing_rule.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace tov {
namespace {

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  out.append(text);
  out.push_back('"');
  return out;
}

}  // namespace

PacingDecision DecidePacing(const PacingTables& t, const PacingInput& in) {
  PacingDecision d;
  if (in.level < t.levels[0]) return d;
  // With thresholds 3, 15, 35, 60, level 20 is past 15 but under 35 and gives tier 1; level 60 or
  // more gives tier 3.
  d.tier = in.level < t.levels[1] ? 0 : in.level < t.levels[2] ? 1 : in.level < t.levels[3] ? 2 : 3;
  const auto tier = static_cast<size_t>(d.tier);
  // Remote values may be any int: the sum saturates rather than wrapping round.
  const long long seconds =
      in.isIAP ? static_cast<long long>(t.timeIap[tier])
               : static_cast<long long>(t.timeNormal[tier]) + (in.isReward ? t.timeReward : 0);
  // The reward's extra seconds count only for players who bought nothing.
  d.requiredSeconds = static_cast<int>(std::clamp<long long>(seconds, INT_MIN, INT_MAX));
  // Either condition is enough: plenty of levels started opens the gate however little time has
  // passed.
  d.allowed = in.countGame >= t.plays[tier] || in.elapsedSeconds >= d.requiredSeconds;
  return d;
}

bool ParseDecimalInt(std::string_view text, int& out) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the text: "12a" stops at the letter and is refused, as is a value too
  // large for int.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool ParseRuleList(std::string_view text, size_t minCount, std::vector<int>& out,
                   std::string& error) {
  std::vector<int> values;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // A trailing comma leaves an empty last piece, so "3,15," is refused rather than read as two
    // entries.
    const std::string_view piece = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int v = 0;
    if (!ParseDecimalInt(piece, v)) {
      error = Quoted(text);
      error.append(": ").append(Quoted(piece)).append(" is not a whole number");
      return false;
    }
    values.push_back(v);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (values.size() < minCount) {
    error = Quoted(text);
    error.append(" needs at least ").append(std::to_string(minCount)).append(" entries");
    return false;
  }
  out = std::move(values);
  return true;
}

}  // namespace tov
