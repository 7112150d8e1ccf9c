#pragma once
// The reminders' texts in every language of the game, read from
// content/notifications/texts.json (docs/notifications.md): per language the
// two come-back titles and up to eight come-back texts (one reminder is
// scheduled per text), the daily-gift title and texts, and the lives title
// and texts.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tov {

struct NotificationTexts {
  static constexpr const char* kContentPath = "notifications/texts.json";
  static constexpr size_t kMaxReminders = 8;

  std::vector<std::string> reminderTitles;
  std::vector<std::string> reminders;
  std::string dailyTitle;
  std::vector<std::string> daily;
  std::string livesTitle;
  std::vector<std::string> lives;

  // The language's texts from the game's content, English where the
  // language has none; the built-in English ones when the file is unusable.
  static NotificationTexts Load(std::string_view languageCode);
  static NotificationTexts English();
  // One language's entry; problems name `where`.
  static NotificationTexts FromJson(const nlohmann::json& entry, const std::string& where,
                                    std::vector<std::string>& problems);
  // One line per problem of the file: every language of the game present
  // with every list filled (the checker of `tovarin content check`).
  static std::vector<std::string> Check(const std::filesystem::path& file);
};

}  // namespace tov
