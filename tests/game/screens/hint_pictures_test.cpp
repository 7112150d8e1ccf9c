// The picture-hint catalogue: its entries and faults, how it gives a level
// without a hint of its own a picture, and the shipped catalogue's check.
#include "game/screens/hint_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "game/levelflow/level_map.h"

namespace tov {
namespace {

// The file name depends only on the test run's seed, so two calls in one test write to the same
// path and the later text replaces the earlier. Load a catalogue before writing the next one. The
// stream is a temporary that closes at the end of its statement, so the text is on disk when the
// path is returned.
std::filesystem::path WriteCatalogue(const std::string& text) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("tovarin_hint_pictures_" +
       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
  std::ofstream(file) << text;
  return file;
}

// Of the six entries the first and the last are kept. The four between fail one rule each: an
// unknown mode, a level below 1, a missing sprite, and a level that already has a picture. A bad
// entry does not stop the ones after it from being read.
TEST(HintPictures, EntriesAreReadAndEachBadOneIsNamedAndSkipped) {
  const std::filesystem::path file = WriteCatalogue(R"({"pictures": [
    {"mode": "Mode0", "level": 20, "sprite": "hints/boss"},
    {"mode": "Mode9", "level": 3, "sprite": "hints/boss"},
    {"mode": "Mode2", "level": 0, "sprite": "hints/boss"},
    {"mode": "Mode2", "level": 4},
    {"mode": "Mode0", "level": 20, "sprite": "hints/gates"},
    {"mode": "Mode3", "level": 7, "sprite": "hints/dodge"}
  ]})");
  std::vector<std::string> problems;
  const HintPictures c = HintPictures::Load(file, problems);
  std::filesystem::remove(file);
  EXPECT_EQ(c.Find(GameMode::Mode0, 20), "hints/boss") << "the first entry of a level counts";
  EXPECT_EQ(c.Find(GameMode::Mode3, 7), "hints/dodge");
  EXPECT_EQ(c.Find(GameMode::Mode0, 21), "");
  EXPECT_EQ(c.entries().size(), 2u);
  // One problem for each bad entry, in file order. The messages count entries from 1, so
  // problems[0] speaks of picture 2.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_NE(problems[0].find("picture 2: \"mode\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("picture 3: \"level\""), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("picture 4: \"sprite\""), std::string::npos) << problems[2];
  EXPECT_NE(problems[3].find("picture 5: the level has a picture already"), std::string::npos);

  // A fault in the file as a whole, be it a root that is no object, a "pictures" value that is no
  // list or text that is no JSON, gives an empty catalogue and a single problem.
  for (const char* broken : {"[1, 2]", "{\"pictures\": 3}", "not json"}) {
    const std::filesystem::path bad = WriteCatalogue(broken);
    // The list is shared by the rounds and still holds the four entries from above, so it is
    // emptied before the count of 1 is checked.
    problems.clear();
    EXPECT_TRUE(HintPictures::Load(bad, problems).entries().empty()) << broken;
    EXPECT_EQ(problems.size(), 1u) << broken;
    std::filesystem::remove(bad);
  }
}

// The catalogue only fills a gap: NoHint turns into Image with the sprite, while Text and Other
// stay as they are even though level 20 has an entry.
TEST(HintPictures, OnlyALevelWithoutAHintOfItsOwnGetsThePicture) {
  const std::filesystem::path file =
      WriteCatalogue(R"({"pictures": [{"mode": "Mode0", "level": 20, "sprite": "hints/boss"}]})");
  std::vector<std::string> problems;
  const HintPictures c = HintPictures::Load(file, problems);
  std::filesystem::remove(file);
  World world;
  auto* map = world.CreateGameObject("Level 20")->AddComponent<TangloLevelMap>();
  struct Case {
    HintType own;
    int level;
    HintType shown;
    const char* sprite;
  };
  const Case cases[] = {{HintType::NoHint, 20, HintType::Image, "hints/boss"},
                        {HintType::NoHint, 21, HintType::NoHint, ""},
                        {HintType::Text, 20, HintType::Text, ""},
                        {HintType::Other, 20, HintType::Other, ""}};
  for (const Case& k : cases) {
    map->hintType = k.own;
    // One map serves every case. Without the clearing, the sprite that the first case sets would
    // still be there when the later ones expect none.
    map->hintSprite.clear();
    c.ApplyTo(*map, GameMode::Mode0, k.level);
    EXPECT_EQ(map->hintType, k.shown) << k.level;
    EXPECT_EQ(map->hintSprite, k.sprite) << k.level;
  }
  // The last case left Other on the map, which would hide the picture whatever the mode, so NoHint
  // is put back first.
  map->hintType = HintType::NoHint;
  c.ApplyTo(*map, GameMode::Mode1, 20);
  EXPECT_EQ(map->hintType, HintType::NoHint) << "another family's level 20";
}

TEST(HintPictures, TheShippedCatalogueNamesItsPicturesAndLevelsWithoutHints) {
  const std::filesystem::path file = Resources::ContentRoot() / HintPictures::kContentPath;
  EXPECT_EQ(CheckHintPictures(file), std::vector<std::string>{});
  std::vector<std::string> problems;
  const HintPictures shipped = HintPictures::Load(file, problems);
  // A lower bound, so adding pictures to the catalogue does not break the test.
  EXPECT_GE(shipped.entries().size(), 7u);
  EXPECT_EQ(shipped.Find(GameMode::Mode0, 20), "hints/boss");

  // A picture that is not there and a level with a text hint are caught.
  const std::filesystem::path bad = WriteCatalogue(R"({"pictures": [
    {"mode": "Mode0", "level": 19, "sprite": "hints/no_such_picture"},
    {"mode": "Mode0", "level": 1, "sprite": "hints/boss"},
    {"mode": "Mode0", "level": 900, "sprite": "hints/boss"}]})");
  const std::vector<std::string> found = CheckHintPictures(bad);
  std::filesystem::remove(bad);
  // The findings are expected by level, 1 then 19 then 900, although the file lists level 19
  // first.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_NE(found[0].find("Level 1 has a hint of its own"), std::string::npos) << found[0];
  EXPECT_NE(found[1].find("no picture ui/hints/no_such_picture.svg"), std::string::npos)
      << found[1];
  EXPECT_NE(found[2].find("Level 900 is no level"), std::string::npos) << found[2];
}

}  // namespace
}  // namespace tov
