/*
 * Parses the two fortune wheels and the choice of which one the home opens, turning bad input into
 * problem lines instead of failures. Each FromJson works on parsed data alone; the Load functions
 * add reading through Resources and logging, and the Check functions read a given path and return
 * the lines. Whole numbers and texts go through ReadInt and ReadText, which write their output
 * only on success, so defaults survive a bad value. Lists keep the file's order, because a prize's
 * position is its segment on the wheel.
 */
#include "game/economy/wheel_catalogue.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/scene/json_document.h"
#include "engine/scene/resources.h"

namespace tov {
namespace {

// Matches the exact spelling, so "gold" is refused; `out` changes only on a match.
bool ParseCurrency(const std::string& name, Currency& out) {
  static const std::pair<const char*, Currency> kNames[] = {{"Gold", Currency::Gold},
                                                            {"Gem", Currency::Gem},
                                                            {"Hint", Currency::Hint},
                                                            {"Skin", Currency::Skin}};
  for (const auto& [text, value] : kNames)
    if (name == text) {
      out = value;
      return true;
    }
  return false;
}

// Reads a whole number field; false with a problem line when it is missing,
// not an integer or below `min`.
bool ReadInt(const nlohmann::json& entry, const char* field, int min, const std::string& where,
             int& out, std::vector<std::string>& problems) {
  auto it = entry.find(field);
  // A number written 5.0 counts as floating point in the JSON library and is refused, even though
  // its value is whole.
  if (it == entry.end() || !it->is_number_integer()) {
    problems.push_back(where + ": \"" + field + "\" must be a whole number");
    return false;
  }
  const long long v = it->get<long long>();
  // Checked in long long before the cast, so 3000000000 gets a problem line and not a wrapped int.
  if (v < min || v > 1000000000LL) {
    problems.push_back(where + ": \"" + field + "\" is " + std::to_string(v) + ", must be " +
                       std::to_string(min) + " or more (and at most 1000000000)");
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool ReadText(const nlohmann::json& entry, const char* field, const std::string& where,
              std::string& out, std::vector<std::string>& problems) {
  auto it = entry.find(field);
  if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) {
    problems.push_back(where + ": \"" + field + "\" must be a non-empty text");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Works for a type with a `problems` list and a static FromJson taking data and file name. The
// logged lines stay in the returned catalogue for the caller as well.
template <typename Catalogue>
Catalogue LoadLogged(const std::string& contentPath, const char* what) {
  Catalogue c;
  JsonDocument doc = Resources::LoadJson(contentPath);
  if (!doc)
    c.problems.push_back(contentPath + ": " + doc.error);
  else
    c = Catalogue::FromJson(*doc, doc.file);
  for (const std::string& line : c.problems) Log::Warning(std::string(what) + ": " + line);
  return c;
}

// The sprite names a catalogue uses that have no picture under ui/.
void CheckIcons(const std::filesystem::path& file, const std::vector<std::string>& icons,
                std::vector<std::string>& problems) {
  const std::filesystem::path ui = file.parent_path().parent_path() / "ui";
  std::set<std::string> seen;
  for (const std::string& icon : icons) {
    // insert reports false for a name already seen, so an icon shared by several segments is
    // looked up and reported once.
    if (icon.empty() || !seen.insert(icon).second) continue;
    if (!std::filesystem::is_regular_file(ui / (icon + ".svg")))
      problems.push_back(file.string() + ": icon \"" + icon + "\" has no picture ui/" + icon +
                         ".svg");
  }
}

}  // namespace

WheelCatalogue WheelCatalogue::FromJson(const nlohmann::json& data, const std::string& file) {
  WheelCatalogue c;
  if (!data.is_object()) {
    c.problems.push_back(file + ": not a JSON object; no wheel");
    return c;
  }
  auto segments = data.find("segments");
  if (segments == data.end() || !segments->is_array()) {
    c.problems.push_back(file + ": \"segments\" must be a list; no wheel");
    return c;
  }
  for (size_t i = 0; i < segments->size(); ++i) {
    const nlohmann::json& entry = (*segments)[i];
    const std::string where = file + ": segment " + std::to_string(i);
    if (!entry.is_object()) {
      c.problems.push_back(where + ": not a JSON object");
      continue;
    }
    RewardData reward;
    std::string currency;
    bool ok = ReadText(entry, "currency", where, currency, c.problems);
    if (ok && !ParseCurrency(currency, reward.currency)) {
      c.problems.push_back(where + ": \"currency\" is \"" + currency +
                           "\", must be Gold, Gem, Hint or Skin");
      ok = false;
    }
    // A skin's amount is its id (0 and up); every other reward gives at least one.
    const int min = ok && reward.currency == Currency::Skin ? 0 : 1;
    // The read stands left of && so it runs even after an earlier failure, and one pass reports
    // every bad field of the segment. With the currency unknown the minimum is 1.
    ok = ReadInt(entry, "amount", min, where, reward.amount, c.problems) && ok;
    ok = ReadText(entry, "icon", where, reward.icon, c.problems) && ok;
    if (ok) c.segments.push_back(reward);
  }
  // Counts the entries in the file, not the ones kept: eight entries with one bad draw no line
  // here, yet leave seven segments.
  if (static_cast<int>(segments->size()) != kSegments)
    c.problems.push_back(file + ": " + std::to_string(segments->size()) +
                         " segments; the wheel has exactly " + std::to_string(kSegments));
  // Both remaining fields are optional: absent or bad, they leave the defaults of 1000 coins and
  // the "coin" picture.
  if (data.contains("ownedSkinCoins"))
    ReadInt(data, "ownedSkinCoins", 1, file, c.ownedSkinCoins, c.problems);
  if (data.contains("coinIcon")) ReadText(data, "coinIcon", file, c.coinIcon, c.problems);
  return c;
}

WheelCatalogue WheelCatalogue::Load(const std::string& contentPath) {
  return LoadLogged<WheelCatalogue>(contentPath, "wheel");
}

LegacyWheelCatalogue LegacyWheelCatalogue::FromJson(const nlohmann::json& data,
                                                    const std::string& file) {
  LegacyWheelCatalogue c;
  if (!data.is_object()) {
    c.problems.push_back(file + ": not a JSON object; no wheel");
    return c;
  }
  auto prizes = data.find("prizes");
  if (prizes == data.end() || !prizes->is_array() || prizes->empty()) {
    c.problems.push_back(file + ": \"prizes\" must be a non-empty list; no wheel");
    return c;
  }
  // The values used so far. IndexOfValue maps a value back to the first segment that has it, so
  // with 7 on segments 1 and 4 the latter could never be found.
  std::set<int> values;
  float total = 0.0f;
  for (size_t i = 0; i < prizes->size(); ++i) {
    const nlohmann::json& entry = (*prizes)[i];
    const std::string where = file + ": prize " + std::to_string(i);
    if (!entry.is_object()) {
      c.problems.push_back(where + ": not a JSON object");
      continue;
    }
    int value = 0, hints = 0;
    bool ok = ReadInt(entry, "value", 0, where, value, c.problems);
    ok = ReadInt(entry, "hints", 1, where, hints, c.problems) && ok;
    // Unlike the fields above, this one may be fractional. The finiteness test catches NaN, which
    // would pass both range comparisons.
    auto w = entry.find("weight");
    float weight = 0.0f;
    // The draw list holds ceil(weight) copies of the value: keep it small.
    if (w == entry.end() || !w->is_number() || !std::isfinite(w->get<double>()) ||
        w->get<double>() < 0.0 || w->get<double>() > 10000.0) {
      c.problems.push_back(where + ": \"weight\" must be a number from 0 to 10000");
      ok = false;
    } else {
      weight = w->get<float>();
    }
    // insert runs only while `ok` holds, so an entry rejected for another field doesn't block a
    // later one with the same value.
    if (ok && !values.insert(value).second) {
      c.problems.push_back(where + ": \"value\" " + std::to_string(value) +
                           " is used twice; the draw could not tell the segments apart");
      ok = false;
    }
    if (!ok) continue;
    // Both lists grow together, after the last reason to skip, so one index serves a segment's
    // weight and its hints.
    c.prices.emplace_back(value, weight);
    c.rewardList.push_back(hints);
    total += weight;
  }
  // A weight of 0 puts no copies in the draw list, so all zeros would leave that list empty. The
  // prizes are kept even so.
  if (!c.prices.empty() && total <= 0.0f)
    c.problems.push_back(file + ": every weight is 0; the draw has nothing to give");
  if (data.contains("spinDuration")) {
    auto d = data.find("spinDuration");
    if (!d->is_number() || d->get<double>() < 0.5 || d->get<double>() > 60.0)
      c.problems.push_back(file + ": \"spinDuration\" must be a number from 0.5 to 60");
    else
      c.spinDuration = d->get<float>();
  }
  return c;
}

LegacyWheelCatalogue LegacyWheelCatalogue::Load(const std::string& contentPath) {
  return LoadLogged<LegacyWheelCatalogue>(contentPath, "legacy wheel");
}

WheelSettings WheelSettings::FromJson(const nlohmann::json& data, const std::string& file,
                                      std::vector<std::string>& problems) {
  WheelSettings settings;
  if (!data.is_object()) {
    problems.push_back(file + ": not a JSON object; the home opens the wheel");
    return settings;
  }
  auto it = data.find("homeOpens");
  // A file without the key is fine and picks the current wheel silently.
  if (it == data.end()) return settings;
  if (it->is_string() && *it == "legacy-wheel")
    settings.homeOpensLegacy = true;
  else if (!it->is_string() || *it != "wheel")
    problems.push_back(
        file + ": \"homeOpens\" must be \"wheel\" or \"legacy-wheel\"; the home opens the wheel");
  return settings;
}

WheelSettings WheelSettings::Load(const std::string& contentPath) {
  std::vector<std::string> problems;
  WheelSettings settings;
  // Tested first so that a missing settings file stays quiet, while one that is there but
  // unreadable is logged.
  if (!Resources::Exists(contentPath)) return settings;
  JsonDocument doc = Resources::LoadJson(contentPath);
  if (!doc)
    problems.push_back(contentPath + ": " + doc.error + "; the home opens the wheel");
  else
    settings = FromJson(*doc, doc.file, problems);
  for (const std::string& line : problems) Log::Warning("wheel settings: " + line);
  return settings;
}

std::vector<std::string> CheckWheelCatalogue(const std::filesystem::path& file) {
  JsonDocument doc = ReadJsonFile(file.string());
  if (!doc) return {file.string() + ": " + doc.error};
  WheelCatalogue c = WheelCatalogue::FromJson(*doc, file.string());
  // Starts with the coin picture, which belongs to no segment and would otherwise go unchecked.
  // Segments that FromJson dropped aren't in the loop below.
  std::vector<std::string> icons{c.coinIcon};
  for (const RewardData& r : c.segments) icons.push_back(r.icon);
  CheckIcons(file, icons, c.problems);
  return c.problems;
}

std::vector<std::string> CheckLegacyWheelCatalogue(const std::filesystem::path& file) {
  JsonDocument doc = ReadJsonFile(file.string());
  if (!doc) return {file.string() + ": " + doc.error};
  // This wheel names no icons, so parsing alone finds all there is to report.
  return LegacyWheelCatalogue::FromJson(*doc, file.string()).problems;
}

}  // namespace tov
