/*
 * Checks the leader board that moves the player past invented rivals as the score grows. SetUp
 * adds to the stored score, counts the rivals reached, stores the new standing for next time and
 * starts the rows moving; the frames stepped afterwards carry the rows to their new slots. Because
 * the standing is stored at once while the rows still move, tests check the store directly after
 * SetUp and the final rows only after enough frames. The rest covers the limit on the best place,
 * rivals that persist between runs and the player's name in each language.
 */
#include "game/economy/leader_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/store/player_prefs.h"
#include "engine/tween/tween.h"
#include "game/economy/pref_info.h"
#include "game/feedback/localization.h"
#include "game/feedback/localization_check.h"

namespace tov {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Starts each test with an empty store and a random source with a fixed seed, so invented names
// and scores repeat from run to run.
class LeaderBoardTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::UseFreshMemoryStore(); }

  // The random source has to be set before SetUp, which may invent rivals with it. The board keeps
  // only the pointer, so the caller's Random must last as long as the board is used.
  LeaderBoard* MakeBoard(World& w, Random* rng) {
    auto* board = LeaderBoard::Build(w.CreateGameObject("WinScreen")->transform());
    board->random = rng;
    w.Step(kFrame);
    return board;
  }
  // The index belongs to a row, not to a height: 0 is the player and 1 to 3 are the rivals from
  // nearest to farthest. Climbing changes a row's position but not its index.
  static float RowY(LeaderBoard* b, int i) {
    return b->listElements[size_t(i)]->rect->localPosition().y;
  }
  // Joins place, name and score with spaces, as in "999 You 5".
  static std::string Texts(LeaderBoard* b, int i) {
    LeaderBoardElement* row = b->listElements[size_t(i)].get();
    return row->sttTmp->text + " " + row->playerNameTmp->text + " " + row->armyScoreTmp->text;
  }
  static std::vector<std::string> StoredNames() {
    return {PrefInfo::GetName(1), PrefInfo::GetName(2), PrefInfo::GetName(3)};
  }

  World world;
  Random rng{20261224};
};

TEST_F(LeaderBoardTest, FirstWinSeedsTheRivalsAndClimbsPastTwo) {
  LeaderBoard* board = MakeBoard(world, &rng);
  // Copied before the climb so that the final heights can be compared with the original slots,
  // which run from the bottom up.
  const std::vector<float> slot = board->listPos;
  board->SetUp(5);
  EXPECT_TRUE(board->isInit);
  // The rivals of a first game have 1, 4 and 9, so a score of 5 passes two and leaves the third
  // ahead.
  EXPECT_EQ(board->posIncrease, 2) << "5 passes the rivals with 1 and 4";
  // Read now because this rival becomes the nearest one, and its name must turn up in the first
  // stored position below.
  const std::string farRival = board->listElements[3]->playerNameTmp->text;
  EXPECT_TRUE(std::regex_match(farRival, std::regex("Player[1-9][0-9]{0,3}"))) << farRival;
  // The rows still show the standing before the climb, while the new place, 999 - 2 = 997, is
  // already stored.
  EXPECT_EQ(Texts(board, 0), "999 You 5");
  EXPECT_EQ(Texts(board, 2).substr(0, 4), "997 ");
  EXPECT_EQ(board->listElements[2]->armyScoreTmp->text, "4");

  // Stored for next time: the player's place, the rival with 9 now nearest,
  // two new rivals above it, each a little ahead.
  EXPECT_EQ(PrefInfo::GetScore(), 5);
  EXPECT_EQ(PrefInfo::GetLevelLeaderBoard(), 997);
  EXPECT_EQ(PrefInfo::GetScore1(), 9);
  EXPECT_EQ(PrefInfo::GetName(1), farRival);
  EXPECT_GE(PrefInfo::GetScore2() - PrefInfo::GetScore1(), 10);
  EXPECT_LE(PrefInfo::GetScore2() - PrefInfo::GetScore1(), 59);
  EXPECT_GE(PrefInfo::GetScore3() - PrefInfo::GetScore2(), 10);
  EXPECT_LE(PrefInfo::GetScore3() - PrefInfo::GetScore2(), 59);
  EXPECT_NE(PrefInfo::GetName(2), PrefInfo::GetName(3));

  world.StepFrames(18, kFrame);  // 0.3 s: halfway up
  EXPECT_GT(RowY(board, 0), slot[0]);
  EXPECT_LT(RowY(board, 0), slot[2]);
  // Together with the 18 frames above this makes 0.8 s, by which time the movement must have
  // ended.
  world.StepFrames(30, kFrame);
  EXPECT_FLOAT_EQ(RowY(board, 0), slot[2]) << "the player's row sits where the second rival was";
  // The player takes slot 2, and each passed rival moves down one slot to make room.
  EXPECT_FLOAT_EQ(RowY(board, 2), slot[1]);
  EXPECT_FLOAT_EQ(RowY(board, 1), slot[0]);
  EXPECT_FLOAT_EQ(RowY(board, 3), slot[3]) << "the rival not passed stays";
  EXPECT_EQ(board->listElements[0]->sttTmp->text, "997");
  EXPECT_EQ(board->listElements[2]->sttTmp->text, "998") << "passed rivals drop a place";
  EXPECT_EQ(board->listElements[1]->sttTmp->text, "999");
  EXPECT_EQ(board->listElements[3]->sttTmp->text, "996");

  // The fail screen shows a copy of the win screen's board.
  auto* copy = LeaderBoard::Build(world.CreateGameObject("FailScreen")->transform());
  copy->Copy(*board);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Texts(copy, i), Texts(board, i));
    EXPECT_FLOAT_EQ(RowY(copy, i), RowY(board, i));
  }
}

TEST_F(LeaderBoardTest, RivalsPassedByScore) {
  struct Case {
    int add;
    int passed;
  };
  // The player has 3; the rivals 5, 10 and 20. Reaching a score counts as passing.
  for (Case c : {Case{1, 0}, Case{2, 1}, Case{6, 1}, Case{7, 2}, Case{17, 3}, Case{400, 3}}) {
    // SetUp overwrites score, place and rivals, so each case needs its own store to start again
    // from 3 points.
    PlayerPrefs::UseFreshMemoryStore();
    PlayerPrefs::SetInt("Score0", 3);
    for (int i = 1; i <= 3; ++i) PrefInfo::SetName("Rival" + std::to_string(i), i);
    PrefInfo::SetScore1(5);
    PrefInfo::SetScore2(10);
    PrefInfo::SetScore3(20);
    World w;
    LeaderBoard* board = MakeBoard(w, &rng);
    board->SetUp(c.add);
    const int total = 3 + c.add;
    // The totals are 4, 5, 9, 10, 20 and 403. For example 3 + 2 = 5 equals the nearest rival's
    // score and passes it, while 3 + 6 = 9 falls short of the second rival at 10.
    EXPECT_EQ(board->posIncrease, c.passed) << "add " << c.add;
    EXPECT_EQ(PrefInfo::GetLevelLeaderBoard(), 999 - c.passed) << "add " << c.add;
    // With nobody passed the player's row must not be given a movement at all.
    EXPECT_EQ(Tweens::IsTweening(board->listElements[0]->rect.get()), c.passed > 0);
    // The rivals above stay above the player, in order.
    EXPECT_GT(PrefInfo::GetScore1(), total) << "add " << c.add;
    EXPECT_GT(PrefInfo::GetScore2(), PrefInfo::GetScore1()) << "add " << c.add;
    EXPECT_GT(PrefInfo::GetScore3(), PrefInfo::GetScore2()) << "add " << c.add;
    // The nearest rival not passed moves into the first position: after one pass that is Rival2.
    // After three passes none of the old rivals is left to keep.
    if (c.passed < 3) {
      EXPECT_EQ(PrefInfo::GetName(1), "Rival" + std::to_string(c.passed + 1)) << "add " << c.add;
    }
    w.StepFrames(40, kFrame);
    EXPECT_EQ(board->listElements[0]->sttTmp->text, std::to_string(999 - c.passed));
  }
}

// However long the player keeps winning, the rows show places 1 and up,
// in order, one apart; a place stored below the best one reads as the best.
TEST_F(LeaderBoardTest, ThePlaceStopsAtTheBestPlaceBelowTheThreeRivals) {
  struct Case {
    int stored;
    int add;  // the player has 3; the rivals 5, 10 and 20
    int passed;
    int placeAfter;
  };
  // Three rivals stay above the player, so 4 is the best place. Stored 6 with two passed gives 4
  // exactly; stored 5 with three passed would give 2 and stops at 4; stored -7 counts as 4. Stored
  // 8 with three passed gives 5, where the limit plays no part.
  for (Case c : {Case{6, 7, 2, 4}, Case{5, 400, 3, 4}, Case{4, 2, 1, 4}, Case{4, 0, 0, 4},
                 Case{-7, 400, 3, 4}, Case{-7, 0, 0, 4}, Case{8, 400, 3, 5}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + " add " + std::to_string(c.add));
    PlayerPrefs::UseFreshMemoryStore();
    PlayerPrefs::SetInt("Score0", 3);
    PlayerPrefs::SetInt("LevelLeaderBoard", c.stored);
    for (int i = 1; i <= 3; ++i) PrefInfo::SetName("Rival" + std::to_string(i), i);
    PrefInfo::SetScore1(5);
    PrefInfo::SetScore2(10);
    PrefInfo::SetScore3(20);
    World w;
    LeaderBoard* board = MakeBoard(w, &rng);
    board->SetUp(c.add);
    EXPECT_EQ(board->posIncrease, c.passed);
    w.StepFrames(40, kFrame);
    EXPECT_EQ(LeaderBoard::ShownPlace(), c.placeAfter);
    // When nobody is passed only the shown place is checked, as the stored number may still be the
    // one the case put there.
    if (c.passed > 0) {
      EXPECT_EQ(PrefInfo::GetLevelLeaderBoard(), c.placeAfter);
    }
    // Top to bottom by where the rows stand, the places count up by one.
    std::vector<std::pair<float, int>> rows;
    // The height is negated so that an ascending sort puts the top row first.
    for (int i = 0; i < 4; ++i)
      rows.emplace_back(-RowY(board, i), std::stoi(board->listElements[size_t(i)]->sttTmp->text));
    std::sort(rows.begin(), rows.end());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].second, rows[0].second + int(i));
    EXPECT_GE(rows[0].second, 1);
    EXPECT_EQ(board->listElements[0]->sttTmp->text, std::to_string(c.placeAfter));
  }
}

TEST_F(LeaderBoardTest, RivalsStayTheSameAcrossFailsAndRuns) {
  LeaderBoard* board = MakeBoard(world, &rng);
  board->SetUp(0);  // the fail screen before any win
  // Adding 0 creates the rivals without passing the nearest one, who has 1 point.
  EXPECT_EQ(PrefInfo::GetScore(), 0);
  EXPECT_EQ(board->posIncrease, 0);
  EXPECT_EQ(Texts(board, 0), "999 You 0");
  EXPECT_EQ(board->listElements[1]->armyScoreTmp->text, "1");
  const std::vector<std::string> seeded = StoredNames();
  EXPECT_FALSE(seeded[0].empty());

  board->SetUp(0);  // and again
  EXPECT_EQ(StoredNames(), seeded);
  {
    World nextRun;  // the app is started again
    // A different seed would invent other names, so equal names show that the rivals came from the
    // store.
    Random other(7);
    LeaderBoard* again = MakeBoard(nextRun, &other);
    again->SetUp(0);
    EXPECT_EQ(StoredNames(), seeded);
    EXPECT_EQ(again->listElements[3]->playerNameTmp->text, seeded[2]);
  }

  // The same seed invents the same rivals on every machine.
  PlayerPrefs::UseFreshMemoryStore();
  Random same(20261224);
  MakeBoard(world, &same)->SetUp(0);
  EXPECT_EQ(StoredNames(), seeded);
}

TEST_F(LeaderBoardTest, ThePlayersOwnRowIsNamedInTheCurrentLanguage) {
  Resources::SetContentRoot({});
  for (const std::string& code : ShippedLanguageCodes()) {
    SCOPED_TRACE(code);
    PlayerPrefs::UseFreshMemoryStore();
    // The chosen language is shared state, so it is reset before each round and once more after
    // the loop, to keep the last language from leaking into later tests.
    Localization::Reset();
    Localization::SwitchLanguage(code);
    const std::optional<Vocabulary> vocabulary = Localization::LoadVocabulary(code);
    ASSERT_TRUE(vocabulary);
    const auto own = vocabulary->texts.find("Result/RankYou");
    ASSERT_NE(own, vocabulary->texts.end()) << "the language has a name of its own";
    // Guards against a language that only repeats the English word, which the comparison with the
    // row below would not notice.
    if (code != "en") {
      EXPECT_NE(own->second.Content, "You");
    }
    // The board is built after the switch, so its row has to pick up the language now in use.
    World w;
    LeaderBoard* board = MakeBoard(w, &rng);
    board->SetUp(5);
    EXPECT_EQ(board->listElements[0]->playerNameTmp->text, own->second.Content);
  }
  Localization::Reset();
}

}  // namespace
}  // namespace tov
