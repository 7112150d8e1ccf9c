// The dressing of the run's objects: what the steps say, how big the boss
// looks, and which killer is which.
#include "frontend/stage_dressing.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/run/auto_hammer.h"
#include "game/run/disable_object.h"
#include "game/run/killable_obj_interface.h"
#include "game/run/moving_object.h"

namespace tov {
namespace {

using StageDressing::HazardKind;

TEST(StageDressing, StepsNameThePayOutOfTheTowerThatReachesThem) {
  const struct {
    int step;
    const char* label;
    int factor;
  } cases[] = {{0, "", 1},  {1, "x1", 1}, {3, "", 1},    {7, "", 1},  {9, "x2", 2},
               {13, "", 2}, {17, "", 2},  {19, "x3", 3}, {23, "", 3}, {49, "x6", 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(StageDressing::StepLabel(c.step), c.label) << c.step;
    EXPECT_EQ(StageDressing::StepFactor(c.step), c.factor) << c.step;
  }
}

TEST(StageDressing, TheBossGrowsWithItsHitPoints) {
  EXPECT_FLOAT_EQ(StageDressing::BossScale(1), 1.0f);
  EXPECT_FLOAT_EQ(StageDressing::BossScale(40), 1.0f);
  float last = 1.0f;
  for (int hp : {60, 100, 200, 316}) {
    const float s = StageDressing::BossScale(hp);
    EXPECT_GT(s, last) << hp;
    last = s;
  }
  EXPECT_GT(last, 1.7f);  // the strongest boss towers over a full crowd
  EXPECT_LT(last, 2.2f);  // and still fits the track
}

TEST(StageDressing, KillersAreToldApartByWhatCarriesThem) {
  World world;
  auto killer = [&](GameObject* parent) {
    GameObject* go = world.CreateGameObject("Killer", parent ? parent->transform() : nullptr);
    go->AddComponent<MeshRenderer>();
    return go->AddComponent<KillerTriggerObj>();
  };
  KillerTriggerObj* wall = killer(nullptr);
  KillerTriggerObj* door = killer(nullptr);
  door->gameObject()->AddComponent<DisableObject>();
  GameObject* hammer = world.CreateGameObject("Hammer");
  hammer->AddComponent<AutoHammer>();
  KillerTriggerObj* head = killer(hammer);
  GameObject* mover = world.CreateGameObject("Mover");
  mover->AddComponent<MovingObject>();
  KillerTriggerObj* block = killer(mover);

  EXPECT_EQ(StageDressing::KindOf(*wall), HazardKind::Wall);
  EXPECT_EQ(StageDressing::KindOf(*door), HazardKind::Door);
  EXPECT_EQ(StageDressing::KindOf(*head), HazardKind::Hammer);
  EXPECT_EQ(StageDressing::KindOf(*block), HazardKind::Mover);
  // Each gets a colour of danger instead of the data's plain one.
  for (KillerTriggerObj* k : {wall, door, head, block}) {
    MeshRenderer* r = k->GetComponent<MeshRenderer>();
    r->color = glm::vec4(1.0f);
    StageDressing::DressHazard(*k, StageDressing::KindOf(*k));
    EXPECT_NE(r->color, glm::vec4(1.0f));
  }
}

}  // namespace
}  // namespace tov
