// The checkers of `tovarin content check` for the daily gifts and the
// reminders' texts: the shipped files pass, each kind of mistake is named.
#include "game/economy/daily_gift_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/scene/resources.h"
#include "game/services/notification_texts.h"

namespace tov {
namespace {

// A content folder of its own: ui/ with two pictures, vocabularies/ copied.
struct ScratchContent {
  // The random number in the folder's name keeps test programs running at the same time out of
  // each other's files. The subfolders are made here because Write opens files without creating
  // folders.
  ScratchContent() {
    std::random_device rd;
    root = std::filesystem::temp_directory_path() / ("tovarin-catalogue-" + std::to_string(rd()));
    std::filesystem::create_directories(root / "ui");
    std::filesystem::create_directories(root / "economy");
    std::filesystem::create_directories(root / "notifications");
    for (const char* art : {"coin", "gem"})
      std::ofstream(root / "ui" / (std::string(art) + ".svg"));
    // Without the recursive option this copies the files directly inside the folder, and creates
    // the target folder itself.
    std::filesystem::copy(Resources::ContentRoot() / "vocabularies", root / "vocabularies");
  }
  ~ScratchContent() { std::filesystem::remove_all(root); }
  // Replaces whatever an earlier case left at the path. The stream is a temporary that closes at
  // the end of its statement, so the data is on disk before a checker opens the file.
  std::filesystem::path Write(const char* relative, const nlohmann::json& data) const {
    const auto p = root / relative;
    std::ofstream(p) << data.dump();
    return p;
  }
  std::filesystem::path root;
};

// True when at least one problem contains the part. Further problems do not matter, so a case may
// set off more than the one it names; an empty list gives false.
bool Names(const std::vector<std::string>& problems, const std::string& part) {
  for (const std::string& p : problems)
    if (p.find(part) != std::string::npos) return true;
  return false;
}

TEST(ContentCatalogues, TheShippedDailyGiftsAndNotificationTextsPass) {
  const auto content = Resources::ContentRoot();
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the problems found.
  EXPECT_EQ(DailyGiftCatalogue::Check(content / DailyGiftCatalogue::kContentPath),
            std::vector<std::string>{});
  EXPECT_EQ(NotificationTexts::Check(content / NotificationTexts::kContentPath),
            std::vector<std::string>{});
  EXPECT_EQ(DailyGiftCatalogue::Load().gifts.size(), 7u);
  EXPECT_EQ(NotificationTexts::Load("jp").reminders.size(), 8u);
  // Differing titles show that jp has texts of its own and did not fall back to English, as xx
  // does on the next line.
  EXPECT_NE(NotificationTexts::Load("jp").dailyTitle, NotificationTexts::Load("en").dailyTitle);
  EXPECT_EQ(NotificationTexts::Load("xx").dailyTitle, "Boom!") << "English for a language without";
}

TEST(ContentCatalogues, EachMistakeInTheDailyGiftsIsNamed) {
  const ScratchContent c;
  const nlohmann::json good = {{"currency", "Gold"}, {"amount", 100}, {"icon", "coin"}};
  // Puts the gift under test after six good ones. The count is then the right 7, so the length
  // check stays quiet, and the messages, which count from one, speak of "gift 7".
  const auto withGift = [&](const nlohmann::json& gift) {
    nlohmann::json gifts = nlohmann::json::array();
    for (int i = 0; i < 6; ++i) gifts.push_back(good);
    gifts.push_back(gift);
    return nlohmann::json{{"gifts", gifts}};
  };
  struct Case {
    nlohmann::json data;
    const char* named;
  };
  // The amounts cover both zero and a fraction, and the icon both a picture that does not exist
  // and a field left out. The last case is valid JSON with an array where the object should be.
  const Case cases[] = {
      {{{"gifts", nlohmann::json::array({good, good})}}, "the cycle has 7 days, the file lists 2"},
      {withGift({{"currency", "Skin"}, {"amount", 1}, {"icon", "coin"}}), "gift 7: currency"},
      {withGift({{"currency", "Gem"}, {"amount", 0}, {"icon", "gem"}}), "gift 7: amount"},
      {withGift({{"currency", "Gem"}, {"amount", 2.5}, {"icon", "gem"}}), "gift 7: amount"},
      {withGift({{"currency", "Gem"}, {"amount", 5}, {"icon", "ruby"}}), "no ruby.svg"},
      {withGift({{"currency", "Gem"}, {"amount", 5}}), "gift 7: icon"},
      {withGift({{"currency", "Gem"}, {"amount", 5}, {"icon", "gem"}, {"colour", 1}}),
       "unknown field \"colour\""},
      {nlohmann::json::array(), "\"gifts\" array"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.data.dump());
    const auto file = c.Write("economy/daily_gifts.json", k.data);
    const std::vector<std::string> problems = DailyGiftCatalogue::Check(file);
    EXPECT_TRUE(Names(problems, k.named)) << (problems.empty() ? "no problem" : problems.front());
    EXPECT_TRUE(Names(problems, file.string())) << "the file is named";
  }
  // Written directly because dump() cannot produce broken JSON. The checker has to report the
  // cut-off file as a problem; an exception escaping from it would fail the test.
  std::ofstream(c.root / "economy/daily_gifts.json") << "{\"gifts\": [";
  EXPECT_FALSE(DailyGiftCatalogue::Check(c.root / "economy/daily_gifts.json").empty());
}

// Starts from the shipped texts and spoils one thing per case, so the file is otherwise as the
// game has it.
TEST(ContentCatalogues, EachMistakeInTheNotificationTextsIsNamed) {
  const ScratchContent c;
  std::ifstream shipped(Resources::ContentRoot() / NotificationTexts::kContentPath);
  const nlohmann::json good = nlohmann::json::parse(shipped);
  struct Case {
    std::function<void(nlohmann::json&)> edit;
    const char* named;
  };
  // The French case drops one of 8 reminders, hence the 7 in its message. The xx case copies the
  // complete English texts, which leaves the language code as the mistake.
  const Case cases[] = {
      {[](nlohmann::json& j) { j["languages"].erase("kr"); }, "kr: the language has no texts"},
      {[](nlohmann::json& j) { j["languages"]["fr"]["reminders"].erase(0); },
       "fr: reminders: the game sends 8 come-back reminders, the language has 7 texts"},
      {[](nlohmann::json& j) { j["languages"]["ru"]["daily"][0] = ""; }, "ru: daily"},
      {[](nlohmann::json& j) { j["languages"]["tr"]["reminderTitles"].push_back("Hey"); },
       "tr: reminderTitles"},
      {[](nlohmann::json& j) { j["languages"]["es"].erase("livesTitle"); }, "es: livesTitle"},
      {[](nlohmann::json& j) { j["languages"]["xx"] = j["languages"]["en"]; },
       "xx: not a language of the game"},
  };
  for (const Case& k : cases) {
    // A fresh copy for each case, so that the edits do not add up.
    nlohmann::json data = good;
    k.edit(data);
    const auto file = c.Write("notifications/texts.json", data);
    const std::vector<std::string> problems = NotificationTexts::Check(file);
    EXPECT_TRUE(Names(problems, k.named))
        << k.named << " / " << (problems.empty() ? "no problem" : problems.front());
  }
}

}  // namespace
}  // namespace tov
