/*
 * Checks the two parsers that turn level ids and level ranges from text into families and numbers.
 * Each test reads good input first, then a table of bad texts whose error must contain a given
 * fragment, either the offending part in quotes or the form or range that was allowed.
 */
#include "game/sim/level_range.h"

#include <gtest/gtest.h>

namespace tov::sim {
namespace {

TEST(LevelRange, LevelIds) {
  GameMode mode;
  int level = 0;
  std::string error;
  ASSERT_TRUE(ParseLevelId("Mode2/70", mode, level, error));
  EXPECT_EQ(mode, GameMode::Mode2);
  EXPECT_EQ(level, 70);
  // Covers both ends of the numbering, 0 and one past the last level, as well as trailing letters
  // and a family name in the wrong case.
  const std::pair<const char*, const char*> bad[] = {
      {"Mode0", "FAMILY/NUMBER"}, {"Mode4/1", "'Mode4'"}, {"Mode0/0", "1..275"},
      {"Mode3/61", "1..60"},      {"Mode0/12x", "'12x'"}, {"mode0/1", "'mode0'"}};
  for (auto [text, fragment] : bad) {
    EXPECT_FALSE(ParseLevelId(text, mode, level, error)) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << text << ": " << error;
  }
}

TEST(LevelRange, Ranges) {
  std::vector<LevelRange> r;
  std::string error;
  // Three forms in one text: a span, a single level whose first and last are equal, and a bare
  // family that stands for all its levels.
  ASSERT_TRUE(ParseLevelRanges("Mode0:1-275,Mode2:5,Mode3", r, error)) << error;
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].first, 1);
  EXPECT_EQ(r[0].last, 275);
  EXPECT_EQ(r[1].mode, GameMode::Mode2);
  EXPECT_EQ(r[1].first, 5);
  EXPECT_EQ(r[1].last, 5);
  EXPECT_EQ(r[2].first, 1);
  EXPECT_EQ(r[2].last, FamilyLevelCount(GameMode::Mode3));
  const std::pair<const char*, const char*> bad[] = {
      {"Mode0:0-3", "1-275"},    {"Mode0:9-3", "'9-3'"}, {"Mode1:1-71", "1-70"},
      {"Mode0,,Mode1", "empty"}, {"Mode5:1", "'Mode5'"}, {"Mode0:a-b", "'a-b'"}};
  for (auto [text, fragment] : bad) {
    EXPECT_FALSE(ParseLevelRanges(text, r, error)) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << text << ": " << error;
  }
}

}  // namespace
}  // namespace tov::sim
