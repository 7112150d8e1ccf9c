// The shop's catalogue: the shipped file reads cleanly and the checker
// names what a designer's edit broke.
#include "game/economy/skin_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/resources.h"
#include "game/economy/catalogue_check.h"

namespace tov {
namespace {

// Looks for a part of a message, so a case passes even if the checker reports further problems or
// words the rest differently.
bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
  for (const std::string& p : problems)
    if (p.find(part) != std::string::npos) return true;
  return false;
}

TEST(SkinCatalogue, TheShippedCatalogueHasCoinSkinsAdSkinsAndStorePacks) {
  std::vector<std::string> problems;
  const ItemList list = ItemList::Load(ItemList::kContentPath, problems);
  // The streamed text is evaluated when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_GE(list.skinList.size(), 3u);
  EXPECT_FALSE(list.skinList[0].isAds);
  bool coins = false, ads = false;
  for (size_t i = 0; i < list.skinList.size(); ++i) {
    // An id is also the place in the list, and the lookups below depend on that: Get(1, 0) must be
    // the entry at index 1.
    EXPECT_EQ(list.skinList[i].id, static_cast<int>(i));
    coins = coins || (!list.skinList[i].isAds && list.skinList[i].price > 0);
    ads = ads || (list.skinList[i].isAds && list.skinList[i].totalAds > 0);
  }
  EXPECT_TRUE(coins && ads);
  ASSERT_FALSE(list.coinList.empty());
  for (const Item& pack : list.coinList) {
    EXPECT_TRUE(pack.isConsume);
    EXPECT_FALSE(pack.storePrice.empty());
  }
  // Compares addresses: Get with a type returns the list itself, not a copy. Type 0 is the skins
  // and type 3 the coin packs.
  EXPECT_EQ(&list.Get(0), &list.skinList);
  EXPECT_EQ(&list.Get(3), &list.coinList);
  EXPECT_EQ(list.Get(1, 0)->name, list.skinList[1].name);
  // With two arguments the id comes first and the type second. An id outside the list gives a null
  // pointer, which callers have to test for.
  EXPECT_EQ(list.Get(99, 0), nullptr);
  EXPECT_EQ(list.Get(-1, 0), nullptr);
}

TEST(SkinCatalogue, TheContentCheckRunsTheSkinCheckerOnTheShippedFile) {
  // The checker is looked up by name and run on its own registered path, so this also fails when
  // the entry is dropped from the registry or points at a wrong file.
  const CatalogueCheck* skins = nullptr;
  for (const CatalogueCheck& c : CatalogueChecks())
    if (c.name == "skins") skins = &c;
  ASSERT_NE(skins, nullptr);
  const std::vector<std::string> problems =
      skins->check(Resources::ContentRoot() / skins->relativePath);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// The skinList text is pasted into the file as it stands, which lets the last case put a plain
// string where a list belongs. The expected text is a part of the message.
struct BadCatalogue {
  const char* what;
  const char* skinList;
  const char* expected;
};

TEST(SkinCatalogue, TheCheckerNamesTheEntryAndFieldOfEachMistake) {
  // The number in a message is the place in the list, not the id: in the first case the second
  // entry has id 5 and is reported as skinList[1].
  const BadCatalogue cases[] = {
      {"an id off its place", R"([{"id":0,"name":"A","icon":"hero","look":{"color":[1,1,1]}},
          {"id":5,"name":"B","price":10,"icon":"hero","look":{"color":[1,0,0]}}])",
       "skinList[1]: \"id\" is 5"},
      {"an ad skin without a count", R"([{"id":0,"name":"A","icon":"hero","look":{"color":[1,1,1]}},
          {"id":1,"name":"B","isAds":true,"icon":"hero","look":{"color":[1,0,0]}}])",
       "skinList[1]: an advertisement skin needs \"totalAds\""},
      {"a free coin skin", R"([{"id":0,"name":"A","icon":"hero","look":{"color":[1,1,1]}},
          {"id":1,"name":"B","icon":"hero","look":{"color":[1,0,0]}}])",
       "skinList[1]: a coin skin needs a \"price\""},
      {"a colour out of range", R"([{"id":0,"name":"A","icon":"hero","look":{"color":[2,1,1]}}])",
       "skinList[0].look: \"color\" must be numbers from 0 to 1"},
      {"a missing picture",
       R"([{"id":0,"name":"A","icon":"no_such_art","look":{"color":[1,1,1]}}])",
       "no picture \"no_such_art\""},
      {"a starting skin behind ads", R"([{"id":0,"name":"A","isAds":true,"totalAds":2,"icon":"hero",
          "look":{"color":[1,1,1]}}])",
       "skinList[0] is the starting skin"},
      {"a name used twice", R"([{"id":0,"name":"A","icon":"hero","look":{"color":[1,1,1]}},
          {"id":1,"name":"A","price":5,"icon":"hero","look":{"color":[1,0,0]}}])",
       "the name \"A\" is used twice"},
      {"no list", R"("none")", "\"skinList\" must be a list"},
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tovarin_skins_test";
  std::filesystem::create_directories(dir / "economy");
  std::filesystem::create_directories(dir / "ui");
  // Pictures are looked up in the ui folder beside the economy folder. With hero.svg there, the
  // icon "hero" is found and "no_such_art" is the one that is missing.
  std::ofstream(dir / "ui" / "hero.svg") << "<svg/>";
  for (const BadCatalogue& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = dir / "economy" / "skins.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // checker opens it. Opening it again also empties what the previous case wrote.
    std::ofstream(file) << R"({"skinList": )" << c.skinList << R"(, "coinList": []})";
    const std::vector<std::string> problems = CheckSkinCatalogue(file);
    EXPECT_TRUE(Mentions(problems, c.expected))
        << (problems.empty() ? std::string("no problem found") : problems.front());
  }
  // Text that is no JSON at all must come back as a reported problem and not as an exception.
  std::ofstream(dir / "economy" / "skins.json") << "{ not json";
  EXPECT_FALSE(CheckSkinCatalogue(dir / "economy" / "skins.json").empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tov
