/*
 * Checks the physics scene's pair search and spatial queries against brute force, and the grid
 * class by itself with hand-made bounds. The randomised tests fill a scene from a seeded
 * generator, often move things and step, then work out the answer again from the scene's own world
 * shapes with ShapesOverlap or RaycastShape, so the search is what gets tested and not the shape
 * maths. Pairs are compared as sets of slot numbers with the lower slot first. The pair tests and
 * the raycast test also demand a minimum number of results, because two empty answers would agree
 * as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/physics/shape_contact.h"
#include "engine/physics/shape_raycast.h"
#include "engine/physics/spatial_grid.h"
#include "tests/engine/physics/physics_test_util.h"

namespace tov {
namespace {

using testing::AddThing;
using testing::At;
using testing::Kind;
using testing::Thing;

struct Scatter {
  std::vector<Thing> things;
  std::vector<WorldShape> shapes;
};

// Kinematic triggers of every shape and size, a few of them long enough to be
// kept out of the grid cells, all moving a little between steps.
Scatter Fill(PhysicsScene& scene, std::mt19937& rng, int count) {
  // The strip is 9 wide, 40 long and only 2 high, so that a few hundred small shapes crowd closely
  // enough to overlap often.
  std::uniform_real_distribution<float> x(-4.5f, 4.5f), z(0, 40), y(-1, 1);
  Scatter s;
  for (int i = 0; i < count; ++i) {
    // Every fortieth shape is a large one: a count of 500 gives 13 of them, at i = 0, 40, up to
    // 480.
    CollisionShape shape = testing::RandomShape(rng, i % 40 == 0 ? 8.0f : 0.5f);
    Thing t = AddThing(scene, shape, {x(rng), y(rng), z(rng)}, Kind::Kinematic, true);
    // The rotation is set in a second call, which hands back the position the body already has so
    // that only its orientation changes.
    scene.SetBodyPose(t.body, scene.GetBodyPosition(t.body), testing::RandomRotation(rng));
    s.things.push_back(t);
  }
  return s;
}

// Tests each unordered pair once, j starting after i, and so needs n(n-1)/2 overlap tests: 124750
// for 500 things. It filters nothing by trigger, body or layer, so it only fits scenes like those
// of Fill, where every collider is a kinematic trigger and any overlap counts as a contact.
std::set<std::pair<uint32_t, uint32_t>> BruteForcePairs(const PhysicsScene& scene,
                                                        const Scatter& s) {
  std::set<std::pair<uint32_t, uint32_t>> out;
  for (size_t i = 0; i < s.things.size(); ++i)
    for (size_t j = i + 1; j < s.things.size(); ++j) {
      ColliderId a = s.things[i].collider, b = s.things[j].collider;
      // World shapes are read from the scene at the time of the call, so it must run after the
      // step whose contacts it is compared with. Ordering the slots by min and max gives one key
      // per pair.
      if (ShapesOverlap(scene.GetWorldShape(a), scene.GetWorldShape(b)))
        out.emplace(std::min(a.slot, b.slot), std::max(a.slot, b.slot));
    }
  return out;
}

TEST(PhysicsBroadphase, FindsExactlyTheOverlappingPairsForAnyCellSize) {
  // The result must not depend on the cell size. Small cells spread a shape over many cells, where
  // a pair can meet more than once; large cells put many shapes that do not touch into one cell.
  for (float cell : {0.25f, 1.0f, 4.0f}) {
    SCOPED_TRACE(cell);
    // Seeding inside the loop gives every cell size the same scene and the same moves.
    std::mt19937 rng(99);
    PhysicsSettings settings;
    settings.cellSize = cell;
    PhysicsScene scene(settings);
    Scatter s = Fill(scene, rng, 500);
    std::uniform_real_distribution<float> jiggle(-0.3f, 0.3f);
    for (int step = 0; step < 3; ++step) {
      for (auto& t : s.things)
        scene.MovePosition(t.body,
                           scene.GetBodyPosition(t.body) + glm::vec3(jiggle(rng), 0, jiggle(rng)));
      scene.Step(0.02f);
      std::set<std::pair<uint32_t, uint32_t>> found;
      // The slots go in as the scene reports them, without sorting, so the comparison below also
      // fails if a contact has its higher slot first.
      for (auto& c : scene.contacts()) found.emplace(c.a.slot, c.b.slot);
      auto expected = BruteForcePairs(scene, s);
      EXPECT_GT(expected.size(), 300u);
      EXPECT_EQ(found, expected);
      // The set swallows repeats, so its size falls below that of the contact list as soon as one
      // pair is listed twice.
      EXPECT_EQ(found.size(), scene.contacts().size()) << "a pair was reported twice";
      // Makes sure the large shapes really took the path for proxies kept out of the cells;
      // otherwise the test would pass without covering it.
      EXPECT_GT(scene.lastStepStats().bigProxies, 0u);
    }
  }
}

// The grid lists passive proxies (solids that are not dynamic) ahead of the
// active ones in every cell and lets only active ones search: a crowd of
// solid and trigger members among static solids and static triggers must
// still give exactly the trigger pairs that have a body on either side.
TEST(PhysicsBroadphase, MixedPassiveAndActiveCollidersFindExactlyTheirTriggerPairs) {
  for (float cell : {0.5f, 1.0f}) {
    SCOPED_TRACE(cell);
    std::mt19937 rng(5);
    PhysicsSettings settings;
    settings.cellSize = cell;
    PhysicsScene scene(settings);
    std::uniform_real_distribution<float> x(-4.5f, 4.5f), z(-20, 20), y(-1, 1);
    std::vector<Thing> things;
    std::vector<bool> trigger, hasBody;
    for (int i = 0; i < 600; ++i) {
      // Every combination, interleaved so that active and passive slots mix.
      Kind kind = i % 4 < 2 ? Kind::Kinematic : Kind::Static;
      bool isTrigger = i % 3 == 0;
      CollisionShape shape = testing::RandomShape(rng, i % 50 == 0 ? 6.0f : 0.5f);
      things.push_back(AddThing(scene, shape, {x(rng), y(rng), z(rng)}, kind, isTrigger));
      trigger.push_back(isTrigger);
      hasBody.push_back(kind != Kind::Static);
    }
    std::uniform_real_distribution<float> jiggle(-0.3f, 0.3f);
    for (int step = 0; step < 3; ++step) {
      for (size_t i = 0; i < things.size(); ++i)
        if (hasBody[i])
          scene.MovePosition(things[i].body, scene.GetBodyPosition(things[i].body) +
                                                 glm::vec3(jiggle(rng), 0, jiggle(rng)));
      scene.Step(0.02f);
      std::set<std::pair<uint32_t, uint32_t>> found, expected;
      for (auto& c : scene.contacts()) found.emplace(c.a.slot, c.b.slot);
      for (size_t i = 0; i < things.size(); ++i)
        for (size_t j = i + 1; j < things.size(); ++j) {
          // Skips pairs that can give no contact here: two solids, as nothing in this scene is
          // dynamic, and two statics, as a trigger pair needs a body on one side.
          if (!(trigger[i] || trigger[j]) || !(hasBody[i] || hasBody[j])) continue;
          ColliderId a = things[i].collider, b = things[j].collider;
          if (ShapesOverlap(scene.GetWorldShape(a), scene.GetWorldShape(b)))
            expected.emplace(std::min(a.slot, b.slot), std::max(a.slot, b.slot));
        }
      EXPECT_GT(expected.size(), 100u);
      EXPECT_EQ(found, expected);
      EXPECT_EQ(found.size(), scene.contacts().size()) << "a pair was reported twice";
    }
  }
}

// Passive colliders stay listed in their cells from step to step while they
// stay inside them. A crowd drifting a little (some across cells, some far),
// with colliders disabled, enabled, removed, added and moved to a layer the
// triggers ignore, must give exactly the brute-force trigger pairs at every
// step, on steps that keep the passive grid and on steps that build it anew.
TEST(PhysicsBroadphase, KeptPassiveGridFindsExactlyTheTriggerPairsAsTheSceneChanges) {
  std::mt19937 rng(21);
  PhysicsScene scene;
  // Layer 1 is where passive colliders get moved to and layer 2 holds every fourth trigger, so a
  // layer change alters the expected pairs for 30 of the 120 triggers and leaves the other 90 as
  // they were.
  scene.IgnoreLayerCollision(1, 2);
  std::uniform_real_distribution<float> x(-4, 4), z(0, 30), y(-0.5f, 0.5f);
  std::vector<Thing> passive, triggers;
  auto addPassive = [&](int i) {
    Kind kind = i % 5 == 0 ? Kind::Static : Kind::Kinematic;
    CollisionShape shape = testing::RandomShape(rng, i % 60 == 0 ? 7.0f : 0.4f);
    passive.push_back(AddThing(scene, shape, {x(rng), y(rng), z(rng)}, kind, false));
  };
  for (int i = 0; i < 500; ++i) addPassive(i);
  for (int i = 0; i < 120; ++i)
    triggers.push_back(AddThing(scene, testing::RandomShape(rng, 0.5f), {x(rng), y(rng), z(rng)},
                                Kind::Kinematic, true, i % 4 == 0 ? 2 : 0));
  std::uniform_real_distribution<float> drift(-0.03f, 0.03f), jump(-2.0f, 2.0f);
  int kept = 0, built = 0;
  for (int step = 0; step < 60; ++step) {
    for (size_t i = 0; i < passive.size(); ++i) {
      // Static things have no body to move and keep their place for the whole run.
      if (!passive[i].body.valid()) continue;
      bool far = rng() % 100 == 0;
      // A drift of at most 0.03 per axis mostly stays within a cell, while about one body in a
      // hundred jumps by up to 2 and can land several cells away.
      glm::vec3 d = far ? glm::vec3(jump(rng), 0, jump(rng)) : glm::vec3(drift(rng), 0, drift(rng));
      scene.SetBodyPose(passive[i].body, scene.GetBodyPosition(passive[i].body) + d,
                        glm::quat(1, 0, 0, 0));
    }
    for (auto& t : triggers)
      scene.MovePosition(t.body, scene.GetBodyPosition(t.body) + glm::vec3(drift(rng), 0, 0));
    ColliderId some = passive[rng() % passive.size()].collider;
    // In 60 steps each of the three changes happens five times, with quiet steps in between on
    // which the passive set stays the same.
    switch (step % 12) {
      case 3:
        scene.SetEnabled(some, !scene.IsEnabled(some));
        break;
      case 6:
        // Flips the layer between 0 and 1, so a collider picked a second time comes back to the
        // layer the triggers see.
        scene.SetLayer(some, 1 - scene.GetLayer(some));
        break;
      case 9: {
        size_t i = rng() % passive.size();
        // Collider and body are removed through the ids still held in the list, so the entry can
        // only be erased afterwards.
        scene.RemoveCollider(passive[i].collider);
        if (passive[i].body.valid()) scene.RemoveBody(passive[i].body);
        passive.erase(passive.begin() + static_cast<long>(i));
        // The step number picks the kind of the replacement: steps 9, 21, 33 and 57 add a
        // kinematic one, step 45 a static one as 45 % 5 is 0.
        addPassive(step);
        break;
      }
      default:
        break;
    }
    scene.Step(0.02f);
    (scene.lastStepStats().passiveGridBuilt ? built : kept) += 1;
    std::set<std::pair<uint32_t, uint32_t>> found, expected;
    for (auto& c : scene.contacts()) found.emplace(c.a.slot, c.b.slot);
    // Applies the same exclusions as the scene, enabled state and layer matrix, before testing the
    // shapes. No body check is needed, because each pair passed in has a trigger and all triggers
    // here are kinematic.
    auto consider = [&](ColliderId a, ColliderId b) {
      if (!scene.IsEnabled(a) || !scene.IsEnabled(b)) return;
      if (scene.GetIgnoreLayerCollision(scene.GetLayer(a), scene.GetLayer(b))) return;
      if (ShapesOverlap(scene.GetWorldShape(a), scene.GetWorldShape(b)))
        expected.emplace(std::min(a.slot, b.slot), std::max(a.slot, b.slot));
    };
    for (size_t i = 0; i < triggers.size(); ++i) {
      for (size_t j = i + 1; j < triggers.size(); ++j)
        consider(triggers[i].collider, triggers[j].collider);
      // Pairs of two passive colliders are left out on purpose: both are solid and neither is
      // dynamic, so they make no contact.
      for (auto& p : passive) consider(triggers[i].collider, p.collider);
    }
    ASSERT_GT(expected.size(), 80u) << step;
    EXPECT_EQ(found, expected) << step;
    EXPECT_EQ(found.size(), scene.contacts().size()) << "a pair was reported twice";
  }
  // Both ways were taken: the kept grid most of the time, a new one after
  // the changes of the passive set.
  EXPECT_GT(kept, 30);
  // The two counters add up to the 60 steps, so these bounds fail both for a grid that is rebuilt
  // all the time and for one that is hardly ever rebuilt.
  EXPECT_GE(built, 10);
}

// Refit takes bounds that stay in the proxy's cells and refuses others;
// pairs, queries and rays see the new bounds, and nothing of a dropped proxy.
TEST(PhysicsBroadphase, GridRefitsWithinCellsAndForgetsDroppedProxies) {
  auto proxy = [](glm::vec3 lo, glm::vec3 hi, bool active) {
    BroadphaseProxy p;
    p.bounds = {lo, hi};
    p.active = active;
    return p;
  };
  std::vector<BroadphaseProxy> proxies = {
      proxy({0.1f, 0.1f, 0.1f}, {0.3f, 0.3f, 0.3f}, false),
      proxy({5.1f, 0.1f, 0.1f}, {5.3f, 0.3f, 0.3f}, true),
      proxy({2.1f, 0.1f, 0.1f}, {2.2f, 0.2f, 0.2f}, false),
  };
  // With a cell size of 1 the three proxies lie in the cells that start at x = 0, 5 and 2, far
  // enough apart that a result can be told by its index.
  SpatialGrid grid(1.0f);
  grid.Build(proxies);
  EXPECT_FALSE(grid.Refit(0, {{0.1f, 0.1f, 0.1f}, {1.05f, 0.3f, 0.3f}}));  // into the next cell
  EXPECT_FALSE(grid.Refit(0, {{-0.01f, 0.1f, 0.1f}, {0.3f, 0.3f, 0.3f}}));
  ASSERT_TRUE(grid.Refit(0, {{0.0f, 0.0f, 0.0f}, {0.99f, 0.99f, 0.99f}}));
  auto queried = [&](Aabb box) {
    std::vector<uint32_t> out;
    grid.Query(box, [&](uint32_t i) { out.push_back(i); });
    return out;
  };
  // The box starts at x = 0.95, inside the refitted bounds that end at 0.99 but well beyond the
  // built ones that end at 0.3, so index 0 can only come from the new bounds.
  EXPECT_EQ(queried({{0.95f, 0.5f, 0.5f}, {1.5f, 0.6f, 0.6f}}), std::vector<uint32_t>{0});
  // A ray that only meets the grown bounds, from outside everything built.
  std::vector<uint32_t> rayed;
  // At y = 0.98 the ray passes just under the new top of 0.99 and far above the built top of 0.3.
  // The callback returns the full length of 10, so a reported proxy does not shorten the ray.
  grid.Ray({0.5f, 0.98f, -3.0f}, {0, 0, 1}, 10.0f, [&](uint32_t i) {
    rayed.push_back(i);
    return 10.0f;
  });
  EXPECT_NE(std::find(rayed.begin(), rayed.end(), 0u), rayed.end());
  // An active proxy keeps to its cells as well.
  ASSERT_TRUE(grid.Refit(1, {{5.0f, 0.1f, 0.1f}, {5.3f, 0.3f, 0.3f}}));
  // From x = 2.0 to 5.3 the box would span the cells 2 to 5, while the proxy is listed in cell 5
  // alone.
  ASSERT_FALSE(grid.Refit(1, {{2.0f, 0.1f, 0.1f}, {5.3f, 0.3f, 0.3f}}));
  grid.Drop(0);
  // These are the very bounds the proxy was built with, so the refusal comes from the drop and not
  // from the cells.
  EXPECT_FALSE(grid.Refit(0, {{0.1f, 0.1f, 0.1f}, {0.3f, 0.3f, 0.3f}}));
  EXPECT_TRUE(queried({{0, 0, 0}, {1, 1, 1}}).empty());
  rayed.clear();
  grid.Ray({0.5f, 0.5f, -3.0f}, {0, 0, 1}, 10.0f, [&](uint32_t i) {
    rayed.push_back(i);
    return 10.0f;
  });
  EXPECT_TRUE(rayed.empty());
}

TEST(PhysicsQueries, OverlapSphereMatchesBruteForce) {
  std::mt19937 rng(5);
  PhysicsScene scene;
  // No step is made in this test: the queries have to find colliders that were added and turned
  // but never stepped.
  Scatter s = Fill(scene, rng, 300);
  std::uniform_real_distribution<float> x(-5, 5), z(-1, 41), r(0, 2);
  for (int q = 0; q < 50; ++q) {
    glm::vec3 c(x(rng), 0, z(rng));
    float radius = r(rng);
    WorldShape probe = MakeWorldShape(CollisionShape::Sphere(radius), At(c));
    std::vector<uint32_t> expected;
    for (auto& t : s.things)
      if (ShapesOverlap(probe, scene.GetWorldShape(t.collider)))
        expected.push_back(t.collider.slot);
    // Only the expected list is sorted. The result of OverlapSphere is compared as it comes, so it
    // must be in ascending slot order and free of repeats.
    std::sort(expected.begin(), expected.end());
    std::vector<uint32_t> got;
    for (ColliderId id : scene.OverlapSphere(c, radius)) got.push_back(id.slot);
    EXPECT_EQ(got, expected) << q;
  }
}

TEST(PhysicsQueries, OverlapSphereFiltersLayersAndTriggers) {
  PhysicsScene scene;
  Thing solid = AddThing(scene, CollisionShape::Sphere(1), {0, 0, 0}, Kind::Static, false, 4);
  Thing trigger = AddThing(scene, CollisionShape::Sphere(1), {0.5f, 0, 0}, Kind::Static, true, 5);
  EXPECT_EQ(scene.OverlapSphere({0, 0, 0}, 0.1f).size(), 2u);
  // The fourth argument is a mask with one bit per layer, so 1u << 5 keeps the trigger on layer 5
  // and drops the solid on layer 4. The fifth, when false, leaves triggers out.
  EXPECT_EQ(scene.OverlapSphere({0, 0, 0}, 0.1f, 1u << 5), std::vector{trigger.collider});
  EXPECT_EQ(scene.OverlapSphere({0, 0, 0}, 0.1f, ~0u, false), std::vector{solid.collider});
  scene.SetEnabled(solid.collider, false);
  EXPECT_EQ(scene.OverlapSphere({0, 0, 0}, 0.1f), std::vector{trigger.collider});
}

TEST(PhysicsQueries, RaycastFindsTheNearestHitLikeBruteForce) {
  std::mt19937 rng(11);
  PhysicsScene scene;
  Scatter s = Fill(scene, rng, 300);
  std::uniform_real_distribution<float> x(-6, 6), z(-5, 45), d(-1, 1);
  int hits = 0;
  for (int q = 0; q < 100; ++q) {
    glm::vec3 o(x(rng), d(rng), z(rng));
    glm::vec3 dir = glm::normalize(glm::vec3(d(rng), d(rng) * 0.2f, d(rng)));
    float best = 30;
    uint32_t bestSlot = ColliderId::kNone;
    for (auto& t : s.things) {
      float tt;
      glm::vec3 n;
      // The best distance so far is also the range limit for the next shape, so it shrinks from 30
      // to the nearest hit. The strict comparison keeps the earlier collider when two are equally
      // far.
      if (RaycastShape(scene.GetWorldShape(t.collider), o, dir, best, tt, n) && tt < best)
        best = tt, bestSlot = t.collider.slot;
    }
    RayHit hit;
    bool got = scene.Raycast(o, dir, 30, hit);
    // The slot keeps its kNone value only if no shape was hit within 30, which turns it into the
    // expected return value.
    ASSERT_EQ(got, bestSlot != ColliderId::kNone) << q;
    if (!got) continue;
    ++hits;
    EXPECT_EQ(hit.collider.slot, bestSlot) << q;
    EXPECT_NEAR(hit.distance, best, 1e-4f);
  }
  EXPECT_GT(hits, 30);
}

TEST(PhysicsQueries, QueriesSeeMovesMadeSinceTheLastStep) {
  PhysicsScene scene;
  Thing t = AddThing(scene, CollisionShape::Sphere(0.5f), {0, 0, 0}, Kind::Kinematic, false);
  scene.Step(0.02f);
  scene.SetBodyPose(t.body, {10, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(scene.OverlapSphere({0, 0, 0}, 0.1f).empty());
  EXPECT_EQ(scene.OverlapSphere({10, 0, 0}, 0.1f), std::vector{t.collider});
  RayHit hit;
  ASSERT_TRUE(scene.Raycast({10, 5, 0}, {0, -1, 0}, 10, hit));
  // The ray starts 5 above the centre of a sphere of radius 0.5 and so meets its top after 4.5.
  // The next call stops at 4.4, just short of it.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_FALSE(scene.Raycast({10, 5, 0}, {0, -1, 0}, 4.4f, hit));
}

}  // namespace
}  // namespace tov
