// The sync of colliders with their components: settings changed without a
// move still reach the physics, and removed colliders leave it, whichever
// way they were registered.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace tov {
namespace {

constexpr uint32_t kLayer0Only = 1u;

// Whether a small probe 2 m to the side finds a collider (layer 0, no triggers).
bool ProbeHits() {
  return !Physics::OverlapSphere({2, 0, 0}, 0.6f, kLayer0Only, QueryTriggerInteraction::Ignore)
              .empty();
}

struct SettingChange {
  const char* what;
  std::function<void(SphereCollider*)> change;
  bool hitBefore, hitAfter;
};

TEST(PhysicsSyncTest, SettingsChangedWithoutAMoveReachThePhysics) {
  const std::vector<SettingChange> cases = {
      {"radius", [](SphereCollider* c) { c->radius = 1.6f; }, false, true},
      {"center",
       [](SphereCollider* c) {
         c->center = {1.5f, 0, 0};
       },
       false, true},
      {"layer", [](SphereCollider* c) { c->gameObject()->SetLayer(5); }, true, false},
      {"trigger", [](SphereCollider* c) { c->isTrigger = true; }, true, false},
      {"disabled", [](SphereCollider* c) { c->SetEnabled(false); }, true, false},
      {"inactive", [](SphereCollider* c) { c->gameObject()->SetActive(false); }, true, false},
  };
  for (const SettingChange& k : cases) {
    SCOPED_TRACE(k.what);
    World world;
    // A crowd of others around, so that the changed one is not the only entry.
    for (int i = 0; i < 40; ++i) {
      GameObject* go = world.CreateGameObject("other");
      go->transform()->SetPosition({0, 0, 10.0f + static_cast<float>(i)});
      go->AddComponent<SphereCollider>();
    }
    GameObject* go = world.CreateGameObject("changed");
    auto* c = go->AddComponent<SphereCollider>();
    c->radius = k.hitBefore ? 1.6f : 0.5f;
    world.StepFrames(3);
    ASSERT_EQ(ProbeHits(), k.hitBefore);
    const uint64_t version = go->transform()->version();
    k.change(c);
    world.Step(0.02f);
    EXPECT_EQ(go->transform()->version(), version);  // the transform stood still
    EXPECT_EQ(ProbeHits(), k.hitAfter);
  }
}

TEST(PhysicsSyncTest, RemovedCollidersLeaveAndTheirSlotsServeNewOnes) {
  World world;
  PhysicsScene& scene = PhysicsSystem::Of(world)->scene();
  GameObject* sleeperParent = world.CreateGameObject("asleep");
  sleeperParent->SetActive(false);
  GameObject* sleeperGo = world.CreateGameObject("sleeper", sleeperParent->transform());
  sleeperGo->transform()->SetPosition({2, 0, 0});
  auto* sleeper = sleeperGo->AddComponent<SphereCollider>();
  GameObject* awakeGo = world.CreateGameObject("awake");
  auto* awake = awakeGo->AddComponent<SphereCollider>();
  awakeGo->AddComponent<Rigidbody>()->isKinematic = true;
  // Named before it ever woke, then woken and destroyed the usual way.
  Physics::IgnoreCollision(sleeper, awake);
  sleeperParent->SetActive(true);
  world.Step(0.02f);
  EXPECT_EQ(scene.colliderCount(), 2u);
  EXPECT_TRUE(ProbeHits());
  world.Destroy(sleeper);
  world.Step(0.02f);
  EXPECT_EQ(scene.colliderCount(), 1u);
  EXPECT_FALSE(ProbeHits());

  // A new collider takes the freed slot and stays, step after step.
  GameObject* newcomer = world.CreateGameObject("newcomer");
  newcomer->transform()->SetPosition({2, 0, 0});
  auto* fresh = newcomer->AddComponent<SphereCollider>();
  world.StepFrames(3);
  EXPECT_EQ(scene.colliderCount(), 2u);
  EXPECT_EQ(Physics::OverlapSphere({2, 0, 0}, 0.6f), (std::vector<Collider*>{fresh}));

  world.Destroy(awakeGo);
  world.Step(0.02f);
  EXPECT_EQ(scene.colliderCount(), 1u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.6f), std::vector<Collider*>{});
}

// A collider on a child of its body rides along with the body's moves; any
// change that alters its place on the body must still reach the physics.
TEST(PhysicsSyncTest, ColliderBelowItsBodyFollowsEveryKindOfMove) {
  struct Move {
    const char* what;
    std::function<void(Transform* holder, Transform* body, Transform* child)> apply;
  };
  const std::vector<Move> moves = {
      {"holder moves",
       [](Transform* h, Transform*, Transform*) {
         h->Translate({0.5f, 0, 0.25f});
       }},
      {"body turns",
       [](Transform*, Transform* b, Transform*) {
         b->SetLocalEulerAngles({0, 40, 10});
       }},
      {"child moves on the body",
       [](Transform*, Transform*, Transform* c) {
         c->SetLocalPosition({0, 0.5f, 1.5f});
       }},
      {"child turns on the body",
       [](Transform*, Transform*, Transform* c) {
         c->SetLocalEulerAngles({0, 0, 90});
       }},
      {"body grows",
       [](Transform*, Transform* b, Transform*) {
         b->SetLocalScale({2, 2, 2});
       }},
      {"holder grows and turns",
       [](Transform* h, Transform*, Transform*) {
         h->SetLocalScale({3, 3, 3});
         h->SetLocalEulerAngles({30, 0, 0});
       }},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    World world;
    GameObject* holder = world.CreateGameObject("holder");
    GameObject* bodyGo = world.CreateGameObject("body", holder->transform());
    auto* body = bodyGo->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    GameObject* child = world.CreateGameObject("child", bodyGo->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* c = child->AddComponent<CapsuleCollider>();
    c->direction = 0;
    PhysicsSystem* physics = PhysicsSystem::Of(world);
    auto expectInPlace = [&] {
      WorldShape want = c->WorldGeometry();
      WorldShape got = physics->scene().GetWorldShape(physics->IdOf(c));
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(got.p0[k], want.p0[k], 1e-5f) << k;
        EXPECT_NEAR(got.p1[k], want.p1[k], 1e-5f) << k;
      }
      EXPECT_NEAR(got.radius, want.radius, 1e-5f);
    };
    world.StepFrames(2);
    expectInPlace();
    m.apply(holder->transform(), bodyGo->transform(), child->transform());
    world.Step(0.02f);
    expectInPlace();
    // And the next move of the holder carries it from its new place.
    holder->transform()->Translate({0, 0, 1});
    world.Step(0.02f);
    expectInPlace();
  }
}

}  // namespace
}  // namespace tov
