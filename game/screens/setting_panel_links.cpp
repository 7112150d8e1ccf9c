/*
 * Turns the settings' link file into a SettingLinks value. Load reads the document and passes it
 * to FromJson, which checks the values one by one; faults from either step gather in `problems`,
 * and Load logs them at the end.
 */
#include "game/screens/setting_panel_links.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/url_opener.h"
#include "engine/scene/resources.h"

namespace tov {

std::string SettingLinks::RatePage(const std::string& packageIdentifier) const {
  // Returning early keeps a missing store page empty, so callers can test for it instead of
  // getting a bare "?id=" text.
  if (storePage.empty()) return {};
  return storePage + "?id=" + packageIdentifier;
}

SettingLinks SettingLinks::FromJson(const nlohmann::json& data, const std::string& file) {
  SettingLinks links;
  if (!data.is_object()) {
    links.problems.push_back(file + ": not a JSON object; no links");
    return links;
  }
  // An absent key or an empty text is skipped silently. A value of another type, or one that
  // CheckUrl objects to, adds a line to `problems`. In all these cases the target stays empty and
  // the remaining links are still read.
  const auto read = [&](const char* name, std::string& into) {
    auto it = data.find(name);
    if (it == data.end()) return;
    if (!it->is_string()) {
      links.problems.push_back(file + ": \"" + name + "\" is not a text; the link is left out");
      return;
    }
    const std::string value = it->get<std::string>();
    if (value.empty()) return;
    if (std::optional<std::string> why = CheckUrl(value)) {
      links.problems.push_back(file + ": \"" + name + "\" " + *why + "; the link is left out");
      return;
    }
    into = value;
  };
  read("storePage", links.storePage);
  read("fanPage", links.fanPage);
  read("shareLink", links.shareLink);
  read("feedbackPage", links.feedbackPage);
  return links;
}

SettingLinks SettingLinks::Load(const std::string& contentPath) {
  SettingLinks links;
  JsonDocument doc = Resources::LoadJson(contentPath);
  if (!doc)
    links.problems.push_back(contentPath + ": " + doc.error + "; no links");
  else
    links = FromJson(*doc, doc.file);
  for (const std::string& line : links.problems) Log::Warning("settings: " + line);
  return links;
}

}  // namespace tov
