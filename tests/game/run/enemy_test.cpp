/*
 * Runs enemy groups against the crowd, from first contact through the charge to the last death and
 * the win. Tests build the crowd first, then add a group and take at least one step before calling
 * its enemies directly. Groups near z = 0 are left to fight as the simulation runs, while groups
 * at z = 50 stay out of reach, so that one call can be checked alone. Death ties the classes
 * together: it takes an enemy off its group's list and the crowd's waiting list, and the last one
 * ends the fight.
 */
#include "engine/physics/collision.h"
#include "game/run/anim_enemy_event_component.h"
#include "game/run/enemy_weapon.h"
#include "game/run/run_layers.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

class EnemyTest : public RunFixture {
 protected:
  // The level starts with one member, and AddCharacterStart takes the wanted total, not the number
  // to add, so n = 1 needs no call. The steps at the end give the members time to take their
  // places before a test moves or counts them.
  void Crowd(int n, bool shooting = true) {
    BuildLevel({.members = 1, .poolSize = 20});
    // With a range of zero the members do not shoot, so enemies die only by contact or by a direct
    // call. It is set before the crowd grows and before the first step.
    if (!shooting) game->gameInfo.minRangeToAttack = 0.0f;
    if (n > 1) crowd->AddCharacterStart(n);
    StepSeconds(0.4f);
  }
  // The index is not checked, and it shifts when an enemy dies: after the first death, index 0 is
  // the next living enemy. Keep the pointer from before a death to go on using the dead one.
  static EnemyCharacter* E(EnemyPoint* g, int i) {
    return static_cast<EnemyCharacter*>(g->listEnemy[static_cast<size_t>(i)].get());
  }
};

TEST_F(EnemyTest, FirstContactEngagesTheGroupOnceAndSlowsTheCrowd) {
  Crowd(9);
  Start();
  EnemyPoint* g = AddEnemyGroup({0, 0, 2}, {{{-1, 0, 4}}, {{1, 0, 4}}});
  // The loop is bounded so that a contact that never happens ends in the failed assertion below
  // and not in an endless run.
  for (int i = 0; i < 100 && !g->isAttack; ++i) Step();
  ASSERT_TRUE(g->isAttack);
  Step(3);
  EXPECT_TRUE(crowd->_isAttacking);
  EXPECT_EQ(crowd->currentEnemyPoint.get(), g);
  // One entry for each of the two enemies. If each touching member engaged the group again and
  // queued its enemies, the count would be higher.
  EXPECT_EQ(crowd->listWaitingEnemies.size(), 2u) << "many members touched, engaged once";
  EXPECT_FLOAT_EQ(crowd->zSpeed, game->gameInfo.runShootSpeed);
  EXPECT_TRUE(E(g, 0)->_isMoving);
  EXPECT_EQ(E(g, 0)->anim->currentClip(), EnemyCharacter::kClipRun);
}

// With the enemy at z = 50, both members first stand sqrt(1 + 9) = 3.16 away, and the one earlier
// in the list wins. Moving the second to x = 0.5 makes its distance 3.04, so it is chosen although
// it comes later.
TEST_F(EnemyTest, EnemyChargesTheNearestMemberAndAnEarlierOneOnATie) {
  Crowd(2);
  EnemyPoint* g = AddEnemyGroup({0, 0, 50}, {{{0, 0, 0}}});
  Step();
  Member(0)->transform()->SetPosition({-1, 0, 47});
  Member(1)->transform()->SetPosition({1, 0, 47});
  E(g, 0)->Check();
  EXPECT_EQ(E(g, 0)->currentCharacter.get(), Member(0));
  // Check has to choose afresh here, so the target from the tie is dropped first.
  E(g, 0)->currentCharacter.Reset();
  Member(1)->transform()->SetPosition({0.5f, 0, 47});
  E(g, 0)->Check();
  EXPECT_EQ(E(g, 0)->currentCharacter.get(), Member(1));
  const glm::vec3 start = E(g, 0)->transform()->position();
  // The crowd has not been started, so the target stands still. enemySpeed is a distance per step:
  // at 0.05, ten steps make 0.5 units.
  Step(10);
  const glm::vec3 moved = E(g, 0)->transform()->position() - start;
  EXPECT_NEAR(glm::length(moved), 10 * game->gameInfo.enemySpeed, 1e-3f);
  // A dot product above 0.99 allows about 8 degrees between the path and the straight line to the
  // target.
  EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(glm::vec3(0.5f, 0, -3))), 0.99f);
}

// Shooting is off, so each of the three enemies can only die by running into a member, and 10 - 3
// leaves 7.
TEST_F(EnemyTest, ChargingEnemyTakesExactlyOneMember) {
  Crowd(10, false);
  Start();
  EnemyPoint* g = AddEnemyGroup({0, 0, 2}, {{{-1, 0, 3}}, {{0, 0, 3}}, {{1, 0, 3}}});
  StepSeconds(6.0f);
  EXPECT_TRUE(g->listEnemy.empty());
  EXPECT_EQ(CrowdSize(), 7);
  EXPECT_FALSE(crowd->_isAttacking) << "the fight ended with the last death";
  EXPECT_FLOAT_EQ(crowd->zSpeed, game->gameInfo.runSpeed);
}

TEST_F(EnemyTest, CollisionWithADeadMemberOrAnotherEnemyDoesNothing) {
  Crowd(3);
  EnemyPoint* g = AddEnemyGroup({0, 0, 50}, {{{0, 0, 0}}, {{1, 0, 0}}});
  Step();
  // Keep the pointer before the death, since Member(2) no longer names this member once the list
  // has shrunk.
  PlayerCharacter* dead = Member(2);
  dead->Dead();
  Collision withDead;
  withDead.gameObject = dead->gameObject();
  E(g, 0)->OnCollisionEnter(withDead);
  EXPECT_FALSE(E(g, 0)->_isDead);
  Collision withEnemy;
  withEnemy.gameObject = E(g, 1)->gameObject();
  E(g, 0)->OnCollisionEnter(withEnemy);
  EXPECT_FALSE(E(g, 0)->_isDead);
  Collision withLiving;
  PlayerCharacter* victim = Member(0);
  withLiving.gameObject = victim->gameObject();
  // The enemy leaves its group's list when it dies, so E(g, 0) would name the other enemy in the
  // checks after the collision.
  EnemyCharacter* first = E(g, 0);
  first->OnCollisionEnter(withLiving);
  EXPECT_TRUE(first->_isDead);
  EXPECT_TRUE(victim->_isDead);
  EXPECT_EQ(CrowdSize(), 1);
  // Member(0) is now the one survivor, because the victim has left the list. A dead enemy that
  // still acted on contact would bring the crowd to 0.
  first->OnCollisionEnter(Collision{nullptr, nullptr, Member(0)->gameObject(), nullptr, {}, {}});
  EXPECT_EQ(CrowdSize(), 1) << "a dead enemy takes no one";
}

// lethalHit counts from 1 and is hp - 1, but at least 1: 5 hp fall on hit 4, while 1 hp and 2 hp
// both fall on the first hit.
struct HpCase {
  int hp;
  int lethalHit;
};
class EnemyHpTest : public EnemyTest, public ::testing::WithParamInterface<HpCase> {};

TEST_P(EnemyHpTest, EnemyWithHpHDiesOnHitHMinusOneAndBurstsOnlyThen) {
  Crowd(1);
  EnemyPoint* g = AddEnemyGroup({0, 0, 50}, {{{0, 0, 0}, GetParam().hp}});
  Step();
  EnemyCharacter* e = E(g, 0);
  for (int hit = 1; hit < GetParam().lethalHit; ++hit) {
    e->DeadByGun({0, 0.5f, 49.8f});
    EXPECT_FALSE(e->_isDead) << "hit " << hit;
    EXPECT_FALSE(e->hitPar->isPlaying()) << "no effect on a non-lethal hit";
  }
  // The last hit lands at x = 0.1 and the earlier ones at x = 0, so the position of the effect
  // shows that it was placed by the lethal hit.
  e->DeadByGun({0.1f, 0.5f, 49.8f});
  EXPECT_TRUE(e->_isDead);
  EXPECT_TRUE(e->hitPar->isPlaying());
  EXPECT_EQ(e->hitPar->transform()->position(), glm::vec3(0.1f, 0.5f, 49.8f));
}
INSTANTIATE_TEST_SUITE_P(Hp, EnemyHpTest,
                         ::testing::Values(HpCase{1, 1}, HpCase{2, 1}, HpCase{3, 2}, HpCase{5, 4},
                                           HpCase{10, 9}));

TEST_F(EnemyTest, DeathMovesToEnemyDieLeavesTheListsAndPlaysBloodOnce) {
  Crowd(1);
  EnemyPoint* g = AddEnemyGroup({0, 0, 50}, {{{0, 0, 0}}, {{2, 0, 0}}});
  Step();
  // Engaged by hand, because the group is too far off for contact. This fills the waiting list
  // that the death must shrink from 2 to 1.
  crowd->OnAttack(g, false);
  EnemyCharacter* e = E(g, 0);
  e->Dead();
  EXPECT_EQ(e->gameObject()->layer(), RunLayers::Get(RunLayers::kEnemyDie));
  EXPECT_FALSE(e->anim->gameObject()->activeSelf());
  EXPECT_EQ(g->listEnemy.size(), 1u);
  EXPECT_EQ(crowd->listWaitingEnemies.size(), 1u);
  EXPECT_EQ(enemyBlood->transform()->position(),
            e->transform()->position() + glm::vec3(0, 0.5f, 0));
  EXPECT_TRUE(crowd->_isAttacking);
  // The effect is moved to an odd place so that a second death that played it again would be seen
  // to bring it back.
  enemyBlood->transform()->SetPosition({9, 9, 9});
  e->Dead();
  EXPECT_EQ(enemyBlood->transform()->position(), glm::vec3(9, 9, 9))
      << "a second death does nothing";
  // Index 0 is now the second enemy. Its death empties the group, and only then does the attack
  // end.
  E(g, 0)->Dead();
  EXPECT_FALSE(crowd->_isAttacking);
}

TEST_F(EnemyTest, StragglersKeepTheCrowdFightingUntilTheyDie) {
  Crowd(1, false);
  Start();
  // The enemy stands at z = 1 - 2 = -1 and four units to the side, so the crowd leaves it behind.
  // Passing the group must not end the attack while one of its enemies lives.
  EnemyPoint* g = AddEnemyGroup({0, 0, 1}, {{{4, 0, -2}, 100}});
  Step();
  EnemyCharacter* straggler = E(g, 0);
  straggler->rb->isKinematic = true;  // held in place: it never reaches the crowd
  StepSeconds(2.0f);
  ASSERT_TRUE(g->isAttack);
  EXPECT_GT(BodyPosition().z, 2.0f) << "the crowd ran past the group";
  EXPECT_TRUE(crowd->_isAttacking);
  EXPECT_FLOAT_EQ(crowd->zSpeed, game->gameInfo.runShootSpeed);
  straggler->Dead();
  EXPECT_FALSE(crowd->_isAttacking);
  EXPECT_FLOAT_EQ(crowd->zSpeed, game->gameInfo.runSpeed);
}

TEST_F(EnemyTest, ClearingTheLastGroupWinsEvenAfterEarlierGroupsDidNot) {
  Crowd(6);
  Start();
  EnemyPoint* early = AddEnemyGroup({0, 0, 50}, {{{0, 0, 0}}});
  // The final argument marks this group as the last of the level, which decides whether clearing
  // it wins.
  EnemyPoint* last = AddEnemyGroup({0, 0, 60}, {{{0, 0, 0}}}, true);
  Step();
  crowd->OnAttack(early, false);
  E(early, 0)->Dead();
  EXPECT_FALSE(map->isFinished);
  EXPECT_FALSE(crowd->isEnd);
  // Engaging the last group is enough to set isEnd; the win itself is checked after its enemy has
  // died.
  crowd->OnAttack(last, false);
  EXPECT_TRUE(crowd->isEnd);
  E(last, 0)->Dead();
  EXPECT_TRUE(map->isFinished);
  EXPECT_TRUE(game->isLevelDone);
  EXPECT_EQ(crowd->lists, (std::vector<int>{1, 2, 3})) << "the win starts the finish tower";
}

TEST_F(EnemyTest, AttackTriggerMakesTheEnemyStrikeAndPauseOneFrame) {
  Crowd(1, false);
  Start();
  EnemyPoint* g = AddEnemyGroup({0, 0, 1}, {{{0, 0, 3}, 1, true}});
  EnemyCharacter* e = E(g, 0);
  bool struck = false;
  for (int i = 0; i < 150 && !struck; ++i) {
    Step();
    // The strike is seen by its clip, since _isMoving is already true again by the end of that
    // frame.
    struck = e->anim->currentClip() == EnemyCharacter::kClipAttack;
  }
  ASSERT_TRUE(struck);
  auto* trigger = e->GetComponentInChildren<EnemyTrigger>();
  EXPECT_TRUE(trigger->isAttacking) << "an ordinary enemy's trigger is spent";
  // The charge routine takes over again in the frame of the strike.
  EXPECT_TRUE(e->_isMoving || e->_isDead);
  // Called between steps, Attack leaves the pause visible until the next step resumes the charge.
  // The enemy may also meet the member in that step, hence the check for either state.
  e->Attack();
  EXPECT_FALSE(e->_isMoving);
  Step();
  EXPECT_TRUE(e->_isMoving || e->_isDead);
  EXPECT_EQ(e->anim->currentClip(), EnemyCharacter::kClipAttack)
      << "the charge does not replay the run clip";
}

TEST_F(EnemyTest, WeaponKillsALivingMemberOnlyWhileItsCarrierLives) {
  Crowd(3);
  EnemyPoint* g = AddEnemyGroup({0, 0, 50}, {{{0, 0, 0}, 1, false, true}});
  Step();
  auto* weapon = E(g, 0)->GetComponentInChildren<EnemyWeapon>();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->meshGameObj[0]->layer(), RunLayers::Get(RunLayers::kObjectToHide));
  // Taken from the end of the list, so that Member(1) below is still a valid index, and a living
  // member, after this one has gone.
  PlayerCharacter* victim = Member(2);
  weapon->OnTriggerEnter(victim->characterCol.get());
  EXPECT_TRUE(victim->_isDead);
  EXPECT_EQ(CrowdSize(), 2);
  weapon->OnTriggerEnter(victim->characterBlockerCol.get());
  E(g, 0)->Dead();
  weapon->OnTriggerEnter(Member(1)->characterCol.get());
  EXPECT_FALSE(Member(1)->_isDead);
}

TEST_F(EnemyTest, GroupSharesTheFirstEnemysModelAsPrototype) {
  Crowd(1);
  EnemyPoint* g = AddEnemyGroup({0, 0, 50}, {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}});
  Step();
  // The prototype is the first enemy's own anim, compared by pointer, and not a copy of it.
  EXPECT_EQ(g->GetPro(), E(g, 0)->anim.get());
  EXPECT_TRUE(E(g, 2)->anim->SharesClipsWith(E(g, 0)->anim.get()));
  EXPECT_EQ(E(g, 1)->anim->currentClip(), EnemyCharacter::kClipIdle) << "idle when enabled";
}

TEST_F(EnemyTest, DisappearSinksAndDeactivates) {
  Crowd(1);
  EnemyPoint* g = AddEnemyGroup({0, 0, 50}, {{{0, 0, 0}}});
  Step();
  EnemyCharacter* e = E(g, 0);
  e->animEvent->Disappear();
  // The sinking takes about half a second and covers one unit. The object is still active at 0.52
  // s and must be inactive by 0.58 s, so deactivation comes after the end of the movement.
  StepSeconds(0.52f);
  EXPECT_NEAR(e->transform()->localPosition().y, -1.0f, 1e-5f);
  EXPECT_TRUE(e->gameObject()->activeSelf());
  StepSeconds(0.06f);
  EXPECT_FALSE(e->gameObject()->activeSelf());
}

// z is the depth of the group. The limit is exclusive: 24.0 stays visible and 24.01 is hidden.
struct FarCase {
  float z;
  bool hidden;
};
class EnemyHidingTest : public EnemyTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(EnemyHidingTest, EnemyBeyondZ24IsHiddenAtLevelStart) {
  Crowd(1);
  EnemyPoint* g = AddEnemyGroup({0, 0, GetParam().z}, {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 0, 0}}});
  // The second enemy has a separate instanced model; the third is marked near.
  GameObject* instanced = world.CreateGameObject("Instanced", E(g, 1)->transform());
  // The model and the near mark must be in place before the first step, because that step decides
  // what is hidden.
  E(g, 1)->animEvent->enemyIntancingObj.Reset(instanced);
  E(g, 2)->animEvent->isNear = true;
  Step();
  const int hide = RunLayers::Get(RunLayers::kObjectToHide);
  const int enemyHide = RunLayers::Get(RunLayers::kEnemyHide);
  // Comparing the state with the expected flag covers both directions, so near groups are also
  // checked for not being hidden.
  EXPECT_EQ(E(g, 0)->animEvent->skinObj->layer() == hide, GetParam().hidden);
  EXPECT_EQ(!instanced->activeSelf(), GetParam().hidden);
  EXPECT_EQ(E(g, 1)->animEvent->gameObject()->layer() == enemyHide, GetParam().hidden);
  // The near mark wins over the distance, so this holds at each tested depth.
  EXPECT_NE(E(g, 2)->animEvent->skinObj->layer(), hide);
}
INSTANTIATE_TEST_SUITE_P(Depths, EnemyHidingTest,
                         ::testing::Values(FarCase{23.0f, false}, FarCase{24.0f, false},
                                           FarCase{24.01f, true}, FarCase{40.0f, true}));

TEST_F(EnemyTest, WholeFightResolvesWithShootingAndCharges) {
  Crowd(12);
  Start();
  EnemyPoint* g =
      AddEnemyGroup({0, 0, 2}, {{{-1, 0, 5}}, {{0, 0, 5}, 3}, {{1, 0, 5}}, {{0, 0, 6}, 2}}, true);
  StepSeconds(8.0f);
  EXPECT_TRUE(g->listEnemy.empty());
  // No exact number is expected: how many enemies are shot before they reach a member depends on
  // the course of the fight.
  EXPECT_GT(CrowdSize(), 0);
  EXPECT_TRUE(map->isFinished) << "the last group was cleared";
  EXPECT_FALSE(crowd->_isAttacking);
}

}  // namespace
}  // namespace tov::test
