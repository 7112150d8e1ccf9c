// The lazy world pose of transforms: refreshes that skip clean subtrees,
// change checks without a refresh, the kept inverse and the world's change
// counters.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <vector>

#include "engine/core/math_util.h"
#include "engine/core/world.h"

namespace tov {
namespace {

glm::mat4 FullProduct(const Transform* t) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t->localPosition()) *
                          glm::mat4_cast(t->localRotation()) *
                          glm::scale(glm::mat4(1.0f), t->localScale());
  return t->parent() ? FullProduct(t->parent()) * local : local;
}

void ExpectFresh(const Transform* t, int step) {
  const glm::mat4 want = FullProduct(t);
  const glm::mat4& got = t->localToWorldMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      ASSERT_EQ(got[c][r], want[c][r]) << t->gameObject()->name << " after step " << step;
}

// Random moves, turns, scales, re-parents and reads over a small forest:
// whatever was read or skipped before, every world pose read is the product
// of the current local poses (a refresh that stopped too early would leave a
// stale one below a moved ancestor).
TEST(TransformRefresh, EveryReadIsCurrentWhateverWasReadBefore) {
  World world;
  std::mt19937 rng(1234);
  std::vector<Transform*> all;
  for (int i = 0; i < 24; ++i) {
    Transform* parent = i < 3 ? nullptr : all[rng() % all.size()];
    all.push_back(world.CreateGameObject("t" + std::to_string(i), parent)->transform());
  }
  auto pick = [&] { return all[rng() % all.size()]; };
  auto unit = [&] { return static_cast<float>(rng() % 2001) / 1000.0f - 1.0f; };
  for (int step = 0; step < 3000; ++step) {
    Transform* t = pick();
    switch (rng() % 8) {
      case 0:
      case 1:
        t->SetLocalPosition({unit() * 5, unit() * 5, unit() * 5});
        break;
      case 2:
        t->SetLocalRotation(rng() % 3 == 0 ? glm::quat(1, 0, 0, 0)
                                           : QuatFromEulerDegrees({unit() * 180, unit() * 180, 0}));
        break;
      case 3:
        t->SetLocalScale(rng() % 3 == 0 ? glm::vec3(1) : glm::vec3(1.5f, 0.5f, 2));
        break;
      case 4: {
        Transform* p = rng() % 5 == 0 ? nullptr : pick();
        const bool stays = rng() % 2 == 0;
        t->SetParent(p, stays);  // refused for a cycle
        // Kept poses under stretched parents pile up shear; start afresh.
        if (stays) t->SetLocalScale(glm::vec3(1));
        break;
      }
      case 5:
        t->SetPosition({unit() * 3, unit() * 3, unit() * 3});
        break;
      default:
        ExpectFresh(t, step);  // refreshes t and its ancestors only
        break;
    }
    if (step % 97 == 0)
      for (const Transform* each : all) ExpectFresh(each, step);
  }
}

TEST(TransformRefresh, ChangedSinceTellsAChangeWithoutRefreshing) {
  World world;
  Transform* root = world.CreateGameObject("root")->transform();
  Transform* leaf = world.CreateGameObject("leaf", root)->transform();
  const uint64_t seen = leaf->version();
  EXPECT_FALSE(leaf->ChangedSince(seen));
  root->SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(leaf->ChangedSince(seen));
  // Still dirty: a version taken without a refresh reads as changed again.
  const uint64_t unrefreshed = leaf->seenVersion();
  EXPECT_EQ(unrefreshed, seen);
  EXPECT_TRUE(leaf->ChangedSince(unrefreshed));
  EXPECT_EQ(leaf->position(), glm::vec3(1, 0, 0));
  EXPECT_TRUE(leaf->ChangedSince(seen));
  EXPECT_FALSE(leaf->ChangedSince(leaf->version()));
}

// The inverse is kept between reads and follows every change of the pose.
TEST(TransformRefresh, InversePointsFollowTheParentsMoves) {
  World world;
  Transform* group = world.CreateGameObject("group")->transform();
  Transform* enemy = world.CreateGameObject("enemy", group)->transform();
  group->SetLocalRotation(QuatFromEulerDegrees({0, 30, 0}));
  group->SetLocalScale({2, 1, 2});
  for (float x : {0.0f, 1.5f, -4.0f}) {
    group->SetLocalPosition({x, 0, 3});
    const glm::vec3 target(1, 2, 3);
    const glm::vec3 want = glm::vec3(glm::inverse(FullProduct(group)) * glm::vec4(target, 1));
    EXPECT_EQ(group->InverseTransformPoint(target), want);
    EXPECT_EQ(group->InverseTransformPoint(target), want) << "the kept inverse";
    enemy->SetPosition(target);
    EXPECT_EQ(enemy->localPosition(), want);
  }
}

TEST(TransformRefresh, WorldCountsParentAndLayerChanges) {
  World world;
  GameObject* a = world.CreateGameObject("a");
  GameObject* b = world.CreateGameObject("b");
  uint64_t parents = world.parentChanges(), layers = world.layerChanges();
  a->transform()->SetLocalPosition({1, 0, 0});
  a->transform()->SetParent(a->transform()->parent());  // no change
  EXPECT_EQ(world.parentChanges(), parents);
  a->transform()->SetParent(b->transform());
  EXPECT_GT(world.parentChanges(), parents);
  parents = world.parentChanges();
  world.CreateGameObject("c", a->transform());
  EXPECT_GT(world.parentChanges(), parents);
  EXPECT_EQ(world.layerChanges(), layers);
  a->SetLayer(4);
  EXPECT_GT(world.layerChanges(), layers);
}

}  // namespace
}  // namespace tov
