/*
 * Runs level obstacles and triggers in a simulated world and checks what they do to the crowd, to
 * enemies and to themselves. Each test builds a level first, adds its objects by hand, steps the
 * world and reads the state back. Where contact matters, the crowd either runs into a trigger box
 * after Start, or the test calls OnTriggerEnter itself to control the order of contacts. Timings
 * are compared with a tolerance of about a frame, because things happen only on frame boundaries
 * of 0.02 s.
 */
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "game/run/action_trigger_obj.h"
#include "game/run/auto_hammer.h"
#include "game/run/coin_obj.h"
#include "game/run/culling_check.h"
#include "game/run/game_handler.h"
#include "game/run/killable_obj_interface.h"
#include "game/run/moving_object.h"
#include "game/run/pillar_thorn.h"
#include "game/run/rotator.h"
#include "game/run/run_layers.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {

// Notes the world time of each call, so a test can check both how often an operation ran and how
// far apart two of them were.
struct CallLog : Component {
  std::vector<double> pre, main;
  void Pre() { pre.push_back(World::Current().time()); }
  void Main() { main.push_back(World::Current().time()); }
  // LevelAction refers to operations by text, so these registered names must match the strings
  // used in the action trigger test.
  static void Reflect(TypeBuilder<CallLog>& t) {
    t.Method("Pre", &CallLog::Pre).Method("Main", &CallLog::Main);
  }
};
TOV_REGISTER_COMPONENT(CallLog)

namespace {

class HazardTest : public RunFixture {
 protected:
  // Leaves a crowd of n members in total: the level starts with one, and AddCharacterStart takes
  // the target size, not the number to add. The attack range of 0 keeps members from shooting,
  // since a target must be strictly nearer than the range, so only the hazard under test can kill.
  void Crowd(int n) {
    BuildLevel({.members = 1, .poolSize = 20});
    game->gameInfo.minRangeToAttack = 0.0f;
    if (n > 1) crowd->AddCharacterStart(n);
    StepSeconds(0.4f);
  }
  // The angle comes back from a quaternion and can wrap, so plain subtraction suits only small
  // turns; the coin test wraps its difference itself.
  static float Yaw(Transform* t) { return EulerDegreesFromQuat(t->localRotation()).y; }
};

TEST_F(HazardTest, KillerTakesMembersInItsPathAnyNumberOfTimes) {
  Crowd(9);  // 3 x 3, x from -0.375 to 0.325
  Start();
  PlayerCharacter* rightOfOddRow = Member(5);  // x = 0.325; every other member stays left of 0.23
  // The box is thin on purpose: its centre is 0.075 from the member at 0.325 but at least 0.17
  // from all the others, so exactly one of the nine is hit.
  AddTriggerBox<KillerTriggerObj>("Killer", {0.4f, 0.5f, 2.0f}, {0.02f, 1.0f, 0.2f});
  StepSeconds(2.0f);
  EXPECT_EQ(CrowdSize(), 8);
  EXPECT_TRUE(rightOfOddRow->_isDead);
  // Placed relative to the body, because the crowd has run on since the first killer. Two members
  // stand at x = -0.375, so the size drops from 8 to 6.
  AddTriggerBox<KillerTriggerObj>("Killer2", {-0.375f, 0.5f, BodyPosition().z + 2.0f},
                                  {0.02f, 1.0f, 0.2f});
  StepSeconds(1.0f);
  EXPECT_EQ(CrowdSize(), 6) << "a second killer takes the left member of both even rows";
}

TEST_F(HazardTest, KillerKillsLivingEnemiesAndIgnoresDeadOnes) {
  Crowd(2);
  EnemyPoint* g = AddEnemyGroup({0, 0, 50}, {{{0, 0, 0}}, {{2, 0, 0}}});
  Step();
  crowd->OnAttack(g, false);
  // The killer stands far behind everyone, so the only contacts are the ones passed to
  // OnTriggerEnter below.
  auto* killer = AddTriggerBox<KillerTriggerObj>("Killer", {0, 0, -20}, {1, 1, 1});
  auto* first = static_cast<EnemyCharacter*>(g->listEnemy[0].get());
  auto* second = static_cast<EnemyCharacter*>(g->listEnemy[1].get());
  Collider* firstCol = first->GetComponent<Collider>();
  killer->OnTriggerEnter(firstCol);
  EXPECT_TRUE(first->_isDead);
  // Moves the shared blood effect to a marker position; a second death of the same enemy would
  // place it elsewhere and show up in the next check.
  enemyBlood->transform()->SetPosition({7, 7, 7});
  killer->OnTriggerEnter(firstCol);
  EXPECT_EQ(enemyBlood->transform()->position(), glm::vec3(7, 7, 7))
      << "a dead enemy is left alone";
  killer->OnTriggerEnter(second->GetComponent<Collider>());
  EXPECT_FALSE(crowd->_isAttacking) << "killing the last engaged enemy ends the fight";
  // Both colliders belong to the same member, yet only the body collider may kill it. The blocker
  // goes first, while the member is still alive to prove it.
  killer->OnTriggerEnter(Member(1)->characterBlockerCol.get());
  EXPECT_FALSE(Member(1)->_isDead) << "untagged colliders are not characters";
  killer->OnTriggerEnter(Member(1)->characterCol.get());
  EXPECT_EQ(CrowdSize(), 1);
}

// Three frames of very different length must each add 3 degrees, 9 in total. A speed scaled by
// time would give 0.062 s * 3, about 0.19 degrees.
TEST_F(HazardTest, ThornPillarTurnsByItsSpeedEveryFrameWhateverTheFrameTime) {
  Crowd(1);
  GameObject* go = world.CreateGameObject("Pillar");
  GameObject* spinner = world.CreateGameObject("Spinner", go->transform());
  auto* pillar = go->AddComponent<PillarThorn>();
  pillar->trans = spinner->transform();
  pillar->v3Speed = {0, 3, 0};
  // The starting angle is read after this step, so whatever the first frame does is not part of
  // the measured turn.
  world.Step(0.005f);  // Start
  const float start = Yaw(spinner->transform());
  world.Step(0.01f);
  world.Step(0.05f);
  world.Step(0.002f);
  EXPECT_NEAR(Yaw(spinner->transform()) - start, 9.0f, 1e-3f);
}

struct DepthCase {
  float z;
  bool hidden;
};
class PillarHidingTest : public HazardTest, public ::testing::WithParamInterface<DepthCase> {};

// Hiding means moving the mesh to the kObjectToHide layer. The limit itself is excluded: a pillar
// at 24 stays visible and one at 24.01 is hidden.
TEST_P(PillarHidingTest, PillarBeyondZ24HidesItsMesh) {
  Crowd(1);
  GameObject* go = world.CreateGameObject("Pillar");
  go->transform()->SetPosition({0, 0, GetParam().z});
  GameObject* mesh = world.CreateGameObject("Mesh", go->transform());
  go->AddComponent<PillarThorn>()->meshGameObj.Reset(mesh);
  Step();
  EXPECT_EQ(mesh->layer() == RunLayers::Get(RunLayers::kObjectToHide), GetParam().hidden);
}
INSTANTIATE_TEST_SUITE_P(Depths, PillarHidingTest,
                         ::testing::Values(DepthCase{10, false}, DepthCase{24, false},
                                           DepthCase{24.01f, true}, DepthCase{30, true}));

TEST_F(HazardTest, HammerWithNoStartDelayStrikesAtOnceThenEveryTimeDelay) {
  Crowd(1);
  AnimatorController c;
  c.parameters.push_back({"Action", AnimatorParameterType::Trigger});
  c.states.push_back({"Rest", 1, true, 1, {}, {}});
  c.states.push_back({"Strike", 0.5f, false, 1, {}, {}});
  AnimatorTransition t;
  t.from = std::string(AnimatorController::kAnyState);
  t.to = "Strike";
  t.conditions.push_back({"Action", ConditionMode::If, 0});
  // Nothing leads from Strike back to Rest, so every strike after the first re-enters Strike from
  // itself. Without this flag the transition count would rise once and the later strikes would go
  // unseen.
  t.canTransitionToSelf = true;
  c.transitions.push_back(t);
  GameObject* go = world.CreateGameObject("Hammer");
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(MakeAnimatorController(c));
  auto* hammer = go->AddComponent<AutoHammer>();
  hammer->anim.Reset(animator);
  std::vector<double> strikes;
  int seen = animator->transitionCount();
  for (int i = 0; i < 250; ++i) {
    Step();
    if (animator->transitionCount() != seen) strikes.push_back(world.time());
    seen = animator->transitionCount();
  }
  ASSERT_GE(strikes.size(), 3u);
  // The bracket recovers the time at which the loop began, 250 frames ago; one frame of 0.02 s may
  // pass before the first strike.
  EXPECT_LE(strikes[0] - (world.time() - 250 * kFrame), 0.021)
      << "the first strike in the first frame";
  // The countdown reaches 0 after 2 s; the strike comes in the frame after
  // that (give or take the float rounding of the countdown).
  for (size_t i = 1; i < strikes.size(); ++i) EXPECT_NEAR(strikes[i] - strikes[i - 1], 2.03, 0.011);
}

// The third waypoint lies at x = -10 as a decoy: any move towards it would push minX below 0. The
// exact comparisons with 0 and 4 also demand that the mover lands on its waypoints without
// overshooting.
TEST_F(HazardTest, MovingObjectShuttlesBetweenWaypointsZeroAndOneOnly) {
  Crowd(1);
  GameObject* go = world.CreateGameObject("Mover");
  GameObject* obj = world.CreateGameObject("Obj");
  auto* mover = go->AddComponent<MovingObject>();
  mover->objTrans = obj->transform();
  const glm::vec3 points[] = {{0, 0, 0}, {4, 0, 0}, {-10, 0, 0}};
  for (const glm::vec3& p : points) {
    GameObject* w = world.CreateGameObject("Waypoint");
    w->transform()->SetPosition(p);
    mover->wayPointList.push_back(w->transform());
  }
  float minX = 0, maxX = 0;
  int pausedFrames = 0;
  glm::vec3 last = obj->transform()->position();
  for (int i = 0; i < 600; ++i) {  // 12 s
    Step();
    const glm::vec3 p = obj->transform()->position();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    // A frame counts as paused only if the position is bit for bit the same. 12 s hold six rounds
    // of 1 s moving and 1 s waiting, so about 300 of the 600 frames are still.
    pausedFrames += p == last ? 1 : 0;
    last = p;
  }
  EXPECT_EQ(minX, 0.0f);
  EXPECT_EQ(maxX, 4.0f);
  // Legs of 1 s at 4 units/s, each followed by a 1 s pause: half of the time still.
  EXPECT_NEAR(pausedFrames, 300, 12);
}

TEST_F(HazardTest, MovingObjectWithOneWaypointStopsThere) {
  Crowd(1);
  GameObject* go = world.CreateGameObject("Mover");
  auto* mover = go->AddComponent<MovingObject>();
  mover->objTrans = go->transform();
  GameObject* w = world.CreateGameObject("Waypoint");
  w->transform()->SetPosition({1, 0, 0});
  mover->wayPointList.push_back(w->transform());
  // Cleared so the count covers only the next 3 s. It must be 1, which means the message does not
  // repeat in each of the 150 frames.
  Log::ClearMemory();
  StepSeconds(3.0f);
  EXPECT_EQ(go->transform()->position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(Log::Count("EC"), 1u);
}

TEST_F(HazardTest, CoinIsPickedUpOnceEvenWhenTwoMembersTouchItTogether) {
  BuildLevel({.members = 2});
  StepSeconds(0.3f);
  Start();
  GameObject* mesh = world.CreateGameObject("CoinMesh");
  // One unit wide around the middle of the pair, so both members reach the coin.
  auto* coin = AddTriggerBox<CoinObj>("Coin", {0.125f, 0.5f, 2.0f}, {1.0f, 1.0f, 0.2f});
  coin->meshObj.Reset(mesh);
  GameObject* fx = world.CreateGameObject("CoinFx", coin->transform());
  auto* effect = fx->AddComponent<ParticleSystem>();
  effect->main.playOnAwake = false;
  effect->main.loop = false;
  effect->emission.bursts.push_back({0.0f, 5, 1, 0.01f});
  coin->effect.Reset(effect);
  int pickups = 0;
  for (int i = 0; i < 60; ++i) {
    const bool before = coin->isActived;
    Step();
    // Counts changes of the flag from false to true, so a coin that was reset and taken again
    // would give 2.
    if (!before && coin->isActived) ++pickups;
    if (coin->isActived) {
      EXPECT_FALSE(mesh->activeSelf());
    }
  }
  EXPECT_EQ(pickups, 1);
  EXPECT_TRUE(coin->isActived);
  const float yaw0 = Yaw(coin->transform());
  StepSeconds(0.5f);
  // The coin keeps turning after the pickup. Adding 360 before fmod keeps the difference positive
  // across a wrap: from 170 to -140 gives -310, then 50.
  EXPECT_NEAR(std::fmod(Yaw(coin->transform()) - yaw0 + 360.0f, 360.0f), 50.0f, 0.5f)
      << "100 degrees a second";
}

TEST_F(HazardTest, ActionTriggerRunsPreActionAtOnceAndActionAfterItsDelay) {
  BuildLevel({.members = 3});
  StepSeconds(0.3f);
  Start();
  GameObject* target = world.CreateGameObject("Target");
  auto* calls = target->AddComponent<CallLog>();
  // The box is 8 wide, so all three members touch it, while each list of actions may run only
  // once.
  auto* trigger = AddTriggerBox<ActionTriggerObj>("Trigger", {0, 0.5f, 2.0f}, {8, 1, 0.2f});
  trigger->delay = 1.5f;
  trigger->preAction.push_back({Ref<GameObject>(target), "CallLog", "Pre"});
  trigger->action.push_back({Ref<GameObject>(target), "", "Main"});
  StepSeconds(4.0f);
  ASSERT_EQ(calls->pre.size(), 1u) << "once, though three members touched it";
  ASSERT_EQ(calls->main.size(), 1u);
  EXPECT_NEAR(calls->main[0] - calls->pre[0], 1.5, 0.021);
}

TEST_F(HazardTest, BrokenCallbackIsLoggedAndSkipped) {
  Crowd(1);
  GameObject* target = world.CreateGameObject("Target");
  LevelAction missing{Ref<GameObject>(target), "", "NoSuchOperation"};
  LevelAction noTarget{Ref<GameObject>(), "", "Pre"};
  Log::ClearMemory();
  // The entry with the unknown operation comes first, so the message about the second one proves
  // that the rest of the list is still handled.
  InvokeActions({missing, noTarget});
  EXPECT_TRUE(Log::Contains("NoSuchOperation"));
  EXPECT_TRUE(Log::Contains("no target"));
}

TEST_F(HazardTest, CullingVolumeRevealsOnlyAfterTheRunStarted) {
  Crowd(1);
  // A child of the crowd, so the volume travels along the track with it and reaches about 2 units
  // ahead.
  GameObject* volume = world.CreateGameObject("Culling", crowd->transform());
  auto* box = volume->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {10, 4, 4};
  volume->AddComponent<CullingCheck>();
  auto scenery = [&](const char* name, const char* tag, float z) {
    GameObject* go = world.CreateGameObject(name);
    go->tag = tag;
    go->SetLayer(RunLayers::Get(RunLayers::kObjectToHide));
    go->transform()->SetPosition({0, 0, z});
    auto* b = go->AddComponent<BoxCollider>();
    b->isTrigger = true;
    return go;
  };
  // Lies inside the volume from the beginning. Its contact comes before the run has started and is
  // not repeated later, so it stays hidden even after Start.
  GameObject* near = scenery("Near", "CullingObject", 1.0f);
  GameObject* far = scenery("Far", "CullingObject", 8.0f);
  // With this tag the volume switches on the inactive child object, which is what the last check
  // looks at.
  GameObject* holder = scenery("Holder", "EnemyCulling", 12.0f);
  GameObject* hiddenEnemy = world.CreateGameObject("Hidden", holder->transform());
  hiddenEnemy->SetActive(false);
  StepSeconds(0.5f);
  EXPECT_EQ(near->layer(), RunLayers::Get(RunLayers::kObjectToHide)) << "not before the start";
  Start();
  StepSeconds(2.0f);
  EXPECT_EQ(near->layer(), RunLayers::Get(RunLayers::kObjectToHide)) << "it was already inside";
  EXPECT_EQ(far->layer(), RunLayers::Get(RunLayers::kObjectFog));
  EXPECT_TRUE(hiddenEnemy->activeSelf());
}

// Unlike the thorn pillar, this turn follows the clock: 20 frames of 0.025 s make 0.5 s, and at 90
// degrees a second that is 45.
TEST_F(HazardTest, RotatorTurnsBySpeedTimesFrameTime) {
  Crowd(1);
  GameObject* go = world.CreateGameObject("Deco");
  go->AddComponent<Rotator>()->speed = {0, 90, 0};
  world.Step(0.01f);
  const float start = Yaw(go->transform());
  for (int i = 0; i < 20; ++i) world.Step(0.025f);
  EXPECT_NEAR(Yaw(go->transform()) - start, 45.0f, 1e-2f);
}

TEST_F(HazardTest, DebugKeysStartAddAndStop) {
  Crowd(1);
  auto* keys = world.CreateGameObject("Keys")->AddComponent<GameHandler>();
  keys->count = 2.5f;
  Step();
  // Each tap is followed by a step, because the handler reacts to the key during a frame.
  Input::state()->TapKey(Key::F1);
  Step();
  EXPECT_TRUE(crowd->_isMoving);
  EXPECT_TRUE(game->isStart);
  Input::state()->TapKey(Key::F2);
  Step();
  EXPECT_EQ(CrowdSize(), 4) << "a count of 2.5 adds 3";
  Input::state()->TapKey(Key::F3);
  Step();
  EXPECT_EQ(keys->i, 2.0f);
  for (int k = 0; k < CrowdSize(); ++k)
    EXPECT_EQ(Member(k)->anim->currentClip(), PlayerCharacter::kClipIdle);
}

}  // namespace
}  // namespace tov::test
