// Attack motions that the content carries as animator clips.
#include "engine/core/math_util.h"
#include "engine/scene/scene_loader.h"
#include "tests/game/run/run_fixture.h"

namespace tov::test {
namespace {

class AttackMotionTest : public RunFixture {};

// The boss prefab's strike: wind up, lunge as the blow lands, back to rest.
TEST_F(AttackMotionTest, BossLungesAsItsBlowLandsAndComesBackToRest) {
  BuildLevel();
  SceneLoader::Result r = SceneLoader::LoadPrefab("Boss", world);
  ASSERT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors.front());
  r.root->transform()->SetPosition({0, 0, 60});
  auto* boss = r.root->GetComponent<BossCharacter>();
  Transform* model = r.root->transform()->Find("Rig/Model");
  Transform* weapon = r.root->transform()->Find("Rig/Model/Weapon 0");
  ASSERT_TRUE(boss && model && weapon);
  Step();
  EXPECT_EQ(model->localPosition(), glm::vec3(0.0f)) << "at rest before the strike";

  boss->Attack();
  const double start = world.time();
  double landedAt = -1;
  float farthest = 0, lowestBack = 0, weaponTurn = 0;
  // The limit of 3 s ends the loop if the end event does not come, so the check below fails
  // instead of the test hanging.
  while (boss->_isAttacking && world.time() - start < 3.0) {
    Step();
    // The local position leaves out any movement of the boss itself and shows the clip's motion
    // alone.
    const float z = model->localPosition().z;
    farthest = std::max(farthest, z);
    lowestBack = std::min(lowestBack, z);
    const float pitch = EulerDegreesFromQuat(weapon->localRotation()).x;  // 0 to 360
    // A slight turn backwards reads as nearly 360 and would pass for the largest turn. Taking off
    // 360 above 180 turns 350 into -10.
    weaponTurn = std::max(weaponTurn, pitch > 180.0f ? pitch - 360.0f : pitch);
    // Keeps the first moment within 0.01 of the full lunge of 0.35. The starting value of -1 means
    // not reached, and would fail the check against 0.7.
    if (landedAt < 0 && z >= 0.34f) landedAt = world.time() - start;
  }
  EXPECT_FALSE(boss->_isAttacking) << "the clip's end event ends the strike";
  EXPECT_LT(lowestBack, -0.1f) << "winds up first";
  EXPECT_NEAR(farthest, 0.35f, 0.01f);
  EXPECT_NEAR(landedAt, 0.7, 0.03) << "reaches forward when DealingDmg lands the blow";
  EXPECT_NEAR(weaponTurn, 60.0f, 1.0f) << "the weapon chops down";
  EXPECT_NEAR(model->localPosition().z, 0.0f, 1e-4f) << "back at rest when the strike ends";
}

}  // namespace
}  // namespace tov::test
