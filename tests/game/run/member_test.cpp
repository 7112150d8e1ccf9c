/*
 * Checks how a crowd member picks a target, shoots at it and dies, and how bullets leave and
 * rejoin their pool. A test places enemies with Enemies, engages them with OnAttack, steps the
 * world and reads the member's target, attack flag or bullets. Searching and shooting run on
 * separate timers, 0.2 s and 0.6 s by default, so many checks depend on which of them has run out.
 * Without OnAttack the member does not search at all.
 */
#include <vector>

#include "engine/physics/physics_system.h"
#include "game/run/bullet.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

// One member standing at the origin; enemies placed by hand and engaged
// through the crowd (they stand still: only a group contact makes them charge).
class MemberTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    BuildLevel();
    StepSeconds(0.3f);  // the first member is shown again
    member = Member(0);
  }
  // Builds a group at the origin, moves it away and puts its enemies back at the given world
  // positions. The group still has to be engaged by the caller through OnAttack.
  EnemyPoint* Enemies(const std::vector<glm::vec3>& at, int hp = 100) {
    std::vector<EnemyDesc> descs;
    for (auto& p : at) descs.push_back({p, hp});
    EnemyPoint* g = AddEnemyGroup({0, 0, 0}, descs, false, {0.1f, 0.1f, 0.1f});
    g->transform()->SetPosition({0, 0, 50});  // its trigger far away from the crowd
    // Moving the group carried its enemies along, so this must come after it. An enemy asked for
    // at z = 3 went to 53; its local position is still 3, and writing that as a world position
    // brings it back.
    for (auto& e : g->listEnemy) e->transform()->SetPosition(e->transform()->localPosition());
    Step();
    return g;
  }
  Character* Enemy(EnemyPoint* g, int i) { return g->listEnemy[static_cast<size_t>(i)].get(); }

  PlayerCharacter* member = nullptr;
};

struct RangeCase {
  float minRange;
  float distance;
  bool targeted;
};
class RangeTest : public MemberTest, public ::testing::WithParamInterface<RangeCase> {};

// The range is compared with the squared distance, and equality is outside. With a range of 15,
// 3.8 gives 14.44 and is targeted, while 3.9 gives 15.21 and is not; with 9, a distance of exactly
// 3 is refused.
TEST_P(RangeTest, OnlyEnemiesStrictlyInsideTheSquaredRangeAreTargeted) {
  game->gameInfo.minRangeToAttack = GetParam().minRange;
  EnemyPoint* g = Enemies({{GetParam().distance, 0, 0}});
  crowd->OnAttack(g, false);
  Step();
  EXPECT_EQ(member->currentCharacter.get() != nullptr, GetParam().targeted);
  EXPECT_EQ(member->_isAttack, GetParam().targeted);
}
INSTANTIATE_TEST_SUITE_P(Distances, RangeTest,
                         ::testing::Values(RangeCase{15, 3.8f, true}, RangeCase{15, 3.9f, false},
                                           RangeCase{9, 3.0f, false}, RangeCase{9, 2.99f, true},
                                           RangeCase{16, 4.0f, false}, RangeCase{16, 3.99f, true}));

struct TieCase {
  glm::vec3 first, second;
  int expected;
};
class TieTest : public MemberTest, public ::testing::WithParamInterface<TieCase> {};

// A later enemy replaces the candidate only if it is strictly nearer, so with 3 and 3 the first
// stays, and with 3 and 2 the second wins.
TEST_P(TieTest, NearestWinsAndTheEarlierOfEqualDistancesStays) {
  EnemyPoint* g = Enemies({GetParam().first, GetParam().second});
  crowd->OnAttack(g, false);
  Step();
  EXPECT_EQ(member->currentCharacter.get(), Enemy(g, GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(Pairs, TieTest,
                         ::testing::Values(TieCase{{3, 0, 0}, {-3, 0, 0}, 0},
                                           TieCase{{0, 0, 3}, {3, 0, 0}, 0},
                                           TieCase{{0, 0, 3}, {0, 0, 2}, 1},
                                           TieCase{{0, 0, 2}, {0, 0, 3}, 0}));

TEST_F(MemberTest, FirstSearchInTheFirstFrameThenEveryDelayChecking) {
  EnemyPoint* g = Enemies({{0, 0, 10}});
  crowd->OnAttack(g, false);
  Step();
  EXPECT_EQ(member->currentCharacter.get(), nullptr);
  // Walk the enemy into range; the next search is 0.2 s after the first.
  Enemy(g, 0)->transform()->SetPosition({0, 0, 2});
  Step(8);  // 0.16 s after the first search
  EXPECT_EQ(member->currentCharacter.get(), nullptr);
  // 11 frames, or 0.22 s, since the first search: one frame more than the interval needs.
  Step(3);  // 0.2 s, give or take the timer's rounding by one frame
  EXPECT_EQ(member->currentCharacter.get(), Enemy(g, 0));
}

TEST_F(MemberTest, NoSearchOutsideAFight) {
  EnemyPoint* g = Enemies({{0, 0, 2}});
  // Fills the waiting list directly, without OnAttack. The 20 frames last 0.4 s, long enough for
  // two searches, so only the absence of a fight explains the missing target.
  crowd->listWaitingEnemies.emplace_back(Enemy(g, 0));
  Step(20);
  EXPECT_EQ(member->currentCharacter.get(), nullptr);
}

TEST_F(MemberTest, KeepsItsTargetWhenAnotherComesCloser) {
  EnemyPoint* g = Enemies({{0, 0, 3}, {0, 0, 3.5f}});
  crowd->OnAttack(g, false);
  Step();
  ASSERT_EQ(member->currentCharacter.get(), Enemy(g, 0));
  // Now at distance 1 against 3 for the current target. One second covers several search
  // intervals, and none of them may switch.
  Enemy(g, 1)->transform()->SetPosition({0, 0, 1});
  StepSeconds(1.0f);
  EXPECT_EQ(member->currentCharacter.get(), Enemy(g, 0));
}

// Frame times at which a new bullet left the muzzle.
std::vector<double> ShotTimes(World& w, float seconds) {
  std::vector<double> times;
  int frames = static_cast<int>(seconds / 0.02f);
  // Starts at 0, so a bullet already in flight when the call begins is listed as a shot in the
  // first frame.
  int before = 0;
  for (int i = 0; i < frames; ++i) {
    w.Step(0.02f);
    int now = 0;
    // Spare bullets exist in the world as inactive objects and must not be counted. A shot shows
    // up as a rise in the number of active ones.
    for (Bullet* b : w.FindObjectsOfType<Bullet>()) now += b->gameObject()->activeSelf() ? 1 : 0;
    if (now > before) times.push_back(w.time());
    before = now;
  }
  return times;
}

TEST_F(MemberTest, ShootsOnceEveryTimeDelayCharacterAttack) {
  EnemyPoint* g = Enemies({{0, 0, 3}});
  crowd->OnAttack(g, false);
  std::vector<double> shots = ShotTimes(world, 2.0f);
  ASSERT_GE(shots.size(), 3u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.6, 0.021);
  EXPECT_EQ(member->anim->currentClip(), PlayerCharacter::kClipShoot);
  EXPECT_EQ(member->anim->speed(), 2.0f);
}

TEST_F(MemberTest, ChangedShotIntervalTakesEffectAtTheNextShot) {
  EnemyPoint* g = Enemies({{0, 0, 3}});
  crowd->OnAttack(g, false);
  std::vector<double> shots = ShotTimes(world, 0.7f);
  ASSERT_EQ(shots.size(), 2u);
  // Set while the wait after the second shot is running. Only the gap from later[1] to later[2] is
  // checked, as later[0] may be a bullet that was still flying.
  game->gameInfo.timeDelayCharacterAttack = 0.3f;
  std::vector<double> later = ShotTimes(world, 1.0f);
  ASSERT_GE(later.size(), 3u);
  EXPECT_NEAR(later[2] - later[1], 0.3, 0.021);
}

TEST_F(MemberTest, BulletHitsTheTargetAtItsClosestPointAndGoesBackToThePool) {
  EnemyPoint* g = Enemies({{0, 0, 3}}, 5);
  auto* enemy = static_cast<EnemyCharacter*>(Enemy(g, 0));
  crowd->OnAttack(g, false);
  // Shorter than the 0.6 s between shots, so exactly one bullet flies and the hit points go from 5
  // to 4.
  std::vector<double> shots = ShotTimes(world, 0.5f);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(enemy->hp, 4);
  EXPECT_EQ(ActiveBullets(), 0) << "ended at the contact";
  EXPECT_EQ(pool->listBullets.size(), static_cast<size_t>(pool->num));
}

TEST_F(MemberTest, BulletEndsAtAnyContactWithoutDamage) {
  EnemyPoint* g = Enemies({{0, 0, 3}}, 5);
  auto* enemy = static_cast<EnemyCharacter*>(Enemy(g, 0));
  GameObject* wall = world.CreateGameObject("Wall");
  wall->transform()->SetPosition({0, 0.5f, 1.5f});
  // Stands halfway between the member and its target. Several shots fall within 1.5 s, and each
  // must end at the wall without costing the enemy a point.
  wall->AddComponent<BoxCollider>()->size = {2, 2, 0.1f};
  crowd->OnAttack(g, false);
  ShotTimes(world, 1.5f);
  EXPECT_EQ(enemy->hp, 5);
  EXPECT_EQ(ActiveBullets(), 0);
}

TEST_F(MemberTest, BulletThatHitsNothingEndsAfterItsLifetime) {
  EnemyPoint* g = Enemies({{0, 0, 3}}, 5);
  crowd->OnAttack(g, false);
  Step();
  Enemy(g, 0)->transform()->SetPosition({0, -50, 3});  // out of the line of fire, still the target
  int maxActive = 0;
  double firstSeen = -1, lastSeen = -1;
  for (int i = 0; i < 30; ++i) {
    Step();
    int n = ActiveBullets();
    maxActive = std::max(maxActive, n);
    if (n > 0) {
      if (firstSeen < 0) firstSeen = world.time();
      lastSeen = world.time();
    }
  }
  ASSERT_EQ(maxActive, 1);
  // Both times belong to frames in which the bullet was seen active, so the span is one frame
  // short of the 0.3 s lifetime.
  EXPECT_NEAR(lastSeen - firstSeen, 0.3 - 0.02, 0.021);
}

TEST_F(MemberTest, ReturnedBulletIsTheNextOneHandedOut) {
  Bullet* a = pool->GetBullet();
  pool->GetBulletBack(a);
  EXPECT_EQ(pool->GetBullet(), a);
  // Read while one bullet is already out. Taking this many empties the pool, so the next request
  // has to create a bullet, numbered one past the initial size: 21 for a pool of 20.
  const size_t spare = pool->listBullets.size();
  for (size_t i = 0; i < spare; ++i) pool->GetBullet();
  Bullet* made = pool->GetBullet();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name, "Bullet" + std::to_string(pool->num + 1));
}

TEST_F(MemberTest, ShootingStopsAtTheNextWakeUpAfterTheTargetDied) {
  EnemyPoint* g = Enemies({{0, 0, 3}});
  crowd->OnAttack(g, false);
  // Killing the last engaged enemy would end the fight and stop the shooting at once, which would
  // hide the delay tested here.
  Enemies({{0, 0, -3}});  // a second group keeps the fight going
  crowd->OnAttack(world.FindObjectsOfType<EnemyPoint>().back(), false);
  Step();
  Character* first = Enemy(g, 0);
  ASSERT_EQ(member->currentCharacter.get(), first);
  first->Dead();
  StepSeconds(0.5f);
  EXPECT_TRUE(member->_isAttack) << "the routine is still asleep";
  EXPECT_EQ(member->currentCharacter.get(), first) << "a dead target stays until then";
  // 0.9 s after the death: the 0.6 s wait between shots has run out, and the next search, at most
  // 0.2 s later, has taken place.
  StepSeconds(0.4f);
  EXPECT_NE(member->currentCharacter.get(), first) << "the next search picks the other enemy";
  EXPECT_NE(member->currentCharacter.get(), nullptr);
}

TEST_F(MemberTest, EndOfFightStopsShootingAndRuns) {
  EnemyPoint* g = Enemies({{0, 0, 3}});
  crowd->OnAttack(g, false);
  Step();
  ASSERT_TRUE(member->_isAttack);
  crowd->OnEndAttack(true);
  EXPECT_FALSE(member->_isAttack);
  EXPECT_EQ(member->anim->currentClip(), PlayerCharacter::kClipRun);
  EXPECT_EQ(member->transform()->localRotation(), glm::quat(1, 0, 0, 0));
  // Longer than the 0.6 s interval, so a shot still pending when the fight ended would be noticed.
  const std::vector<double> shots = ShotTimes(world, 1.0f);
  EXPECT_TRUE(shots.empty());
}

TEST_F(MemberTest, DeathPlaysTheMemberBloodEffectAndTaps) {
  haptics.taps = 0;
  const glm::vec3 at = member->transform()->position();
  // Brings the crowd to two, so that one member is left after the death.
  crowd->AddCharacterStart(2);
  member->Dead();
  EXPECT_TRUE(member->_isDead);
  EXPECT_FALSE(member->gameObject()->activeSelf());
  EXPECT_EQ(memberBlood->transform()->position(), at + glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(haptics.taps, 1);
  EXPECT_EQ(CrowdSize(), 1);
}

// A member's body and blocker colliders must not collide with each other. Members added during
// play have to get the same exemption as the first one, hence the second check after a single
// step.
TEST_F(MemberTest, BlockerColliderIgnoresItsOwnBodyFromTheFirstFrame) {
  PhysicsSystem* physics = PhysicsSystem::Of(world);
  ASSERT_NE(physics, nullptr);
  EXPECT_TRUE(physics->scene().GetIgnoreCollision(
      physics->IdOf(member->characterCol.get()), physics->IdOf(member->characterBlockerCol.get())));
  crowd->AddCharacterStart(2);
  PlayerCharacter* spawned = Member(1);
  Step();
  EXPECT_TRUE(
      physics->scene().GetIgnoreCollision(physics->IdOf(spawned->characterCol.get()),
                                          physics->IdOf(spawned->characterBlockerCol.get())));
}

}  // namespace
}  // namespace tov::test
