/*
 * Loads the vocabulary of each given code and lists where it departs from English.
 * CheckVocabularies reads English first, builds the reference keys from it and the catalogue, then
 * makes one report per code in the order given. Texts are compared with English by their tokens,
 * not their wording. Messages from LoadVocabulary go into the same list, so a mere warning there
 * also makes ok() false.
 */
#include "game/feedback/localization_check.h"

#include <map>
#include <regex>
#include <set>

#include "game/feedback/localization.h"
#include "game/feedback/localization_keys.h"

namespace tov {
namespace {

std::string Trimmed(std::string_view key) {
  while (!key.empty() && key.front() == '/') key.remove_prefix(1);
  while (!key.empty() && key.back() == '/') key.remove_suffix(1);
  return std::string(key);
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The parts of a text a translation must keep as they are: "|" line breaks,
// placeholders such as {0} and rich-text tags such as <size=40> or <sprite=2>.
std::multiset<std::string> Tokens(const std::string& text) {
  // "Level {0}|<size=40>Go</size>" yields {0}, |, <size=40> and </size>. The multiset counts
  // repeats but ignores order, so a translation may put {1} before {0}, while losing one of two
  // "|" shows up as a difference.
  static const std::regex token(R"(\||\{[0-9]+\}|<[^<>]*>)");
  std::multiset<std::string> tokens;
  for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it)
    tokens.insert(it->str());
  return tokens;
}

std::string Join(const std::multiset<std::string>& tokens) {
  if (tokens.empty()) return "none";
  std::string out;
  for (const std::string& t : tokens) out += (out.empty() ? "" : " ") + t;
  return out;
}

// Every key the game shows: the English vocabulary's and the catalogue's.
std::map<std::string, std::string> ReferenceKeys(const Vocabulary* english) {
  std::map<std::string, std::string> keys;  // key -> English text ("" if English lacks it)
  // Indexing alone enters the key with an empty text, which the English text replaces below if
  // there is one.
  for (std::string_view key : Loc::ID::kAll) keys[Trimmed(key)];
  for (std::string_view key : Loc::ID::kOther) keys[Trimmed(key)];
  if (english)
    for (const auto& [key, entry] : english->texts) keys[key] = entry.Content;
  return keys;
}

}  // namespace

std::vector<std::string> ShippedLanguageCodes() {
  std::vector<std::string> codes;
  for (const LanguageRow& row : Localization::Languages()) codes.emplace_back(row.code);
  // DetectedLanguage can pick "cn", but it has no row in Languages(), so it is added by hand.
  codes.emplace_back("cn");
  return codes;
}

std::vector<VocabularyReport> CheckVocabularies(const std::vector<std::string>& codes) {
  std::vector<std::string> englishProblems;
  const std::optional<Vocabulary> english =
      Localization::LoadVocabulary(Localization::kDefaultLanguage, &englishProblems);
  const std::map<std::string, std::string> reference = ReferenceKeys(english ? &*english : nullptr);

  std::vector<VocabularyReport> reports;
  for (const std::string& code : codes) {
    VocabularyReport& report = reports.emplace_back();
    report.code = code;
    report.file = std::string(Localization::kVocabularyFolder) + "/" + code + ".json";
    const bool isEnglish = code == Localization::kDefaultLanguage;
    std::optional<Vocabulary> loaded;
    if (isEnglish) {
      // Reusing the English vocabulary read above, with its problems, keeps its faults from being
      // logged a second time.
      loaded = english;
      report.problems = englishProblems;
    } else {
      loaded = Localization::LoadVocabulary(code, &report.problems);
    }
    if (!loaded) {
      if (report.problems.empty()) report.problems.push_back(report.file + ": does not load");
      continue;
    }
    report.texts = static_cast<int>(loaded->texts.size());
    const auto problem = [&](const std::string& key, const std::string& what) {
      report.problems.push_back(report.file + ": key [" + key + "] " + what);
    };
    for (const auto& [key, englishText] : reference) {
      auto it = loaded->texts.find(key);
      if (it == loaded->texts.end()) {
        problem(key, "is missing");
        continue;
      }
      const std::string& text = it->second.Content;
      if (IsBlank(text)) {
        problem(key, "is empty");
        continue;
      }
      // English needs no comparison with itself, and a key without an English text has no tokens
      // to match.
      if (isEnglish || englishText.empty()) continue;
      const auto want = Tokens(englishText), have = Tokens(text);
      if (want != have)
        problem(key, "keeps " + Join(have) + " where English has " + Join(want) +
                         " (line breaks, placeholders and tags must match)");
    }
    // Every English key is in the reference already, so only another language can hold a stray
    // one.
    if (!isEnglish)
      for (const auto& [key, entry] : loaded->texts)
        if (!reference.contains(key)) problem(key, "is not a key of the English vocabulary");
  }
  return reports;
}

}  // namespace tov
