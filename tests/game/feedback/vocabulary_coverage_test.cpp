// The shipped English vocabulary has a text for every key the game can show:
// the key catalogue, every key literal in the game's code and the hint of
// every main-family level whose hint is a text.
#include <gtest/gtest.h>
#include <source_dir.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/json_document.h"
#include "engine/scene/resources.h"
#include "game/feedback/localization.h"
#include "game/feedback/localization_keys.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

std::string Trimmed(std::string_view key) {
  while (!key.empty() && key.front() == '/') key.remove_prefix(1);
  while (!key.empty() && key.back() == '/') key.remove_suffix(1);
  return std::string(key);
}

// Quoted keys of the catalogue's sections in the sources of the game and the
// front end. A literal followed by "+" starts a built key ("/Hint/Level" +
// level), which the catalogue or the levels cover.
std::set<std::string> KeysInCode() {
  static const std::regex literal(
      R"re("(/?(Common|Daily|FinishMode|Hint|Home|Language|Message|Pause|Rate|Result|Settings|Shop|Spin)/[A-Za-z0-9]+/?)"(\s*\+)?)re");
  std::set<std::string> keys;
  for (const char* folder : {"game", "app", "frontend"}) {
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(TOVARIN_SOURCE_DIR) / folder)) {
      const fs::path& file = entry.path();
      if (file.extension() != ".cpp" && file.extension() != ".h") continue;
      if (file.filename() == "localization_keys.h") continue;  // the catalogue itself
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
        if (!(*it)[3].matched) keys.insert(Trimmed((*it)[1].str()));
    }
  }
  return keys;
}

bool IsTextHint(const nlohmann::json& value) {
  return value == "Text" || value == 0;
}

// "Hint/Level<n>" of every main-family level whose map shows a text hint.
std::set<std::string> LevelHintKeys() {
  std::set<std::string> keys;
  const fs::path folder = fs::path(TOVARIN_SOURCE_DIR) / "content/levels/Mode0";
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().stem().string();  // "Level 12"
    if (entry.path().extension() != ".json" || name.rfind("Level ", 0) != 0) continue;
    JsonDocument level = ReadJsonFile(entry.path().string());
    EXPECT_TRUE(level) << level.error;
    if (!level || !level->contains("components")) continue;
    for (const auto& component : (*level)["components"]) {
      if (component.value("type", "") != "TangloLevelMap" || !component.contains("fields"))
        continue;
      const auto& fields = component["fields"];
      if (fields.contains("hintType") && IsTextHint(fields["hintType"]))
        keys.insert(Trimmed(Loc::ID::kLevelHintPrefix) + name.substr(6));
    }
  }
  return keys;
}

TEST(EnglishVocabulary, HasATextForEveryKeyTheGameShows) {
  Resources::SetContentRoot({});
  Log::ClearMemory();
  std::optional<Vocabulary> english = Localization::LoadVocabulary("en");
  ASSERT_TRUE(english);
  for (const LogLine& line : Log::Lines())
    ADD_FAILURE() << "loading the English vocabulary logged: " << line.text;
  EXPECT_FALSE(english->font.empty());

  std::set<std::string> keys;
  for (std::string_view key : Loc::ID::kAll) keys.insert(Trimmed(key));
  EXPECT_EQ(keys.size(), 96u);
  for (std::string_view key : Loc::ID::kOther) keys.insert(Trimmed(key));

  const std::set<std::string> inCode = KeysInCode();
  // The scan must see the keys the game is known to look up.
  EXPECT_TRUE(inCode.contains("Common/AvailableNextUpdateText"));
  EXPECT_TRUE(inCode.contains("Common/QuitText"));
  keys.insert(inCode.begin(), inCode.end());

  const std::set<std::string> hints = LevelHintKeys();
  EXPECT_TRUE(hints.contains("Hint/Level1"));
  keys.insert(hints.begin(), hints.end());

  std::string missing;
  for (const std::string& key : keys) {
    auto it = english->texts.find(key);
    if (it == english->texts.end() || it->second.Content.empty()) missing += " " + key;
  }
  EXPECT_EQ(missing, "") << "keys without an English text:" << missing;
}

}  // namespace
}  // namespace tov
