#pragma once
// The pages the settings panel links to, read from content/settings/links.json:
//   storePage     the store's details page; the rate link adds "?id=" and
//                 the game's package identifier
//   fanPage       the maker's page on the social network
//   shareLink     the page a player shares
//   feedbackPage  where a player writes to the maker
// Every value is an absolute http or https address, or empty for a link
// this build does not offer. The shipped file names no host at all.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace tov {

struct SettingLinks {
  static constexpr const char* kContentPath = "settings/links.json";

  std::string storePage;
  std::string fanPage;
  std::string shareLink;
  std::string feedbackPage;
  // One line per value that was wrong and left empty.
  std::vector<std::string> problems;

  // The store page of a package: storePage + "?id=" + the identifier; empty
  // without a store page.
  std::string RatePage(const std::string& packageIdentifier) const;

  // Never fails: a missing or malformed file or value gives empty links and
  // a line in `problems` (also written to the log).
  static SettingLinks Load(const std::string& contentPath = kContentPath);
  static SettingLinks FromJson(const nlohmann::json& data, const std::string& file);
};

}  // namespace tov
