// Every fight and every finish comes to an end: a group cleared before the
// crowd arrives, an enemy left trailing the crowd, a tower taller than the
// staircase, and gates that wait hidden further down the chain.
#include "engine/physics/box_collider.h"
#include "game/run/run_layers.h"
#include "game/run/stair_controller.h"
#include "game/run/stair_obj.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

// Shared ground for the cases below: a crowd of a chosen size and a wait for the end of a fight.
// Each test first brings about its special situation and then steps the world with a time limit,
// so an endless fight shows up as a failed wait instead of a hanging test.
class SoftLockTest : public RunFixture {
 protected:
  // n is the size of the whole crowd, not an addition to the first member: after Crowd(3) the
  // trailing test counts two members once one is lost. For n = 1 the member from BuildLevel is
  // already enough.
  void Crowd(int n, bool shooting = true) {
    BuildLevel({.members = 1, .poolSize = 0});
    // With no attack range the members do not fire, so a fight can end only by contact.
    if (!shooting) game->gameInfo.minRangeToAttack = 0.0f;
    if (n > 1) crowd->AddCharacterStart(n);
    StepSeconds(0.4f);
  }
  // Both flags must be down in the same frame. The wait also succeeds at once when no fight has
  // begun, so callers first wait for isAttack or _isAttacking; without that a missed fight would
  // pass as a finished one.
  bool FightEndsWithin(float seconds) {
    return world.StepUntil([&] { return !crowd->_isAttacking && !crowd->isBossing; }, seconds,
                           kFrame);
  }
};

// ---------------------------------------------------------------- cleared groups

struct ClearedCase {
  const char* name;
  // Picks between a boss and an ordinary group with one enemy; both must pass the same checks.
  bool boss;
};
class ClearedGroupTest : public SoftLockTest, public ::testing::WithParamInterface<ClearedCase> {};

TEST_P(ClearedGroupTest, GroupKilledBeforeTheCrowdArrivesEndsItsFightAtOnceAndWins) {
  Crowd(3);
  EnemyPoint* g = nullptr;
  Character* enemy = nullptr;
  if (GetParam().boss) {
    BossCharacter* boss = AddBoss({0, 0, 3}, 20, true);
    // Both branches end in the same pair, the group and its one enemy, so everything after them is
    // shared.
    g = boss->group();
    enemy = boss;
  } else {
    g = AddEnemyGroup({0, 0, 3}, {{{0, 0, 30}}}, true);
    enemy = g->listEnemy.front().get();
  }
  Step();
  enemy->Dead();  // a hazard or a stray bullet, long before the crowd gets there
  EXPECT_FALSE(crowd->_isMoving) << "a death outside a fight does not start the crowd";
  Start();
  // The group must still open its fight although nobody in it is alive. Only then does the next
  // wait measure a fight that really started.
  ASSERT_TRUE(world.StepUntil([&] { return g->isAttack; }, 5.0f, kFrame));
  ASSERT_TRUE(FightEndsWithin(1.0f)) << "a fight without a living enemy never ended";
  // Ending the fight is not enough: a crowd left slow or standing would be just as stuck, so speed
  // and movement are checked too.
  EXPECT_FLOAT_EQ(crowd->zSpeed, game->gameInfo.runSpeed);
  EXPECT_TRUE(crowd->_isMoving);
  EXPECT_EQ(game->levelResult, LevelResult::Won) << "the cleared group was the level's last";
}
INSTANTIATE_TEST_SUITE_P(Groups, ClearedGroupTest,
                         ::testing::Values(ClearedCase{"Enemies", false},
                                           ClearedCase{"Boss", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One of two enemies vanishes without dying, so no death is reported for it. The death of the
// other must then close the fight, or the crowd would wait for an enemy that cannot fall any more.
TEST_F(SoftLockTest, EnemyThatIsGoneFromTheSceneDoesNotHoldTheFight) {
  Crowd(3);
  EnemyPoint* g = AddEnemyGroup({0, 0, 3}, {{{0, 0, 30}}, {{1, 0, 30}}});
  Start();
  ASSERT_TRUE(world.StepUntil([&] { return g->isAttack; }, 5.0f, kFrame));
  world.Destroy(g->listEnemy[1]->gameObject());
  Step();
  g->listEnemy.front()->Dead();
  // No frame is stepped after Dead(), so the fight has to end and the waiting list has to be empty
  // within that call.
  EXPECT_FALSE(crowd->_isAttacking);
  EXPECT_TRUE(crowd->listWaitingEnemies.empty());
}

// ---------------------------------------------------------------- trailing enemies

struct TrailCase {
  const char* name;
  float x;      // of the enemy beside the crowd's path
  float steer;  // pixels per frame the player drags away from it (0: no input)
};
class TrailingEnemyTest : public SoftLockTest, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(TrailingEnemyTest, EnemyBesideTheCrowdCatchesItAndTheFightEnds) {
  Crowd(3, false);  // nobody shoots: only the charge can end the fight
  AddEnemyGroup({0, 0, 2}, {{{GetParam().x, 0, 0}}});
  Start();
  ASSERT_TRUE(world.StepUntil([&] { return crowd->_isAttacking; }, 5.0f, kFrame));
  if (GetParam().steer != 0.0f) {
    TouchDown(540.0f);
    // Positions are absolute, so each move adds one steer: at 8 pixels the finger goes from 540 to
    // 780 in 30 moves. At 0.013 units per pixel that asks for about 3.1 units to the right, away
    // from the enemy at x = -2.
    for (int i = 1; i <= 30; ++i) TouchMove(540.0f + GetParam().steer * static_cast<float>(i));
    TouchUp();
  }
  ASSERT_TRUE(FightEndsWithin(30.0f)) << "the enemy trails the crowd for ever";
  // With shooting off, 3 - 1 = 2 shows that the enemy reached the crowd and was traded for one
  // member, not merely dropped from the fight.
  EXPECT_EQ(CrowdSize(), 2) << "it took one member with it";
}
INSTANTIATE_TEST_SUITE_P(Trails, TrailingEnemyTest,
                         ::testing::Values(TrailCase{"Right", 3.5f, 0.0f},
                                           TrailCase{"Left", -3.0f, 0.0f},
                                           TrailCase{"SteeredAway", -2.0f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- tall towers

// A staircase shaped like the shipped one (step k at height k/2 and k units
// along, its box reaching down to the ground), but of only 10 steps.
TEST_F(SoftLockTest, TowerTallerThanTheStaircaseStillFinishesAndPays) {
  // 1 + 2 + ... + 12 = 78, so the tower gets two rows more than the staircase has steps.
  Crowd(78);  // rows 1 .. 12: the top rows stand above the highest step
  GameObject* holder = world.CreateForBuilding("Finish", nullptr);
  GameObject* steps = world.CreateForBuilding("Stairs", holder->transform());
  steps->SetActive(false);
  for (int k = 1; k <= 10; ++k) {
    const float y = 0.5f * static_cast<float>(k);
    GameObject* step = world.CreateForBuilding("Step" + std::to_string(k), steps->transform());
    step->transform()->SetLocalPosition({0.0f, y, static_cast<float>(k)});
    auto* box = step->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {10.0f, y + 0.45f, 1.0f};
    // The centre is chosen so that each box ends 0.2 above its step and at -0.25 below the ground,
    // whatever its height. For k = 10, y is 5 and the box is 5.45 high: it reaches from -0.25 to
    // 5.2. Along z it covers k to k + 1, so the steps join without gaps.
    box->center = {0.0f, -(y + 0.45f) / 2.0f + 0.2f, 0.5f};
    step->AddComponent<StairObj>();
  }
  holder->AddComponent<StairController>()->trans = steps->transform();
  world.FinishBuilding(holder);
  Start();
  Step();
  map->Finish();
  // Guards the premise: with 10 rows or fewer the test would pass without touching the case it is
  // for.
  ASSERT_EQ(crowd->lists.size(), 12u);
  ASSERT_TRUE(world.StepUntil([&] { return game->isWinShown; }, 60.0f, kFrame))
      << CrowdSize() << " members never reached a step";
  EXPECT_EQ(CrowdSize(), 0);
  EXPECT_EQ(game->membersAtWin, 78);
  // The factor 3.2 is cut to 3 before it multiplies, which gives 234 coins; multiplying first
  // would give 249.
  EXPECT_EQ(game->currentEarnedCoin, 78 * 3) << "12 rows: factor int(11 x 0.2 + 1) = 3";
}

// ---------------------------------------------------------------- hidden gates

TEST_F(SoftLockTest, LaterGateHidesItsWholeTreeUntilItOpens) {
  Crowd(1);
  Gate* first = AddGate({.z = 3.0f, .isFirst = true});
  Gate* later = AddGate({.z = 30.0f, .isFirst = false});
  first->nextGate.Reset(later);
  GameObject* frame = world.CreateGameObject("Frame", later->transform());
  const int hidden = RunLayers::Get(RunLayers::kObjectToHide);
  const int characterLayer = RunLayers::Get(RunLayers::kCharacter);
  // Given a layer of its own before the first frame, so that the check below can tell a part that
  // was skipped from one that was hidden.
  later->opl->gameObject()->SetLayer(characterLayer);
  Step();
  // Takes in the gate itself, a plain child and parts of both sides. The left side's own object is
  // left out, because it must keep its layer while its text is hidden.
  std::vector<GameObject*> drawn = {later->gameObject(), frame, later->opl->text->gameObject(),
                                    later->opr->par->gameObject(),
                                    later->opr->effectPar->gameObject()};
  for (GameObject* go : drawn) EXPECT_EQ(go->layer(), hidden) << go->name << " shows in the fog";
  EXPECT_EQ(later->opl->gameObject()->layer(), characterLayer)
      << "what the crowd and the bullets touch keeps its layer";
  EXPECT_NE(first->opl->text->gameObject()->layer(), hidden) << "the first gate shows";

  Start();
  // isCal drops on the first gate when the crowd goes through it. The later gate must be visible
  // by the time this wait returns, with no further frame allowed.
  ASSERT_TRUE(world.StepUntil([&] { return !first->isCal; }, 5.0f, kFrame));
  for (GameObject* go : drawn) EXPECT_EQ(go->layer(), 0) << go->name << " stays hidden";
  EXPECT_TRUE(later->opl->text->gameObject()->activeSelf());
}

}  // namespace
}  // namespace tov::test
