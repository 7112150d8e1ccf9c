// The wheels' catalogues: the shipped ones pass their checkers, and each
// kind of mistake a designer can make is named.
#include "game/economy/wheel_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/resources.h"
#include "game/economy/catalogue_check.h"

namespace tov {
namespace {

// Matches a part of a message, so the file name or other text around it does not matter.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const std::string& p : problems)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

TEST(WheelCatalogue, TheShippedWheelsPassTheirChecks) {
  // Counts the wheel checkers found, because a loop that matched none would pass without checking
  // anything.
  int wheels = 0;
  for (const CatalogueCheck& check : CatalogueChecks()) {
    if (check.name.find("wheel") == std::string::npos) continue;
    ++wheels;
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the problems themselves.
    EXPECT_EQ(check.check(Resources::ContentRoot() / check.relativePath),
              std::vector<std::string>{})
        << check.name;
  }
  EXPECT_EQ(wheels, 2);
  const WheelCatalogue wheel = WheelCatalogue::Load();
  ASSERT_EQ(wheel.segments.size(), 8u);
  EXPECT_TRUE(wheel.problems.empty());
  const LegacyWheelCatalogue legacy = LegacyWheelCatalogue::Load();
  // The two lists run side by side, one entry per prize, so their lengths must agree.
  EXPECT_EQ(legacy.prices.size(), legacy.rewardList.size());
  EXPECT_FLOAT_EQ(legacy.prices[1].Weight, 64.8f);
  EXPECT_FALSE(WheelSettings::Load().homeOpensLegacy);
}

TEST(WheelCatalogue, EachWrongEntryIsLeftOutAndNamed) {
  // Segments are counted from 0. Amount 0 is wrong for the gem in segment 2 but right for the skin
  // in segment 3, where the amount is the id of a skin. Segments 0 and 3 are kept.
  const nlohmann::json data = {{"segments",
                                {{{"currency", "Gold"}, {"amount", 100}, {"icon", "coin"}},
                                 {{"currency", "Ruby"}, {"amount", 1}, {"icon", "gem"}},
                                 {{"currency", "Gem"}, {"amount", 0}, {"icon", "gem"}},
                                 {{"currency", "Skin"}, {"amount", 0}, {"icon", "wheel_skin_4"}},
                                 {{"currency", "Hint"}, {"amount", 2.5}, {"icon", "hint"}},
                                 {{"currency", "Hint"}, {"amount", 2}}}},
                               {"ownedSkinCoins", -5}};
  const WheelCatalogue c = WheelCatalogue::FromJson(data, "wheel.json");
  EXPECT_EQ(c.segments.size(), 2u) << "the coins and the skin with id 0";
  EXPECT_TRUE(Mentions(c.problems, "segment 1: \"currency\" is \"Ruby\""));
  EXPECT_TRUE(Mentions(c.problems, "segment 2: \"amount\" is 0, must be 1 or more"));
  EXPECT_TRUE(Mentions(c.problems, "segment 4: \"amount\" must be a whole number"));
  EXPECT_TRUE(Mentions(c.problems, "segment 5: \"icon\" must be a non-empty text"));
  // The message counts the six entries that were written, not the two that were kept.
  EXPECT_TRUE(Mentions(c.problems, "6 segments; the wheel has exactly 8"));
  EXPECT_TRUE(Mentions(c.problems, "\"ownedSkinCoins\" is -5"));
  // The negative number is reported and the default of 1000 stays in use.
  EXPECT_EQ(c.ownedSkinCoins, 1000);
  // A list where an object belongs gives one problem, not a further one for each field that cannot
  // be read.
  EXPECT_EQ(WheelCatalogue::FromJson(nlohmann::json::array(), "w").problems.size(), 1u);

  // Prize 1 repeats the value of prize 0, and the first one keeps it. Prizes 2 and 3 fail on
  // weight and hints, which leaves one price.
  const nlohmann::json legacy = {{"prizes",
                                  {{{"value", 1}, {"weight", 3}, {"hints", 1}},
                                   {{"value", 1}, {"weight", 2}, {"hints", 2}},
                                   {{"value", 2}, {"weight", -1}, {"hints", 2}},
                                   {{"value", 3}, {"weight", 1}, {"hints", 0}}}},
                                 {"spinDuration", 0}};
  const LegacyWheelCatalogue l = LegacyWheelCatalogue::FromJson(legacy, "legacy.json");
  EXPECT_EQ(l.prices.size(), 1u);
  EXPECT_TRUE(Mentions(l.problems, "prize 1: \"value\" 1 is used twice"));
  EXPECT_TRUE(Mentions(l.problems, "prize 2: \"weight\" must be a number from 0 to 10000"));
  EXPECT_TRUE(Mentions(l.problems, "prize 3: \"hints\" is 0"));
  EXPECT_TRUE(Mentions(l.problems, "\"spinDuration\" must be a number from 0.5 to 60"));
  // A weight of 0 is within the range and fine for a single prize, but when all are 0 a draw by
  // weight has nothing to choose from.
  const LegacyWheelCatalogue none = LegacyWheelCatalogue::FromJson(
      {{"prizes", {{{"value", 1}, {"weight", 0}, {"hints", 1}}}}}, "legacy.json");
  EXPECT_TRUE(Mentions(none.problems, "every weight is 0"));
}

TEST(WheelCatalogue, TheCheckerNamesAnIconWithoutAPicture) {
  const auto dir = std::filesystem::temp_directory_path() / "tovarin-wheel-check";
  // Clears what an interrupted run may have left, since an old picture in ui could hide the
  // missing one. Removing a folder that does not exist is no error.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "economy");
  std::filesystem::create_directories(dir / "ui");
  std::ofstream(dir / "ui" / "coin.svg") << "<svg/>";
  nlohmann::json segments = nlohmann::json::array();
  // Eight otherwise correct segments satisfy the rule on their number, so the icon of segment 3 is
  // the one mistake and exactly one problem is expected.
  for (int i = 0; i < 8; ++i)
    segments.push_back(
        {{"currency", "Gold"}, {"amount", 10 + i}, {"icon", i == 3 ? "coin_heap" : "coin"}});
  std::ofstream(dir / "economy" / "wheel.json") << nlohmann::json{{"segments", segments}}.dump();
  const std::vector<std::string> problems = CheckWheelCatalogue(dir / "economy" / "wheel.json");
  // Stops the test here if the list is empty, before problems[0] is read.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("icon \"coin_heap\" has no picture ui/coin_heap.svg"),
            std::string::npos)
      << problems[0];
  // Overwrites the file with broken JSON, which must be reported as one problem instead of
  // throwing.
  std::ofstream(dir / "economy" / "wheel.json") << "{ not json";
  EXPECT_EQ(CheckWheelCatalogue(dir / "economy" / "wheel.json").size(), 1u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tov
