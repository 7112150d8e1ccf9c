/*
 * Tests the smaller pieces around a run: layers, head gear, the shared blood effect, drag input
 * around a boss fight, the boss bar, pointer conversion and debug helpers. Each test starts from
 * the same level with one member, already stepped for a while but with the game not started, and
 * adds the objects it needs. Several call game methods directly instead of playing up to the
 * event.
 */
#include "engine/camera/camera.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "game/run/anim_enemy_event_component.h"
#include "game/run/culling_obj_inf.h"
#include "game/run/debug_components.h"
#include "game/run/disable_object.h"
#include "game/run/head_gear.h"
#include "game/run/run_layers.h"
#include "game/run/touch_handler.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

class SmallPartsTest : public RunFixture {
 protected:
  // The base SetUp runs first so that the log and haptics are ready before the level is built. The
  // 0.3 s that follow are 15 frames.
  void SetUp() override {
    RunFixture::SetUp();
    BuildLevel({.members = 1, .poolSize = 4});
    StepSeconds(0.3f);
  }
  // The tag marks it as the main camera. It is pitched by 20 degrees, which a test wanting a level
  // view must undo.
  Camera* MainCamera(glm::vec3 at) {
    GameObject* go = world.CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition(at);
    go->transform()->SetEulerAngles({20, 0, 0});
    return go->AddComponent<Camera>();
  }
};

TEST_F(SmallPartsTest, RunLayersHaveTheirNamesOnDistinctSlots) {
  std::vector<int> layers;
  for (auto name :
       {RunLayers::kObjectToHide, RunLayers::kEnemyHide, RunLayers::kObjectFog,
        RunLayers::kEnemyDie, RunLayers::kCharacter, RunLayers::kEnemy, RunLayers::kBullet}) {
    const int l = LayerMask::NameToLayer(name);
    // Above zero rules out slot 0, the layer a new object starts on. The count then rules out a
    // slot already taken by an earlier name.
    EXPECT_GT(l, 0) << name;
    EXPECT_EQ(std::count(layers.begin(), layers.end(), l), 0) << name;
    layers.push_back(l);
  }
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(RunLayers::Get(RunLayers::kBullet),
                                               RunLayers::Get(RunLayers::kCharacter)));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(RunLayers::Get(RunLayers::kBullet),
                                                RunLayers::Get(RunLayers::kEnemy)));
}

TEST_F(SmallPartsTest, HeadGearMeshesGoToObjectToHide) {
  GameObject* go = world.CreateGameObject("Helmet");
  GameObject* mesh = world.CreateGameObject("Mesh", go->transform());
  // The mesh is added after the component but before the first frame, which is when the layer
  // changes.
  go->AddComponent<HeadGear>()->meshGameObj.emplace_back(mesh);
  EXPECT_EQ(mesh->layer(), 0);
  Step();
  EXPECT_EQ(mesh->layer(), RunLayers::Get(RunLayers::kObjectToHide));
}

TEST_F(SmallPartsTest, TwoEnemiesDyingInOneFrameReplayTheOneEffectAtTheSecond) {
  EnemyPoint* g = AddEnemyGroup({0, 0, 50}, {{{-1, 0, 0}}, {{1, 0, 0}}});
  Step();
  Character* a = g->listEnemy[0].get();
  Character* b = g->listEnemy[1].get();
  a->Dead();
  b->Dead();
  // Both deaths use the one enemy effect, so it ends where the second enemy is, 0.5 above its
  // origin, and not at the first.
  EXPECT_EQ(enemyBlood->transform()->position(),
            b->transform()->position() + glm::vec3(0, 0.5f, 0));
  EXPECT_TRUE(enemyBlood->particles[0]->isPlaying());
}

TEST_F(SmallPartsTest, DragAfterABossFightStartsFromThePointerWhereItIsNow) {
  TouchDown(500);
  TouchMove(510);  // 0.13 units
  BossCharacter* boss = AddBoss({0, 0, 40}, 10, false);
  Step();
  // Starts the fight directly, with the finger still down from the drag above.
  crowd->OnAttack(boss->group(), true);
  const float centre = crowd->centerX;
  TouchMove(700);
  TouchMove(800);
  EXPECT_EQ(crowd->centerX, centre) << "ignored during the boss fight";
  boss->Dead();
  StepSeconds(0.4f);  // the boss routine's 0.32 s, then the empty waiting list
  ASSERT_FALSE(crowd->isBossing);
  TouchMove(810);
  // Ten pixels are worth 0.13 units. Measured from 800, the move to 810 gives 0.13; measured from
  // the last point before the fight, 510, it would give 300 pixels or 3.9 units.
  EXPECT_NEAR(crowd->centerX - centre, 0.13f, 1e-5f) << "from 800, not from 510";
}

TEST_F(SmallPartsTest, SeparateInstancedModelRestartsItsAnimationWhenShown) {
  EnemyPoint* g = AddEnemyGroup({0, 0, 10}, {{{0, 0, 0}}});
  auto* enemy = static_cast<EnemyCharacter*>(g->listEnemy[0].get());
  GameObject* model = world.CreateGameObject("Instanced", enemy->transform());
  auto* anim = model->AddComponent<BakedAnimation>();
  AnimEnemyEventComponent* events = enemy->animEvent.get();
  events->enemyIntancingObj.Reset(model);
  // Switching the object off and on again is what counts as being shown. The model's animation is
  // then held off for a while.
  events->gameObject()->SetActive(false);
  events->gameObject()->SetActive(true);
  EXPECT_FALSE(anim->enabled());
  // This is 8 frames, and the wait below adds 3, so the animation must come back after more than
  // 0.16 s and by 0.22 s.
  StepSeconds(0.16f);
  EXPECT_FALSE(anim->enabled());
  StepSeconds(0.06f);
  EXPECT_TRUE(anim->enabled());
}

TEST_F(SmallPartsTest, BossBarFacesTheMainCamera) {
  Camera* cam = MainCamera({0, 8, -6});
  BossCharacter* boss = AddBoss({0, 0, 20}, 10, false);
  Step();
  const glm::quat q = boss->bossBar->transform()->rotation();
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared;
  // 1 means equal.
  EXPECT_NEAR(std::abs(glm::dot(q, cam->transform()->rotation())), 1.0f, 1e-5f);
}

TEST_F(SmallPartsTest, PointerBecomesAWorldPointAtZeroDepth) {
  MainCamera({0, 8, -6});
  Input::state()->SetMousePosition({540, 960});
  Step();
  const glm::vec3 p = TouchHandler::GetMousePosition();
  EXPECT_EQ(p.z, 0.0f);
  // Only x and y must agree with the camera's own conversion, since the handler sets z to 0.
  const glm::vec3 direct = Camera::main()->ScreenToWorldPoint(Input::mousePosition());
  EXPECT_EQ(glm::vec2(p), glm::vec2(direct));
}

TEST_F(SmallPartsTest, DebugAidsAndSmallHelpers) {
  GameObject* go = world.CreateGameObject("Block");
  go->SetLayer(RunLayers::Get(RunLayers::kEnemy));
  auto* info = go->AddComponent<CullingObjInf>();
  info->StoreLayer();
  // The stored value is a bit mask and not the slot number: slot 5, for example, would be stored
  // as 32.
  EXPECT_EQ(info->mainLayer, 1 << RunLayers::Get(RunLayers::kEnemy));
  Log::ClearMemory();
  // Calls the trigger handler by hand with the first member's collider, so no physics contact is
  // needed.
  go->AddComponent<BlockerCheck>()->OnTriggerEnter(Member(0)->characterCol.get());
  EXPECT_TRUE(Log::Contains("Collision: Start0"));
  go->AddComponent<DisableObject>()->Disable();
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(SmallPartsTest, TouchListenerHearsAPressOnItsCollider) {
  // Levels the camera, so the button at the same height is straight ahead of it.
  MainCamera({0, 1, -10})->transform()->SetEulerAngles({0, 0, 0});
  GameObject* target = world.CreateGameObject("Button");
  target->transform()->SetPosition({0, 1, 0});
  target->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
  target->AddComponent<TouchListener>();
  Step();
  Log::ClearMemory();
  Input::state()->SetMousePosition({540, 960});
  Input::state()->PressMouseButton(0);
  Step();
  EXPECT_TRUE(Log::Contains("HOHOHO"));
  // The release and the move get a frame of their own, so the next press is a new one. The log is
  // then cleared so that the first press cannot satisfy the check.
  Input::state()->ReleaseMouseButton(0);
  Input::state()->SetMousePosition({10, 10});
  Step();
  Log::ClearMemory();
  Input::state()->PressMouseButton(0);
  Step();
  EXPECT_FALSE(Log::Contains("HOHOHO")) << "a press beside it";
}

}  // namespace
}  // namespace tov::test
