/*
 * Tests how the crowd grows, shrinks and arranges itself in a run level. Members come in through
 * the start batch, a gate or the debug call, and leave by dying; gates and batches name the new
 * total, not the number to add. Growth through a gate or batch lays out a grid and moves members
 * to it over time, so tests step the world before they read settled positions. Losses keep the
 * survivors where they are, may pass the main role to another member, and report a lost level when
 * none remain.
 */
#include <cmath>
#include <string>

#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

class CrowdTest : public RunFixture {};

struct GridCase {
  int members;
  int col;
  int row;
};
class GridTest : public RunFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, ColumnsAndRowsFollowTheSquareRootRule) {
  BuildLevel({.members = 1, .poolSize = 0});
  // The level begins with one member, and the argument is the total wanted, so one fewer is added.
  crowd->AddCharacterStart(GetParam().members);
  EXPECT_EQ(CrowdSize(), GetParam().members);
  EXPECT_EQ(crowd->col, GetParam().col);
  EXPECT_EQ(crowd->row, GetParam().row);
  // Every member's target follows from its list position.
  const float d = crowd->distancePerCharacter;
  const int col = GetParam().col;
  for (int k = 0; k < CrowdSize(); ++k) {
    // Members fill row by row: with 3 columns, member 4 is column 1 of row 1. At d = 0.25 its x is
    // -0.375 + 0.2 + 0.25 = 0.075 and its z is -0.125.
    const int i = k % col, r = k / col;
    const glm::vec3 want(-(col * d) / 2.0f + (r % 2) * 0.2f + i * d, 0.0f, -(r * d) / 2.0f);
    ASSERT_NEAR(glm::distance(Member(k)->currentPos, want), 0.0f, 1e-5f) << "member " << k;
  }
}
// Up to 80 members the columns are the whole part of the square root; the cases from 81 on have
// two fewer, so 81 gives 9 - 2 = 7. Rows are members divided by columns, rounded up: 81 / 7 gives
// 12. The sizes 63, 64, 80 and 81 sit on either side of a change.
INSTANTIATE_TEST_SUITE_P(Sizes, GridTest,
                         ::testing::Values(GridCase{1, 1, 1}, GridCase{3, 1, 3}, GridCase{4, 2, 2},
                                           GridCase{12, 3, 4}, GridCase{63, 7, 9},
                                           GridCase{64, 8, 8}, GridCase{80, 8, 10},
                                           GridCase{81, 7, 12}, GridCase{100, 8, 13}));

TEST_F(CrowdTest, GridTargetsOfTwelveMembersAndTheTweenThere) {
  BuildLevel({.members = 5});
  Start();
  crowd->OnActionGate(12, true);
  ASSERT_EQ(CrowdSize(), 12);
  // Hand-computed: 3 columns, d = 0.25: x0 = -0.375; odd rows +0.2; rows 0.125 back.
  const glm::vec3 expected[] = {{-0.375f, 0, 0},       {-0.125f, 0, 0},      {0.125f, 0, 0},
                                {-0.175f, 0, -0.125f}, {0.075f, 0, -0.125f}, {0.325f, 0, -0.125f},
                                {-0.375f, 0, -0.25f},  {-0.125f, 0, -0.25f}, {0.125f, 0, -0.25f},
                                {-0.175f, 0, -0.375f}, {0.075f, 0, -0.375f}, {0.325f, 0, -0.375f}};
  StepSeconds(0.1f);
  // Member 11 starts at the container origin and has the longest way to go, so it is the clearest
  // sign that the move takes time.
  EXPECT_GT(glm::distance(Member(11)->transform()->localPosition(), expected[11]), 0.01f)
      << "still on its way after 0.1 s";
  StepSeconds(0.3f);
  for (int k = 0; k < 12; ++k)
    EXPECT_NEAR(glm::distance(Member(k)->transform()->localPosition(), expected[k]), 0.0f, 1e-5f)
        << "member " << k;
}

TEST_F(CrowdTest, GateBatchTakesSpareMembersLastMadeFirstThenMakesNewOnes) {
  BuildLevel({.members = 1, .poolSize = 10});
  Start();
  crowd->OnActionGate(16, true);  // 15 more
  ASSERT_EQ(CrowdSize(), 16);
  std::vector<std::string> names;
  for (int k = 1; k < 16; ++k) names.push_back(Member(k)->gameObject()->name);
  // The ten spares are taken from the end of the pool list, then five new members continue the
  // numbering at 11.
  const std::vector<std::string> want = {
      "Player10", "Player9", "Player8",  "Player7",  "Player6",  "Player5",  "Player4", "Player3",
      "Player2",  "Player1", "Player11", "Player12", "Player13", "Player14", "Player15"};
  EXPECT_EQ(names, want);
  EXPECT_TRUE(pool->listChars.empty());
  for (int k = 1; k < 16; ++k) {
    EXPECT_TRUE(Member(k)->gameObject()->activeInHierarchy());
    EXPECT_EQ(Member(k)->transform()->parent(), crowd->listTrans.get());
    EXPECT_EQ(Member(k)->anim->currentClip(), PlayerCharacter::kClipRun)
        << "gate batch runs at once";
  }
}

TEST_F(CrowdTest, SpawnedMembersStartAtTheContainerOrigin) {
  BuildLevel({.members = 5});
  crowd->OnActionGate(12, true);
  // Read before any step, since the move to the grid begins from here.
  for (int k = 5; k < 12; ++k)
    EXPECT_EQ(Member(k)->transform()->localPosition(), glm::vec3(0.0f)) << "member " << k;
}

TEST_F(CrowdTest, StartBatchKeepsItsPoseUntilTheRunStarts) {
  BuildLevel({.members = 1});
  Step(15);  // the first member is shown again after 0.2 s
  crowd->AddCharacterStart(4);
  ASSERT_EQ(CrowdSize(), 4);
  EXPECT_NE(Member(3)->anim->currentClip(), PlayerCharacter::kClipRun);
  Start();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Member(k)->anim->currentClip(), PlayerCharacter::kClipRun);
}

TEST_F(CrowdTest, FirstMemberIsHiddenForTheFirstFifthOfASecond) {
  BuildLevel({.members = 3});
  EXPECT_EQ(crowd->mainChar.get(), Member(0));
  EXPECT_FALSE(Member(0)->gameObject()->activeSelf());
  // 0.16 s is before the 0.2 s mark and the next 0.06 s pass it.
  StepSeconds(0.16f);
  EXPECT_FALSE(Member(0)->gameObject()->activeSelf());
  StepSeconds(0.06f);
  EXPECT_TRUE(Member(0)->gameObject()->activeSelf());
}

TEST_F(CrowdTest, GateLossKillsFromTheEndAndLeavesTheOthersInPlace) {
  BuildLevel({.members = 1});
  crowd->AddCharacterStart(10);
  // Lets the grid move finish. Otherwise the positions saved below would still be changing and the
  // last check would fail.
  StepSeconds(0.4f);
  Start();
  std::vector<glm::vec3> before;
  std::vector<PlayerCharacter*> members;
  for (int k = 0; k < 10; ++k) {
    before.push_back(Member(k)->transform()->localPosition());
    members.push_back(Member(k));
  }
  // Reset so that only the taps of the gate count: six deaths and the gate itself make 7.
  haptics.taps = 0;
  crowd->OnActionGate(4, true);
  ASSERT_EQ(CrowdSize(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Member(k), members[k]);
    EXPECT_FALSE(members[k]->_isDead);
  }
  for (int k = 4; k < 10; ++k) {
    EXPECT_TRUE(members[k]->_isDead);
    EXPECT_FALSE(members[k]->gameObject()->activeSelf());
  }
  EXPECT_EQ(haptics.taps, 7) << "one tap per death and one for the gate";
  EXPECT_EQ(memberBlood->transform()->position(),
            members[4]->transform()->position() + glm::vec3(0, 0.5f, 0))
      << "the member blood effect ends at the last death (position 4)";
  StepSeconds(0.4f);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(Member(k)->transform()->localPosition(), before[k]) << "no re-layout after losses";
}

TEST_F(CrowdTest, GateOfZeroOrLessLosesTheLevelEvenInAFight) {
  BuildLevel({.members = 1});
  crowd->AddCharacterStart(6);
  Start();
  EnemyPoint* group = AddEnemyGroup({0, 0, 30}, {{{0, 0, 0}}});
  Step();
  crowd->OnAttack(group, false);
  ASSERT_TRUE(crowd->_isAttacking);
  // A total below zero is treated like zero: every member is lost, and the fight does not hold the
  // gate off.
  crowd->OnActionGate(-3, true);
  EXPECT_EQ(CrowdSize(), 0);
  EXPECT_TRUE(map->isFinished);
  EXPECT_FALSE(crowd->_isMoving) << "the map's lose notification stops the crowd";
  StepSeconds(0.9f);
  EXPECT_FALSE(game->isLevelDone);
  StepSeconds(0.2f);
  EXPECT_TRUE(game->isLevelDone) << "the level play controller hears of the loss 1 s later";
}

TEST_F(CrowdTest, MainMemberDeathChoosesTheMemberNearestTheCentre) {
  BuildLevel({.members = 1});
  crowd->AddCharacterStart(9);  // 3 x 3; x of columns: -0.375, -0.125, 0.125 (+0.2 on odd rows)
  StepSeconds(0.4f);
  Start();
  // Makes sure that the member killed next is the main one, as that death is what calls for a new
  // choice.
  crowd->mainChar = crowd->listCharacters[0];
  Member(0)->Dead();
  // Lowest x -0.375, highest 0.325: centre -0.025. Column 1 of even rows is 0.1 away,
  // (0.075) of the odd row is 0.1 away too: the earlier in the list (member 1, now 0) wins.
  EXPECT_NEAR(crowd->centerX, -0.025f, 1e-5f);
  EXPECT_EQ(crowd->mainChar->gameObject()->name, Member(0)->gameObject()->name);
  EXPECT_NEAR(crowd->mainChar->transform()->localPosition().x, -0.125f, 1e-5f);
}

TEST_F(CrowdTest, MainMemberIsTheFirstWhenEveryoneIsFarFromTheCentre) {
  BuildLevel({.members = 1});
  crowd->AddCharacterStart(2);
  StepSeconds(0.4f);
  Member(0)->transform()->SetPosition({-30, 0, 0});
  Member(1)->transform()->SetPosition({30, 0, 0});
  // The two stand at -30 and 30, so the centre is 0 and both are 30 away from it.
  crowd->SetNewMainChar();
  EXPECT_EQ(crowd->mainChar.get(), Member(0));
}

TEST_F(CrowdTest, LastDeathOfAnyCauseReportsTheLoss) {
  BuildLevel({.members = 2});
  // The later member dies first, so that index 0 still names the other one after the list shrinks.
  Member(1)->Dead();
  EXPECT_FALSE(map->isFinished);
  Member(0)->Dead();
  EXPECT_TRUE(map->isFinished);
  EXPECT_EQ(CrowdSize(), 0);
}

TEST_F(CrowdTest, EmptyCrowdLayoutAndMainMemberOperationsAreSafe) {
  BuildLevel({.members = 1});
  Member(0)->Dead();
  // The three calls run on an empty list, with no member to place or choose; columns and rows must
  // then be 0.
  crowd->SortingCharacter();
  crowd->SetNewMainChar();
  crowd->SetMainCharLastList();
  EXPECT_EQ(crowd->col, 0);
  EXPECT_EQ(crowd->row, 0);
  Step(3);
}

TEST_F(CrowdTest, DebugAddPlacesOneRunningMemberAtTheMainMember) {
  BuildLevel({.members = 1});
  StepSeconds(0.3f);
  // Moved off the container origin, where gate members appear, so the check tells the two starting
  // places apart.
  Member(0)->transform()->SetLocalPosition({0.5f, 0, 0});
  crowd->AddCharacter();
  ASSERT_EQ(CrowdSize(), 2);
  EXPECT_NEAR(glm::distance(Member(1)->transform()->position(), Member(0)->transform()->position()),
              0, 1e-5f);
  EXPECT_EQ(Member(1)->anim->currentClip(), PlayerCharacter::kClipRun);
  EXPECT_EQ(crowd->col, 0) << "no re-layout";
}

}  // namespace
}  // namespace tov::test
