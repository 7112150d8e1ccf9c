#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace tov {
namespace {

// The world matrix as the product of full 4 x 4 matrices down the chain.
glm::mat4 FullProduct(const Transform* t) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t->localPosition()) *
                          glm::mat4_cast(t->localRotation()) *
                          glm::scale(glm::mat4(1.0f), t->localScale());
  return t->parent() ? FullProduct(t->parent()) * local : local;
}

glm::quat FullRotation(const Transform* t) {
  return t->parent() ? FullRotation(t->parent()) * t->localRotation() : t->localRotation();
}

glm::vec3 FullScale(const Transform* t) {
  return t->parent() ? FullScale(t->parent()) * t->localScale() : t->localScale();
}

class TransformTest : public ::testing::Test {
 protected:
  World world;
  GameObject* root = world.CreateGameObject("root");
  GameObject* mid = world.CreateGameObject("mid", root->transform());
  GameObject* leaf = world.CreateGameObject("leaf", mid->transform());
};

TEST_F(TransformTest, WorldMatrixIsExactlyTheFullProduct) {
  struct Pose {
    glm::vec3 position, euler, scale;
  };
  const Pose poses[][3] = {
      {{{1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
       {{0, 0, 1.5f}, {0, 90, 0}, {1, 1, 1}},
       {{-0.3f, 0.5f, 0.3f}, {10, 20, 30}, {1, 1, 1}}},
      {{{0.1f, -7, 2}, {33, -71, 5}, {2, 0.5f, 3}},
       {{4, 0, -1}, {-120, 15, 80}, {1, 3, 0.25f}},
       {{0, 0.5f, 0}, {0, 180, 0}, {-1, 1, 1}}},
      {{{1e4f, 0, -1e4f}, {0, 0, 0}, {0, 1, 1}},
       {{1e-5f, 0, 0}, {45, 45, 45}, {1, 1, 1}},
       {{0, 0, 0}, {0, 0, 0}, {7, 7, 7}}},
      // Children neither turned nor scaled on their parents (the common case).
      {{{1, 2, 3}, {10, -35, 60}, {2, 0.5f, 1}},
       {{0.25f, -1, 4}, {0, 0, 0}, {1, 1, 1}},
       {{0, 0.5f, 0.3f}, {0, 0, 0}, {1, 1, 1}}},
  };
  for (const auto& chain : poses) {
    GameObject* objects[3] = {root, mid, leaf};
    for (int i = 0; i < 3; ++i) {
      objects[i]->transform()->SetLocalPosition(chain[i].position);
      objects[i]->transform()->SetLocalEulerAngles(chain[i].euler);
      objects[i]->transform()->SetLocalScale(chain[i].scale);
    }
    for (GameObject* go : objects) {
      const glm::mat4 want = FullProduct(go->transform());
      const glm::mat4& got = go->transform()->localToWorldMatrix();
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_EQ(got[c][r], want[c][r]) << go->name << " " << c << r;
      EXPECT_EQ(go->transform()->position(), glm::vec3(want[3]));
      EXPECT_EQ(go->transform()->rotation(), FullRotation(go->transform())) << go->name;
      EXPECT_EQ(go->transform()->lossyScale(), FullScale(go->transform())) << go->name;
    }
  }
}

// A change above a transform that is dirty already (nothing read it since the
// last change) still reaches it, its world pose and its version.
TEST_F(TransformTest, ChangesReachTransformsBelowOnesAlreadyDirty) {
  Transform* r = root->transform();
  Transform* m = mid->transform();
  Transform* l = leaf->transform();
  m->SetLocalPosition({0, 1, 0});
  l->SetLocalPosition({0, 0, 1});
  const uint64_t leafSeen = l->version();
  EXPECT_EQ(l->position(), glm::vec3(0, 1, 1));

  m->SetLocalPosition({0, 2, 0});  // the leaf goes dirty unread
  r->SetLocalPosition({5, 0, 0});  // and its ancestors change again
  r->SetLocalRotation(QuatFromEulerDegrees({0, 90, 0}));
  EXPECT_NE(l->version(), leafSeen);
  const glm::vec3 want = glm::vec3(FullProduct(l)[3]);
  EXPECT_EQ(l->position(), want);
  EXPECT_NEAR(l->position().x, 6.0f, 1e-5f);
  EXPECT_NEAR(l->position().y, 2.0f, 1e-5f);

  // The version read right after a change of its own, then a change above.
  l->SetLocalPosition({0, 0, 2});
  const uint64_t afterOwnChange = l->version();
  m->SetLocalPosition({0, 3, 0});
  EXPECT_NE(l->version(), afterOwnChange);

  // Read in between: a clean leaf below a changed ancestor moves too.
  const uint64_t v = l->version();
  EXPECT_EQ(l->version(), v) << "reading twice is no change";
  r->SetLocalPosition({0, 0, 0});
  EXPECT_NE(l->version(), v);
  EXPECT_EQ(l->position(), glm::vec3(FullProduct(l)[3]));
}

// A change below leaves the ancestors' versions alone, and a re-parent moves
// the whole subtree to the new parent's frame.
TEST_F(TransformTest, VersionsFollowTheHierarchy) {
  Transform* r = root->transform();
  Transform* m = mid->transform();
  Transform* l = leaf->transform();
  const uint64_t rootSeen = r->version(), midSeen = m->version();
  l->SetLocalPosition({1, 0, 0});
  EXPECT_EQ(r->version(), rootSeen);
  EXPECT_EQ(m->version(), midSeen);

  GameObject* other = world.CreateGameObject("other");
  other->transform()->SetLocalPosition({0, 10, 0});
  const uint64_t leafSeen = l->version();
  m->SetParent(other->transform(), false);
  EXPECT_NE(l->version(), leafSeen);
  EXPECT_EQ(l->position(), glm::vec3(1, 10, 0));
  EXPECT_EQ(r->version(), rootSeen);
}

struct CountingSystem : EngineSystem {};
struct OtherSystem : EngineSystem {};
struct DerivedSystem : CountingSystem {};

TEST(WorldSystems, LookupFindsSystemsAddedAfterAnEarlierMiss) {
  World world;
  EXPECT_EQ(world.GetSystem<CountingSystem>(), nullptr);
  EXPECT_EQ(world.GetSystem<CountingSystem>(), nullptr);
  auto derived = std::make_unique<DerivedSystem>();
  DerivedSystem* d = derived.get();
  world.AddSystem(std::move(derived));
  EXPECT_EQ(world.GetSystem<CountingSystem>(), d) << "a subclass answers for its base";
  EXPECT_EQ(world.GetSystem<DerivedSystem>(), d);
  EXPECT_EQ(world.GetSystem<OtherSystem>(), nullptr);
  auto other = std::make_unique<OtherSystem>();
  OtherSystem* o = other.get();
  world.AddSystem(std::move(other));
  EXPECT_EQ(world.GetSystem<OtherSystem>(), o);
  EXPECT_EQ(world.GetSystem<CountingSystem>(), d) << "the first match stays the answer";

  Tween* tweens = world.GetSystem<Tween>();
  ASSERT_NE(tweens, nullptr);
  World second;  // each world answers with its own systems
  EXPECT_EQ(second.GetSystem<CountingSystem>(), nullptr);
  EXPECT_NE(second.GetSystem<Tween>(), nullptr);
  EXPECT_NE(second.GetSystem<Tween>(), tweens);
}

}  // namespace
}  // namespace tov
