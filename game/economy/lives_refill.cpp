/*
 * Works out how many lives have come back since a stored anchor time and how long the next one
 * takes. ParseRefillTable turns the table text into rows, PickRefillMinutes chooses the minutes
 * per life from them, and CatchUpLives uses that figure to get the lives, the new anchor and the
 * wait. FormatLivesCountdown turns the wait into text. Nothing is stored here: the result's
 * `store` flag leaves the write to the caller.
 */
#include "game/economy/lives_refill.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"

namespace tov {
namespace {

std::optional<RefillRow> ParseRow(std::string_view row) {
  size_t dash = row.find('-');
  // A leading dash is refused as well, so a negative level never parses. "50--1" splits at the
  // first dash and its minutes, -1, fail the last check.
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  RefillRow r;
  std::string_view level = row.substr(0, dash);
  auto [levelEnd, levelErr] = std::from_chars(level.data(), level.data() + level.size(), r.level);
  // Comparing the end pointer rejects leftovers: "50x" parses as 50 but stops early.
  if (levelErr != std::errc() || levelEnd != level.data() + level.size()) return std::nullopt;
  std::string_view minutes = row.substr(dash + 1);
  auto [minEnd, minErr] =
      std::from_chars(minutes.data(), minutes.data() + minutes.size(), r.minutes);
  if (minErr != std::errc() || minEnd != minutes.data() + minutes.size()) return std::nullopt;
  // from_chars also accepts "inf" and "nan", and CatchUpLives divides by this value.
  if (!std::isfinite(r.minutes) || r.minutes <= 0) return std::nullopt;
  return r;
}

}  // namespace

std::vector<RefillRow> ParseRefillTable(std::string_view text) {
  std::vector<RefillRow> rows;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view row = text.substr(0, comma);
    if (auto r = ParseRow(row))
      rows.push_back(*r);
    else
      Log::Warning("lives refill table: row '" + std::string(row) + "' skipped");
    if (comma == std::string_view::npos) break;
    // A trailing comma leaves no text and ends the loop silently; an empty row between two commas
    // is logged.
    text.remove_prefix(comma + 1);
  }
  return rows;
}

float PickRefillMinutes(const std::vector<RefillRow>& table, int progress, float current) {
  // Rows are taken in table order, so bounds must ascend. With {50, 1}, {100, 3}, progress 50
  // gives 1, 51 gives 3 and 101 gives `current`.
  for (const RefillRow& row : table)
    if (row.level >= progress) return row.minutes;
  return current;
}

TimeSpan RefillSpan(float refillMinutes, int periods) {
  float minutes = refillMinutes * static_cast<float>(periods);
  return TimeSpan(static_cast<int64_t>(std::llround(static_cast<double>(minutes) * 60000.0)));
}

LivesCatchUp CatchUpLives(int storedHearts, std::optional<DateTime> storedAnchor, DateTime now,
                          float refillMinutes, int maxHearts) {
  LivesCatchUp out;
  const DateTime lastTime = storedAnchor.value_or(now);
  out.anchor = lastTime;
  double elapsedMinutes = std::chrono::duration<double, std::ratio<60>>(now - lastTime).count();
  double periods = std::trunc(elapsedMinutes / static_cast<double>(refillMinutes));
  // Far beyond any cap; keeps the sums below in range after a wild clock.
  periods = std::clamp(periods, 0.0, 1.0e6);
  out.periods = static_cast<int>(periods);
  out.hearts = static_cast<int>(
      std::min<int64_t>(static_cast<int64_t>(storedHearts) + out.periods, maxHearts));
  if (out.periods >= 1) {
    out.store = true;
    // The anchor moves by whole periods, not to `now`, so a part-used period is kept. With 3
    // minutes per life and 10 elapsed, 3 periods pass, the anchor moves 9 minutes and 2 remain.
    out.anchor = lastTime + RefillSpan(refillMinutes, out.periods);
  } else if (!storedAnchor && out.hearts < maxHearts) {
    out.store = true;
  }
  if (out.hearts < maxHearts)
    out.timeLeft = (lastTime + RefillSpan(refillMinutes, out.periods + 1)) - now;
  return out;
}

std::string FormatLivesCountdown(TimeSpan span) {
  const int64_t totalSeconds = std::max<int64_t>(0, span.count() / 1000);
  const long long days = totalSeconds / 86400, hours = totalSeconds / 3600 % 24;
  const long long minutes = totalSeconds / 60 % 60, seconds = totalSeconds % 60;
  char text[48];
  if (days > 0)
    std::snprintf(text, sizeof text, "%lldd %lldh", days, hours);
  else if (hours > 0)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds);
  else
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
  return text;
}

}  // namespace tov
