/*
 * Reads the daily gift cycle from JSON and accepts it whole or not at all. Load and Check both go
 * through FromJson, so the game and the content check apply the same rules; Load logs the problems
 * and returns an empty catalogue, while Check returns them as lines. FromJson carries on after a
 * bad entry, so one pass reports the faults of all the gifts.
 */
#include "game/economy/daily_gift_catalogue.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace tov {
namespace {

// Names match exactly, case included; on an unknown name out keeps its value.
bool ParseCurrency(const std::string& name, Currency& out) {
  if (name == "Gold")
    out = Currency::Gold;
  else if (name == "Gem")
    out = Currency::Gem;
  else if (name == "Hint")
    out = Currency::Hint;
  else
    return false;
  return true;
}

}  // namespace

DailyGiftCatalogue DailyGiftCatalogue::FromJson(const nlohmann::json& data, const std::string& file,
                                                const std::filesystem::path& uiFolder,
                                                std::vector<std::string>& problems) {
  DailyGiftCatalogue out;
  const auto problem = [&](const std::string& where, const std::string& what) {
    problems.push_back(file + ": " + where + ": " + what);
  };
  // The order matters: on a const object, operator[] with a missing key is undefined, so contains
  // has to come first.
  if (!data.is_object() || !data.contains("gifts") || !data["gifts"].is_array()) {
    problem("top level", "expected an object with a \"gifts\" array");
    return out;
  }
  const nlohmann::json& gifts = data["gifts"];
  if (gifts.size() != kDays)
    problem("gifts", "the cycle has " + std::to_string(kDays) + " days, the file lists " +
                         std::to_string(gifts.size()) + " gifts");
  // Taken after the count message, so a wrong number of gifts does not show in this comparison;
  // the size test at the end catches it.
  const size_t before = problems.size();
  for (size_t i = 0; i < gifts.size(); ++i) {
    const std::string where = "gift " + std::to_string(i + 1);
    const nlohmann::json& g = gifts[i];
    if (!g.is_object()) {
      problem(where, "expected an object");
      continue;
    }
    RewardData r;
    const auto currency = g.find("currency");
    if (currency == g.end() || !currency->is_string() ||
        !ParseCurrency(currency->get<std::string>(), r.currency))
      problem(where, "currency must be \"Gold\", \"Gem\" or \"Hint\"");
    // The range is tested as long long before narrowing to int, because 4294967297 would narrow to
    // 1 and look valid.
    const auto amount = g.find("amount");
    if (amount == g.end() || !amount->is_number_integer() || amount->get<long long>() < 1 ||
        amount->get<long long>() > kMaxAmount)
      problem(where, "amount must be a whole number from 1 to " + std::to_string(kMaxAmount));
    else
      r.amount = amount->get<int>();
    const auto icon = g.find("icon");
    if (icon == g.end() || !icon->is_string() || icon->get<std::string>().empty()) {
      problem(where, "icon must name a picture of the UI art");
    } else {
      r.icon = icon->get<std::string>();
      // An empty uiFolder skips the picture test; otherwise icon "coin" needs a file coin.svg in
      // that folder.
      if (!uiFolder.empty() && !std::filesystem::is_regular_file(uiFolder / (r.icon + ".svg")))
        problem(where, "icon \"" + r.icon + "\" is not a picture of the UI art (no " + r.icon +
                           ".svg under ui/)");
    }
    // Catches misspelt keys: "amuont" is reported here as unknown and above as a missing amount.
    for (const auto& [key, value] : g.items())
      if (key != "currency" && key != "amount" && key != "icon")
        problem(where, "unknown field \"" + key + "\"");
    out.gifts.push_back(std::move(r));
  }
  // One problem empties the list, so callers get either kDays valid gifts or none and must handle
  // an empty list.
  if (problems.size() != before || out.gifts.size() != kDays) out.gifts.clear();
  return out;
}

DailyGiftCatalogue DailyGiftCatalogue::Load() {
  const JsonDocument doc = Resources::LoadJson(kContentPath);
  std::vector<std::string> problems;
  DailyGiftCatalogue out;
  if (!doc)
    problems.push_back(doc.error);
  else
    out = FromJson(*doc, doc.file, Resources::ContentRoot() / "ui", problems);
  for (const std::string& p : problems) Log::Warning(p + "; no daily gifts", "daily");
  return out;
}

std::vector<std::string> DailyGiftCatalogue::Check(const std::filesystem::path& file) {
  const JsonDocument doc = ReadJsonFile(file.string());
  if (!doc) return {doc.error};
  std::vector<std::string> problems;
  // Only the problems matter here, so the catalogue is dropped. The art folder is found from the
  // file's own place: a/b/gifts.json looks in a/ui, so the file must lie one folder below the
  // content root.
  FromJson(*doc, file.string(), file.parent_path().parent_path() / "ui", problems);
  return problems;
}

}  // namespace tov
