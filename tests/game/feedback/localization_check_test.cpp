/*
 * Checks the vocabulary checker in two settings: the languages the game ships, which must come out
 * without a problem, and a small test folder whose files are faulty on purpose. CheckVocabularies
 * answers one report per code, in the order asked, with the problems as text lines and the number
 * of texts read. The content root is state shared by the whole process and decides which files are
 * seen, so it is set before any check, and the fixture puts it back afterwards.
 */
#include "game/feedback/localization_check.h"

#include <gtest/gtest.h>
#include <source_dir.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "game/feedback/localization.h"
#include "game/feedback/localization_keys.h"

namespace tov {
namespace {

// Compares whole lines, so a change in a message's wording fails the test even when the file and
// key are still named.
bool Has(const VocabularyReport& report, const std::string& line) {
  return std::find(report.problems.begin(), report.problems.end(), line) != report.problems.end();
}

std::string Lines(const VocabularyReport& report) {
  std::string out;
  for (const std::string& line : report.problems) out += "\n  " + line;
  return out;
}

TEST(VocabularyCheck, EveryShippedLanguageHasEveryKey) {
  // The root is set here and not taken as another test left it, and the log is emptied because the
  // last line of this test accepts no log line at all.
  Resources::SetContentRoot({});
  Log::ClearMemory();
  const std::vector<std::string> codes = ShippedLanguageCodes();
  ASSERT_EQ(codes.size(), 15u);
  EXPECT_EQ(codes.front(), "en");
  EXPECT_EQ(codes.back(), "cn");
  const std::vector<VocabularyReport> reports = CheckVocabularies(codes);
  ASSERT_EQ(reports.size(), codes.size());
  for (const VocabularyReport& r : reports) {
    EXPECT_TRUE(r.ok()) << r.code << ":" << Lines(r);
    // Equal counts catch what the problem list alone might not: a language that reads fewer or
    // more texts than English, the first report.
    EXPECT_EQ(r.texts, reports.front().texts) << r.code;
  }
  // A lower bound only: the English file may hold keys the code's catalogue does not list, but not
  // fewer than the catalogue has.
  EXPECT_GE(reports.front().texts, static_cast<int>(std::size(Loc::ID::kAll)));
  // Each language's flag is a picture of the UI art (sprite names are paths
  // below content/ui without ".svg").
  for (const std::string& code : codes) {
    const std::optional<Vocabulary> vocabulary = Localization::LoadVocabulary(code);
    // Stops the test here, since the next lines dereference the optional.
    ASSERT_TRUE(vocabulary) << code;
    EXPECT_EQ(vocabulary->sprites.at("flag"), "flags/" + code);
    EXPECT_TRUE(std::filesystem::is_regular_file(Resources::ContentRoot() / "ui" /
                                                 (vocabulary->sprites.at("flag") + ".svg")))
        << code;
  }
  for (const LogLine& line : Log::Lines()) ADD_FAILURE() << "logged: " << line.text;
}

// The test vocabularies: a three-key English, "te" with its own keys only,
// "gaps" with one fault of each kind, and files that do not load.
class VocabularyCheckFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetContentRoot(std::filesystem::path(TOVARIN_SOURCE_DIR) /
                              "tests/game/feedback/data");
  }
  void TearDown() override { Resources::SetContentRoot({}); }
};

TEST_F(VocabularyCheckFaults, EachFaultIsOneLineNamingTheFileAndKey) {
  const std::vector<VocabularyReport> reports = CheckVocabularies({"gaps", "te"});
  const VocabularyReport& gaps = reports[0];
  // One bad entry can give two lines: PlayText is reported for its form and again as missing,
  // because a rejected entry leaves the key without a text. The keys asked for are those of
  // English together with the catalogue, which is why SoundText appears.
  const std::string file = "vocabularies/gaps.json: ";
  for (const std::string& line : {
           file + "key [Common/OkText] is empty",
           file + "key [Common/LevelText] keeps | where English has none (line breaks, "
                  "placeholders and tags must match)",
           file + "key [Common/Spare] is not a key of the English vocabulary",
           file + "key [Common/PlayText] needs a text, or an object with a \"text\" and an "
                  "optional \"font\"",
           file + "key [Common/PlayText] is missing",
           file + "key [Settings/SoundText] is missing",  // a catalogue key English lacks too
       })
    EXPECT_TRUE(Has(gaps, line)) << line << "\nall:" << Lines(gaps);
  // A file with faults still counts the texts it could read; a file that does not load at all
  // counts 0, as the next test shows.
  EXPECT_EQ(gaps.texts, 3);

  const VocabularyReport& te = reports[1];
  EXPECT_TRUE(Has(te, "vocabularies/te.json: key [Common/PlayText] is missing")) << Lines(te);
  // The other half of the check: a key the file does have must not be reported.
  EXPECT_FALSE(Has(te, "vocabularies/te.json: key [Common/OkText] is missing"));
}

TEST_F(VocabularyCheckFaults, AFileThatDoesNotLoadIsAProblemNotACrash) {
  const std::vector<VocabularyReport> reports =
      CheckVocabularies({"broken", "list", "zz", "../en"});
  ASSERT_EQ(reports.size(), 4u);
  // Matched by position with the codes above. Only a part of each message is compared, so the
  // parser's own words after the line number stay free to change.
  const char* expected[] = {
      "vocabularies/broken.json:5:", "vocabularies/list.json: not a vocabulary",
      "vocabularies/zz.json: no such file", "[../en] is not a language code"};
  for (size_t i = 0; i < reports.size(); ++i) {
    // Exactly one problem: a file that does not load must not also list every key as missing. It
    // is an ASSERT because problems[0] is read next.
    ASSERT_EQ(reports[i].problems.size(), 1u) << reports[i].code << Lines(reports[i]);
    EXPECT_NE(reports[i].problems[0].find(expected[i]), std::string::npos)
        << reports[i].problems[0];
    EXPECT_EQ(reports[i].texts, 0);
  }
}

}  // namespace
}  // namespace tov
