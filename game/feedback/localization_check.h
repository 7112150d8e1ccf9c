#pragma once
// Completeness of the vocabularies: every key the game shows must have a
// text in every language, with the same line breaks, placeholders and
// rich-text tags as the English text.
#include <string>
#include <vector>

namespace tov {

struct VocabularyReport {
  std::string code;
  std::string file;
  int texts = 0;  // entries read from the file
  // One line per problem: a file that does not load, a bad entry, a missing
  // or empty key, a key English does not have, a text whose "|", {0}-style
  // placeholders or tags differ from English.
  std::vector<std::string> problems;

  bool ok() const { return problems.empty(); }
};

// The languages of the language panel and "cn", English first.
std::vector<std::string> ShippedLanguageCodes();

// Checks the vocabularies of `codes` (read from the content folder) against
// the English vocabulary and the key catalogue.
std::vector<VocabularyReport> CheckVocabularies(const std::vector<std::string>& codes);

}  // namespace tov
