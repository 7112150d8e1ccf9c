/*
 * Loads the reminder texts of one language from a JSON file and validates them. FromJson reads an
 * entry through ReadText and ReadList, which add to a shared problem list instead of stopping, so
 * one pass reports the faults of all fields. Load accepts an entry only if that list stays empty
 * and otherwise falls back to English. Check runs the same parser over a whole file and adds
 * stricter rules that compare it with the game's languages.
 */
#include "game/services/notification_texts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/feedback/localization.h"

namespace tov {
namespace {

// A missing field, a wrong type and an empty text count as the same problem; out is left untouched
// in each case.
bool ReadText(const nlohmann::json& entry, const char* field, std::string& out,
              const std::string& where, std::vector<std::string>& problems) {
  const auto it = entry.find(field);
  if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) {
    problems.push_back(where + ": " + field + " must be a text that is not empty");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Appends to out, which must therefore be empty on entry. It is all or nothing: one bad element
// clears the texts already read and ends with a single problem. Limits of 2 and 2 read as "a list
// of 2", limits of 1 and 100 as "a list of 1 to 100".
bool ReadList(const nlohmann::json& entry, const char* field, size_t minSize, size_t maxSize,
              std::vector<std::string>& out, const std::string& where,
              std::vector<std::string>& problems) {
  const auto it = entry.find(field);
  const std::string what = where + ": " + field + " must be a list of " + std::to_string(minSize) +
                           (minSize == maxSize ? "" : " to " + std::to_string(maxSize)) +
                           " texts that are not empty";
  if (it == entry.end() || !it->is_array() || it->size() < minSize || it->size() > maxSize) {
    problems.push_back(what);
    return false;
  }
  for (const nlohmann::json& t : *it) {
    if (!t.is_string() || t.get<std::string>().empty()) {
      problems.push_back(what);
      out.clear();
      return false;
    }
    out.push_back(t.get<std::string>());
  }
  return true;
}

}  // namespace

// These texts never pass through FromJson, so an edit here has to keep its shape by hand: two
// reminder titles, and at least one daily and one lives text.
NotificationTexts NotificationTexts::English() {
  NotificationTexts t;
  t.reminderTitles = {"Let's play!", "Let's go!!"};
  t.reminders = {"Your army is waiting for you!"};
  t.dailyTitle = "Boom!";
  t.daily = {"Your daily gift is ready!"};
  t.livesTitle = "Energy 100% Recharge!";
  t.lives = {"Your lives are full. Time to play!"};
  return t;
}

// The result may be partly filled when something is wrong, so callers must look at whether
// problems has grown before they use it.
NotificationTexts NotificationTexts::FromJson(const nlohmann::json& entry, const std::string& where,
                                              std::vector<std::string>& problems) {
  NotificationTexts t;
  if (!entry.is_object()) {
    problems.push_back(where + ": expected an object");
    return t;
  }
  ReadList(entry, "reminderTitles", 2, 2, t.reminderTitles, where, problems);
  ReadList(entry, "reminders", 0, kMaxReminders, t.reminders, where, problems);
  ReadText(entry, "dailyTitle", t.dailyTitle, where, problems);
  ReadList(entry, "daily", 1, 100, t.daily, where, problems);
  ReadText(entry, "livesTitle", t.livesTitle, where, problems);
  ReadList(entry, "lives", 1, 100, t.lives, where, problems);
  static const char* const kFields[] = {"reminderTitles", "reminders",  "dailyTitle",
                                        "daily",          "livesTitle", "lives"};
  // Catches misspelled field names. A new field must also be added to kFields, or Load would
  // reject every entry that uses it.
  for (const auto& [key, value] : entry.items())
    if (std::find(std::begin(kFields), std::end(kFields), key) == std::end(kFields))
      problems.push_back(where + ": unknown field \"" + key + "\"");
  return t;
}

NotificationTexts NotificationTexts::Load(std::string_view languageCode) {
  const JsonDocument doc = Resources::LoadJson(kContentPath);
  if (!doc || !doc->is_object() || !doc->contains("languages") ||
      !(*doc)["languages"].is_object()) {
    Log::Warning((doc ? doc.file + ": no \"languages\" object" : doc.error) +
                     "; the reminders use the built-in English texts",
                 "notifications");
    return English();
  }
  const nlohmann::json& languages = (*doc)["languages"];
  // The requested language is tried first, then "en". An entry with even one problem is dropped
  // whole, so texts of two languages are never mixed; its problems are logged before the next one
  // is tried.
  for (const std::string& code : {std::string(languageCode), std::string("en")}) {
    const auto it = languages.find(code);
    if (it == languages.end()) continue;
    std::vector<std::string> problems;
    NotificationTexts t = FromJson(*it, doc.file + ": " + code, problems);
    if (problems.empty()) return t;
    for (const std::string& p : problems) Log::Warning(p, "notifications");
  }
  return English();
}

// Returns the problems as readable lines; an empty list means the file passed.
std::vector<std::string> NotificationTexts::Check(const std::filesystem::path& file) {
  const JsonDocument doc = ReadJsonFile(file.string());
  if (!doc) return {doc.error};
  const std::string name = file.string();
  if (!doc->is_object() || !doc->contains("languages") || !(*doc)["languages"].is_object())
    return {name + ": top level: expected an object with a \"languages\" object"};
  const nlohmann::json& languages = (*doc)["languages"];
  // Every language of the game and every vocabulary beside it has its texts.
  const std::filesystem::path vocabularies = file.parent_path().parent_path() / "vocabularies";
  std::vector<std::string> codes;
  for (const LanguageRow& row : Localization::Languages()) codes.emplace_back(row.code);
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no entries instead of an exception,
  // and only the built-in languages are checked. Codes already listed are skipped, so no language
  // is reported twice.
  for (const auto& entry : std::filesystem::directory_iterator(vocabularies, ec))
    if (entry.path().extension() == ".json" &&
        std::find(codes.begin(), codes.end(), entry.path().stem().string()) == codes.end())
      codes.push_back(entry.path().stem().string());
  std::vector<std::string> problems;
  for (const std::string& code : codes) {
    if (!languages.contains(code)) {
      problems.push_back(name + ": " + code + ": the language has no texts");
      continue;
    }
    // The reminder count is compared only if this entry added no problem, since a list that failed
    // to parse is empty and would be reported a second time. Load is more lenient and accepts
    // fewer reminders than kMaxReminders.
    const size_t before = problems.size();
    const NotificationTexts t = FromJson(languages[code], name + ": " + code, problems);
    // One come-back reminder is scheduled per text: every language sends all of them.
    if (problems.size() == before && t.reminders.size() != kMaxReminders)
      problems.push_back(name + ": " + code + ": reminders: the game sends " +
                         std::to_string(kMaxReminders) + " come-back reminders, the language has " +
                         std::to_string(t.reminders.size()) + " texts");
  }
  // The opposite direction: texts under a code that neither the game nor the vocabularies know are
  // reported too, which also exposes a mistyped code.
  for (const auto& [code, value] : languages.items())
    if (std::find(codes.begin(), codes.end(), code) == codes.end())
      problems.push_back(name + ": " + code + ": not a language of the game");
  return problems;
}

}  // namespace tov
