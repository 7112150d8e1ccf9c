/*
 * Runs the boss through its looks, hits, strike and death, and through the fight with the crowd.
 * The fixture tests build a level with Crowd, add a boss with AddBoss and step time until triggers
 * and clip events have done their work. A strike starts when members enter the boss's reach and
 * lands, on the clip's damage event, on those still listed there. Death empties the boss's group,
 * which ends the fight and finishes the map if that group was the last. The look test needs no
 * level: it builds its own World and reseeds the global random generator.
 */
#include "engine/core/random.h"
#include "game/run/anim_enemy_event_component.h"
#include "game/run/run_layers.h"
#include "tests/game/run/run_fixture.h"
#include "tests/game/run/test_tint.h"

namespace tov::test {
namespace {

class BossTest : public RunFixture {
 protected:
  void Crowd(int n) {
    BuildLevel({.members = 1, .poolSize = 20});
    game->gameInfo.minRangeToAttack = 0.0f;  // no shooting unless a test wants it
    // The level is built with one member already, so n = 1 adds nobody.
    if (n > 1) crowd->AddCharacterStart(n);
    StepSeconds(0.4f);
  }
  EnemyPoint* Group(BossCharacter* b) { return b->group(); }
};

// With usefull set, look 0 is a last resort: three looks leave 1 and 2 to draw from, while a
// single look has to be 0.
struct LookCase {
  bool usefull;
  int looks;
  bool zeroAllowed;
};
class BossLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(BossLookTest, LookZeroOnlyWhenAllowedOrTheOnlyOne) {
  World world;
  GameObject* go = world.CreateGameObject("Boss");
  auto* skin = go->AddComponent<BossSkin>();
  skin->usefullSkin = GetParam().usefull;
  for (int i = 0; i < GetParam().looks; ++i) {
    GameObject* head = world.CreateGameObject("Head" + std::to_string(i), go->transform());
    GameObject* weapon = world.CreateGameObject("Weapon" + std::to_string(i), go->transform());
    head->SetActive(false);
    weapon->SetActive(false);
    skin->allSkin.push_back({Ref<GameObject>(head), Ref<GameObject>(weapon)});
  }
  bool sawZero = false;
  // Fixed seeds make the draws repeatable. Look 0 must turn up at least once in the 60 where it is
  // allowed, and not at all where it is not.
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Random::Global().Reseed(seed);
    skin->Setup();
    const int k = skin->currentSkin;
    ASSERT_GE(k, 0);
    ASSERT_LT(k, GetParam().looks);
    sawZero |= k == 0;
    for (int i = 0; i < GetParam().looks; ++i) {
      // The objects are kept from seed to seed, so Setup must also switch off the pair that the
      // previous draw left on.
      EXPECT_EQ(skin->allSkin[i].headAttach->activeSelf(), i == k);
      EXPECT_EQ(skin->allSkin[i].weaponAttach->activeSelf(), i == k);
    }
    EXPECT_EQ(skin->currentHead.get(), skin->allSkin[k].headAttach.get());
  }
  EXPECT_EQ(sawZero, GetParam().zeroAllowed);
}
INSTANTIATE_TEST_SUITE_P(Looks, BossLookTest,
                         ::testing::Values(LookCase{true, 3, false}, LookCase{false, 3, true},
                                           LookCase{true, 1, true}, LookCase{true, 2, false}));

TEST_F(BossTest, HealthBarShrinksPerHitAndTheBossDiesOnHitHpMinusOne) {
  Crowd(1);
  BossCharacter* boss = AddBoss({0, 0, 40}, 50, false);
  Step();
  BossHPBar* bar = boss->bossBar.get();
  EXPECT_EQ(bar->totalHp, 50.0f);
  EXPECT_EQ(bar->x, 2.0f);
  for (int i = 0; i < 10; ++i) boss->DeadByGun({0, 1, 39});
  StepSeconds(0.12f);
  // Ten hits leave 40 of 50 points, and the bar's scale follows: 40 / 50 * 2 = 1.6.
  EXPECT_NEAR(bar->healthBar->localScale().x, 40.0f / 50.0f * 2.0f, 1e-5f);
  for (int i = 10; i < 48; ++i) boss->DeadByGun({0, 1, 39});
  EXPECT_FALSE(boss->_isDead) << "48 hits";
  EXPECT_FALSE(boss->hitPar->isPlaying());
  // Hit number 49 lands at its own x of 0.2, so the effect's position shows that it plays where
  // the killing blow struck.
  boss->DeadByGun({0.2f, 1, 39});
  EXPECT_TRUE(boss->_isDead) << "the 49th hit kills";
  EXPECT_TRUE(boss->hitPar->isPlaying());
  EXPECT_EQ(boss->hitPar->transform()->position(), glm::vec3(0.2f, 1, 39));
  EXPECT_FALSE(bar->healthBar->gameObject()->activeSelf());
  StepSeconds(0.12f);
  // Death comes with one point left, so the bar ends at 1 / 50 * 2 = 0.04 and not at 0.
  EXPECT_NEAR(bar->healthBar->localScale().x, 1.0f / 50.0f * 2.0f, 1e-5f);
  EXPECT_NEAR(bar->gameObject()->GetComponent<TestTint>()->colour.a, 0.0f, 1e-5f)
      << "the bar faded out";
}

TEST_F(BossTest, StrikeLandsOnTheDamageEventOnEveryoneStillInReach) {
  Crowd(3);
  BossCharacter* boss = AddBoss({0, 0, 40}, 50, false);
  Step();
  // This spot, 1.5 from the boss on the crowd's side, lies within its reach, as the two entries in
  // lists confirm.
  const glm::vec3 front = boss->transform()->position() + glm::vec3(0, 0, -1.5f);
  PlayerCharacter* stays = Member(1);
  PlayerCharacter* leaves = Member(2);
  stays->transform()->SetPosition(front);
  leaves->transform()->SetPosition(front + glm::vec3(0.5f, 0, 0));
  Step();
  EXPECT_EQ(boss->eBossTrigger->lists.size(), 2u);
  EXPECT_TRUE(boss->_isAttacking);
  EXPECT_TRUE(boss->eBossTrigger->isAttacking);
  // About 0.5 s into the strike nobody has been hit. The damage event has come by 0.64 s and the
  // end event by 1.06 s, so these waits depend on the timing of the attack clip.
  StepSeconds(0.3f);
  leaves->transform()->SetPosition(front + glm::vec3(10, 0, 0));
  StepSeconds(0.2f);
  EXPECT_FALSE(stays->_isDead) << "not before the damage frame";
  StepSeconds(0.14f);
  EXPECT_TRUE(stays->_isDead);
  EXPECT_FALSE(leaves->_isDead) << "it left the reach before the strike landed";
  EXPECT_TRUE(boss->eBossTrigger->lists.empty());
  EXPECT_TRUE(boss->_isAttacking) << "the strike has not ended yet";
  StepSeconds(0.42f);
  EXPECT_FALSE(boss->_isAttacking) << "the end event re-arms";
  EXPECT_FALSE(boss->eBossTrigger->isAttacking);
  EXPECT_TRUE(boss->eBossTrigger->gameObject()->activeSelf());
  EXPECT_TRUE(boss->_isMoving);
}

TEST_F(BossTest, DeathDarkensTheModelHidesTheBarAndEndsTheFight) {
  Crowd(2);
  BossCharacter* boss = AddBoss({0, 0, 40}, 3, false);
  Step();
  // The fight is started by hand, so that Dead has one to end.
  crowd->OnAttack(Group(boss), true);
  boss->Dead();
  EXPECT_EQ(boss->gameObject()->layer(), RunLayers::Get(RunLayers::kEnemyDie));
  EXPECT_FALSE(boss->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(boss->eBossTrigger->gameObject()->activeSelf());
  EXPECT_TRUE(Group(boss)->listEnemy.empty());
  EXPECT_TRUE(crowd->listWaitingEnemies.empty());
  EXPECT_FALSE(crowd->_isAttacking) << "the fight ended";
  StepSeconds(0.32f);
  auto* tint = boss->ani->transform()->GetChild(0)->gameObject()->GetComponent<TestTint>();
  // The target colour is written in steps of 0 to 255 and scaled to the tint's range of 0 to 1.
  EXPECT_NEAR(glm::distance(tint->colour, glm::vec4(103, 74, 74, 255) / 255.0f), 0.0f, 1e-5f);
  EXPECT_TRUE(boss->ani->IsInState("Dead"));
  EXPECT_FALSE(boss->bossBar->healthBar->gameObject()->activeSelf());
}

TEST_F(BossTest, CrowdStandsCentredAndAimsDuringTheBossFightThenRunsOn) {
  Crowd(4);
  Start();
  // Put the body off centre, so that its return to x = 0 can be seen.
  crowd->rb->transform()->SetPosition({2.0f, 0, 0});
  // The last argument marks the group as the level's last, which is why this boss's death also
  // finishes the map.
  BossCharacter* boss = AddBoss({0, 0, 40}, 100, true);
  Step();
  crowd->OnAttack(Group(boss), true);
  EXPECT_TRUE(crowd->isBossing);
  StepSeconds(0.32f);
  EXPECT_NEAR(BodyPosition().x, 0.0f, 1e-5f);
  const float z = BodyPosition().z;
  StepSeconds(0.5f);
  EXPECT_EQ(BodyPosition().z, z) << "the crowd stands during a boss fight";
  for (int k = 0; k < CrowdSize(); ++k)
    EXPECT_EQ(Member(k)->anim->currentClip(), PlayerCharacter::kClipIdle);
  boss->Dead();
  EXPECT_TRUE(map->isFinished) << "the boss group was the level's last";
  Step(2);
  EXPECT_FALSE(crowd->isBossing);
  EXPECT_TRUE(crowd->_isMoving);
  StepSeconds(0.2f);
  EXPECT_GT(BodyPosition().z, z);
}

TEST_F(BossTest, EngagedBossChargesAndStrikesWhenItReachesTheCrowd) {
  Crowd(6);
  Start();
  // OnAttack is not called here: the group stands close enough for the fight to start by itself.
  BossCharacter* boss = AddBoss({0, 0, 3}, 100, false);
  bool struck = false;
  // Stops at the first frame of the strike, so the crowd is counted before the blow lands; 400
  // steps without one fail the assertion below.
  for (int i = 0; i < 400 && !struck; ++i) {
    Step();
    struck = boss->ani->IsInState("Attack");
  }
  ASSERT_TRUE(struck);
  EXPECT_TRUE(crowd->isBossing);
  const int before = CrowdSize();
  // Long enough for the whole strike, including its damage event.
  StepSeconds(1.1f);
  EXPECT_LT(CrowdSize(), before) << "the strike killed the members in reach";
}

struct BossDepth {
  float z;
  bool hidden;
};
class BossHidingTest : public BossTest, public ::testing::WithParamInterface<BossDepth> {};

TEST_P(BossHidingTest, BossBeyondZ24StartsHidden) {
  Crowd(1);
  // AddBoss takes the group's position, so 3 is taken off first: for a depth of 24.5 the group
  // stands at 21.5 and the boss at 24.5.
  BossCharacter* boss =
      AddBoss({0, 0, GetParam().z - 3.0f}, 10, false);  // the boss stands 3 ahead of its group
  Step();
  EXPECT_EQ(boss->animEvent->skinObj->layer() == RunLayers::Get(RunLayers::kObjectToHide),
            GetParam().hidden);
}
// The limit itself still counts as visible: 24 shows the boss, 24.5 hides it.
INSTANTIATE_TEST_SUITE_P(Depths, BossHidingTest,
                         ::testing::Values(BossDepth{24.0f, false}, BossDepth{24.5f, true}));

}  // namespace
}  // namespace tov::test
