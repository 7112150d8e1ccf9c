#include "game/feedback/localization.h"

namespace tov {

std::map<std::string, std::string, std::less<>>& Localization::Entries() {
  static std::map<std::string, std::string, std::less<>> entries;
  return entries;
}

void Localization::SetEntries(std::map<std::string, std::string, std::less<>> entries) {
  Entries() = std::move(entries);
}

std::string Localization::Get(std::string_view key, std::string_view defaultText) {
  while (!key.empty() && key.front() == '/') key.remove_prefix(1);
  while (!key.empty() && key.back() == '/') key.remove_suffix(1);
  auto& entries = Entries();
  auto it = entries.find(key);
  if (it == entries.end()) return std::string(defaultText);
  std::string text = it->second;
  for (char& c : text)
    if (c == '|') c = '\n';
  return text;
}

}  // namespace tov
