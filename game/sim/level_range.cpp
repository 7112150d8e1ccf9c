/*
 * Turns level names into a family and numbers, with the bounds taken from the level catalogue.
 * ParseLevelId and ParseLevelRanges share the same number and family helpers and stop at the first
 * bad part. By then their out parameters may be partly written, so use those only after a true
 * result.
 */
#include "game/sim/level_range.h"

#include <charconv>

#include "game/levelflow/level_manager.h"

namespace tov::sim {
namespace {

// The text must be a number to its last character: "12" passes, while "+12", "12a" and "" fail. A
// failed call may still have changed `out`, as "12a" sets it to 12.
bool ParseNumber(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

std::string FamilyList() {
  return "Mode0, Mode1, Mode2 or Mode3";
}

}  // namespace

int FamilyLevelCount(GameMode mode) {
  const size_t family = static_cast<size_t>(mode);
  // A mode beyond the table counts 0 levels, so ParseLevelId refuses any number for it.
  return family < LevelManager::kTotalLevels.size() ? LevelManager::kTotalLevels[family] : 0;
}

bool ParseGameMode(const std::string& text, GameMode& mode) {
  // Compares whole names, case included; `mode` keeps its old value when none matches.
  for (GameMode m : {GameMode::Mode0, GameMode::Mode1, GameMode::Mode2, GameMode::Mode3})
    if (text == GameModeName(m)) {
      mode = m;
      return true;
    }
  return false;
}

bool ParseLevelId(const std::string& text, GameMode& mode, int& level, std::string& error) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) {
    error = "level '" + text + "' is not FAMILY/NUMBER (e.g. Mode0/12)";
    return false;
  }
  if (!ParseGameMode(text.substr(0, slash), mode)) {
    error = "unknown level family '" + text.substr(0, slash) + "' (" + FamilyList() + ")";
    return false;
  }
  const int total = FamilyLevelCount(mode);
  if (!ParseNumber(text.substr(slash + 1), level) || level < 1 || level > total) {
    error = "level number '" + text.substr(slash + 1) + "' of " + GameModeName(mode) +
            " is not in 1.." + std::to_string(total);
    return false;
  }
  return true;
}

bool ParseLevelRanges(const std::string& text, std::vector<LevelRange>& out, std::string& error) {
  out.clear();
  size_t start = 0;
  // After a trailing comma start equals text.size(), so the loop runs once more and refuses the
  // empty part; an empty text fails the same way. With no comma left, start moves past the end and
  // the loop stops.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    if (part.empty()) {
      error = "empty level range in '" + text + "'";
      return false;
    }
    LevelRange r;
    const size_t colon = part.find(':');
    // Without a colon, substr takes the whole part, so "Mode3" alone keeps the full range set
    // below.
    if (!ParseGameMode(part.substr(0, colon), r.mode)) {
      error = "unknown level family '" + part.substr(0, colon) + "' (" + FamilyList() + ")";
      return false;
    }
    const int total = FamilyLevelCount(r.mode);
    r.first = 1;
    r.last = total;
    if (colon != std::string::npos) {
      const std::string nums = part.substr(colon + 1);
      const size_t dash = nums.find('-');
      // "Mode2:5" has no dash, so last is copied from first; "Mode0:1-275" parses both sides. A
      // leading dash leaves the first number empty and fails.
      const bool ok = dash == std::string::npos
                          ? ParseNumber(nums, r.first) && (r.last = r.first, true)
                          : ParseNumber(nums.substr(0, dash), r.first) &&
                                ParseNumber(nums.substr(dash + 1), r.last);
      if (!ok || r.first < 1 || r.last < r.first || r.last > total) {
        error = "level range '" + nums + "' of " + GameModeName(r.mode) + " is not within 1-" +
                std::to_string(total);
        return false;
      }
    }
    out.push_back(r);
  }
  return true;
}

}  // namespace tov::sim
