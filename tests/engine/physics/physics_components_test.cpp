/*
 * Drives physics through game objects and components, and checks what callbacks arrive, in which
 * order, and what the static Physics queries return. The fixture builds objects in its own world,
 * and recorder components append one line per callback to a log shared by the whole test. StepOnce
 * empties that log before it steps, so an expected log describes a single step. Tests that call
 * world.Step directly keep the earlier lines or look at transforms instead. Exact log comparisons
 * also prove that nothing else was heard, so adding a recorder to an object changes the lines a
 * test must expect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace tov {

// Writes every contact callback it gets as "<object>/<id>: <hook> <other object>".
struct PhysicsTestRecorder : Component {
  // Tells apart several recorders on the same object, as in "gate/1" and "gate/2".
  std::string id = "r";
  // Not owned. While it is null the recorder stays silent, which is the state of one that was not
  // made through the fixture's Record.
  std::vector<std::string>* log = nullptr;
  // Runs after the line has been logged, so a callback that deactivates its own object still
  // leaves a trace of the contact that caused it.
  std::function<void(Collider*)> onEnter;
  void Note(const std::string& what, const Collider* other) {
    if (log)
      log->push_back(gameObject()->name + "/" + id + ": " + what + " " + other->gameObject()->name);
  }
  void OnTriggerEnter(Collider* other) override {
    Note("enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider* other) override { Note("stay", other); }
  void OnTriggerExit(Collider* other) override { Note("exit", other); }
  // There is no override for a continuing or ending collision, so a log shows a solid contact only
  // when it begins.
  void OnCollisionEnter(const Collision& c) override {
    Note("collision", c.collider);
    lastCollision = c;
  }
  // Kept for tests that look at the contact after the step; a later collision overwrites it.
  Collision lastCollision;
  static void Reflect(TypeBuilder<PhysicsTestRecorder>& t) {
    t.Field("id", &PhysicsTestRecorder::id);
  }
};
TOV_REGISTER_COMPONENT(PhysicsTestRecorder)

namespace {

using Log = std::vector<std::string>;

class PhysicsComponents : public ::testing::Test {
 protected:
  // Sets the position after parenting. The tests that pass a parent keep it at the origin, so the
  // coordinates read the same relative to the parent or to the world.
  GameObject* Make(const std::string& name, const glm::vec3& at, Transform* parent = nullptr) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetPosition(at);
    return go;
  }
  PhysicsTestRecorder* Record(GameObject* go, const std::string& id = "r") {
    auto* r = go->AddComponent<PhysicsTestRecorder>();
    r->id = id;
    r->log = &log;
    return r;
  }
  template <class C>
  C* Add(GameObject* go, bool trigger) {
    C* c = go->AddComponent<C>();
    c->isTrigger = trigger;
    return c;
  }
  // Without kinematic the body is dynamic and falls, so tests that want a dynamic body to stay in
  // place pass false for gravity as well.
  Rigidbody* Body(GameObject* go, bool kinematic, bool gravity = true) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return rb;
  }
  // One frame of 0.02 brings one physics step in these tests; a frame of 0.01 on its own is used
  // elsewhere to run the world without one.
  void StepOnce() {
    log.clear();
    world.Step(0.02f);
  }

  Log log;  // outlives the world, whose teardown destroys the recorders
  World world;
};

TEST_F(PhysicsComponents, TriggerCallbacksReachEveryComponentOfBothObjectsInOrder) {
  GameObject* gate = Make("gate", {0, 0, 0});
  // The size is the full extent: a depth of 0.5 reaches 0.25 to each side, so the hero of radius
  // 0.3 is clear of the gate at z = -3 and again at z = 3.
  Add<BoxCollider>(gate, true)->size = {4, 2, 0.5f};
  Record(gate, "1");
  Record(gate, "2");
  GameObject* hero = Make("hero", {0, 0, -3});
  Add<CapsuleCollider>(hero, false)->radius = 0.3f;
  Body(hero, true);
  Record(hero);

  StepOnce();
  EXPECT_TRUE(log.empty());
  hero->transform()->SetPosition({0, 0, 0});
  StepOnce();
  // The object made first is told first, and within an object the components hear it in the order
  // they were added. The stay and exit lines keep the same order.
  EXPECT_EQ(log, (Log{"gate/1: enter hero", "gate/2: enter hero", "hero/r: enter gate"}));
  StepOnce();
  EXPECT_EQ(log, (Log{"gate/1: stay hero", "gate/2: stay hero", "hero/r: stay gate"}));
  hero->transform()->SetPosition({0, 0, 3});
  StepOnce();
  EXPECT_EQ(log, (Log{"gate/1: exit hero", "gate/2: exit hero", "hero/r: exit gate"}));
}

TEST_F(PhysicsComponents, CollidersFollowTheirParentsAndReadTheirTag) {
  GameObject* zone = Make("zone", {0, 0, 10});
  Add<BoxCollider>(zone, true);
  std::vector<std::string> tags;
  Record(zone)->onEnter = [&](Collider* other) { tags.push_back(other->gameObject()->tag); };
  GameObject* crowd = Make("crowd", {0, 0, 0});
  GameObject* member = Make("member", {0, 0, 0}, crowd->transform());
  member->tag = "Character";
  Add<SphereCollider>(member, false)->radius = 0.25f;
  Body(member, true);
  // The loop ends at the first enter. Its limit of 200 frames at 0.1 each would carry the crowd 20
  // units, twice the way to the zone, so a missed contact fails the assertion rather than looping
  // forever.
  for (int k = 0; k < 200 && tags.empty(); ++k) {
    // Only the parent is moved. The member's own transform is never touched, so the contact can
    // only come from the collider following its parent.
    crowd->transform()->Translate({0, 0, 0.1f});
    world.Step(0.02f);
  }
  ASSERT_EQ(tags, std::vector<std::string>{"Character"});
  // 0.5 (zone) + 0.25 (member) short of the zone's centre.
  EXPECT_NEAR(crowd->transform()->position().z, 10 - 0.75f, 0.1f);
}

TEST_F(PhysicsComponents, DynamicBodyFallsOntoAStepAndBothSidesHearTheCollisionOnce) {
  GameObject* step = Make("step", {0, 0, 0});
  Add<BoxCollider>(step, false)->size = {3, 0.2f, 1};
  Record(step);
  GameObject* ball = Make("ball", {0, 3, 0});
  Add<SphereCollider>(ball, false)->radius = 0.3f;
  Body(ball, false);
  auto* ballLog = Record(ball);
  Log all;
  for (int k = 0; k < 100; ++k) {
    StepOnce();
    all.insert(all.end(), log.begin(), log.end());
  }
  // The 100 steps are collected because the landing step is not known beforehand. A ball that left
  // the step and landed again would add a second pair of lines.
  EXPECT_EQ(all, (Log{"step/r: collision ball", "ball/r: collision step"}));
  // The step is 0.2 high around y = 0, so its top is at 0.1 and the centre of the resting ball one
  // radius above it.
  EXPECT_NEAR(ball->transform()->position().y, 0.1f + 0.3f, 0.01f);
  const Collision& c = ballLog->lastCollision;
  EXPECT_EQ(c.gameObject, step);
  EXPECT_EQ(c.transform, step->transform());
  // The step has a collider but no Rigidbody, so the ball's record of the other side holds a null
  // body.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_EQ(c.contactCount(), 1);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-4f);  // from the step towards the ball
  EXPECT_LT(c.relativeVelocity.y, -5);              // the ball was falling
}

TEST_F(PhysicsComponents, DeactivatedObjectEndsItsContactsAtTheNextStep) {
  GameObject* zone = Make("zone", {0, 0, 0});
  Add<BoxCollider>(zone, true);
  Record(zone);
  GameObject* hero = Make("hero", {0, 0, 0});
  Add<SphereCollider>(hero, false);
  Body(hero, true);
  Record(hero);
  StepOnce();
  // The change is made between steps and reported by the next one, just like a contact that ended
  // by moving apart.
  hero->SetActive(false);
  StepOnce();
  // The inactive side hears nothing; the other side hears about it.
  EXPECT_EQ(log, (Log{"zone/r: exit hero"}));
  StepOnce();
  EXPECT_TRUE(log.empty());
  hero->SetActive(true);
  StepOnce();
  // Coming back counts as a new contact: it starts with enter, not stay, though neither object has
  // moved.
  EXPECT_EQ(log, (Log{"zone/r: enter hero", "hero/r: enter zone"}));
}

TEST_F(PhysicsComponents, DestroyedColliderGivesItsPartnersTheirExitOnce) {
  GameObject* zone = Make("zone", {0, 0, 0});
  Add<BoxCollider>(zone, true);
  Record(zone);
  GameObject* coin = Make("coin", {0, 0, 0});
  Add<SphereCollider>(coin, true);
  Body(coin, true);
  world.Step(0.02f);
  // Drops the enter line from the step before, as this part does not use StepOnce and needs the
  // log to hold only what the destruction causes.
  log.clear();
  world.Destroy(coin);
  world.Step(0.01f);  // no physics step: the exit comes with the destruction
  EXPECT_EQ(log, (Log{"zone/r: exit coin"}));
  StepOnce();
  EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsComponents, LayerMatrixAndIgnoredPairsUseObjectLayers) {
  GameObject* zone = Make("zone", {0, 0, 0});
  Add<BoxCollider>(zone, true);
  Record(zone);
  GameObject* bullet = Make("bullet", {0, 0, 0});
  bullet->SetLayer(9);
  Add<SphereCollider>(bullet, true);
  // Dynamic but without gravity, so it stays inside the zone during the step.
  Body(bullet, false, false);
  GameObject* hero = Make("hero", {0.2f, 0, 0});
  hero->SetLayer(8);
  auto* heroBody = Add<CapsuleCollider>(hero, true);
  Body(hero, true);
  // The hero's second collider sits on its own body, on the same layer.
  GameObject* blocker = Make("blocker", {0.2f, 0, 0});
  blocker->SetLayer(8);
  auto* heroBlocker = Add<SphereCollider>(blocker, true);
  Body(blocker, true);
  Physics::IgnoreLayerCollision(8, 9);
  Physics::IgnoreCollision(heroBody, heroBlocker);
  Record(hero);
  Record(blocker);
  StepOnce();
  // Sorted because this test is about which pairs are heard and not about their order; the
  // expected lines are written in alphabetical order.
  std::sort(log.begin(), log.end());
  // Neither the bullet and the hero's colliders nor the two colliders of the
  // hero see each other.
  EXPECT_EQ(log, (Log{"blocker/r: enter zone", "hero/r: enter zone", "zone/r: enter blocker",
                      "zone/r: enter bullet", "zone/r: enter hero"}));
  // The layers were set as (8, 9) and are asked for as (9, 8): the matrix is symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
}

TEST_F(PhysicsComponents, CallbacksStopForAnObjectThatACallbackDeactivated) {
  // A bullet ends at its first contact even when it touches two enemies in one step.
  GameObject* bullet = Make("bullet", {0, 0, 0});
  Add<SphereCollider>(bullet, true)->radius = 0.2f;
  Body(bullet, false, false);
  Record(bullet)->onEnter = [&](Collider*) { bullet->SetActive(false); };
  GameObject* e1 = Make("enemy1", {0.1f, 0, 0});
  Add<SphereCollider>(e1, false);
  GameObject* e2 = Make("enemy2", {-0.1f, 0, 0});
  Add<SphereCollider>(e2, false);
  StepOnce();
  // Both enemies overlap the bullet in the same step. The one made first is reported first, and
  // the deactivation in that callback holds back the second enter, which had already been found.
  EXPECT_EQ(log, (Log{"bullet/r: enter enemy1"}));
}

TEST_F(PhysicsComponents, ChildColliderCallbacksAlsoReachTheBodyObject) {
  GameObject* enemy = Make("enemy", {0, 0, 0});
  Body(enemy, true);
  Record(enemy);
  GameObject* weapon = Make("weapon", {0, 0, 1}, enemy->transform());
  Add<BoxCollider>(weapon, true);
  Record(weapon);
  GameObject* hero = Make("hero", {0, 0, 1});
  Add<SphereCollider>(hero, false);
  StepOnce();
  // The weapon has no body of its own and belongs to its parent's. The object with the collider
  // hears the contact first, then the object with the body.
  EXPECT_EQ(log, (Log{"weapon/r: enter hero", "enemy/r: enter hero"}));
  EXPECT_EQ(weapon->GetComponent<Collider>()->attachedRigidbody(),
            enemy->GetComponent<Rigidbody>());
}

TEST_F(PhysicsComponents, FieldChangesTakeEffectAtTheNextStep) {
  GameObject* zone = Make("zone", {0, 0, 0});
  auto* box = Add<BoxCollider>(zone, false);
  Record(zone);
  GameObject* hero = Make("hero", {0, 0, 1.5f});
  Add<SphereCollider>(hero, false)->radius = 0.4f;
  Body(hero, true);
  StepOnce();
  EXPECT_TRUE(log.empty());  // solid against kinematic solid: nothing
  box->isTrigger = true;
  StepOnce();
  EXPECT_TRUE(log.empty());  // too small to reach
  // The hero's near side is at z = 1.5 - 0.4 = 1.1. The default box ends at 0.5, and with a depth
  // of 2.5 it ends at 1.25 and reaches him.
  box->size = {1, 1, 2.5f};
  StepOnce();
  EXPECT_EQ(log, (Log{"zone/r: enter hero"}));
}

TEST_F(PhysicsComponents, DisabledComponentsStillHearContacts) {
  GameObject* zone = Make("zone", {0, 0, 0});
  Add<BoxCollider>(zone, true);
  Record(zone)->SetEnabled(false);
  GameObject* hero = Make("hero", {0, 0, 0});
  Add<SphereCollider>(hero, false);
  Body(hero, true);
  StepOnce();
  EXPECT_EQ(log, (Log{"zone/r: enter hero"}));
  // A disabled collider, though, takes no part.
  zone->GetComponent<Collider>()->SetEnabled(false);
  StepOnce();
  EXPECT_EQ(log, (Log{"zone/r: exit hero"}));
}

TEST_F(PhysicsComponents, InstantiatedCopiesAreSeparateColliders) {
  GameObject* zone = Make("zone", {0, 0, 0});
  Add<BoxCollider>(zone, true);
  Record(zone);
  GameObject* hero = Make("hero", {5, 0, 0});
  Add<SphereCollider>(hero, false)->radius = 0.3f;
  Body(hero, true);
  GameObject* copy = world.Instantiate(hero);
  copy->transform()->SetPosition({0, 0, 0});
  StepOnce();
  // The original still stands at x = 5, out of reach, so the only enter belongs to the copy with
  // its own collider and body.
  EXPECT_EQ(log, (Log{"zone/r: enter hero(Clone)"}));
  EXPECT_FLOAT_EQ(copy->GetComponent<SphereCollider>()->radius, 0.3f);
}

TEST_F(PhysicsComponents, KinematicBodyThatTurnsDynamicFallsAndMovePositionMovesTheTransform) {
  GameObject* member = Make("member", {0, 5, 0});
  Add<CapsuleCollider>(member, false);
  auto* rb = Body(member, true);
  world.Step(0.02f);
  // Gravity is on for this body, yet it keeps its height: a kinematic body moves only when told
  // to.
  EXPECT_FLOAT_EQ(member->transform()->position().y, 5);
  rb->MovePosition({1, 5, 0});
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(member->transform()->position().x, 1);
  rb->isKinematic = false;
  world.StepFrames(10);
  EXPECT_LT(member->transform()->position().y, 5 - 0.05f);
  EXPECT_LT(rb->velocity().y, -1);
}

// A query syncs the bodies before the step does: a move asked for before
// it must still reach the transform at the step, and only once.
TEST_F(PhysicsComponents, AQueryBetweenMovePositionAndTheStepKeepsTheMove) {
  GameObject* member = Make("member", {0, 0, 0});
  Add<CapsuleCollider>(member, false);
  auto* rb = Body(member, true);
  world.Step(0.02f);
  rb->MovePosition({2, 0, 0});
  RaycastHit hit;
  // The hit is not looked at. The call is there to make the physics bring its bodies up to date
  // between the request and the step.
  Physics::Raycast(Ray{{0, 0, 10}, {0, 0, -1}}, hit);
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(member->transform()->position().x, 2);
  member->transform()->SetPosition({-1, 0, 0});  // moved by hand: the step keeps it there
  world.Step(0.02f);
  EXPECT_FLOAT_EQ(member->transform()->position().x, -1);
}

TEST_F(PhysicsComponents, QueriesReturnComponentsWhereObjectsAreNow) {
  GameObject* a = Make("a", {0, 0, 0});
  auto* sa = Add<SphereCollider>(a, false);
  GameObject* b = Make("b", {0, 0, 5});
  auto* bb = Add<BoxCollider>(b, true);
  world.Step(0.02f);
  b->transform()->SetPosition({0, 0, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 10}, {0, 0, -1}}, hit));
  EXPECT_EQ(hit.collider, bb);
  // The box was moved to z = 3 after the last step and its near face is at 3.5, so the ray from z
  // = 10 meets it after 6.5. At the old place it would have been 4.5.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit, INFINITY, Physics::kAllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, sa);
  // The sphere spans z from 0.3 to 2.7, which takes in the edges of both objects. The result lists
  // the collider that was made first before the other.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.5f}, 1.2f), (std::vector<Collider*>{sa, bb}));
  EXPECT_NEAR(bb->ClosestPoint({0, 0, 0}).z, 2.5f, 1e-5f);
  a->SetActive(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 1.5f}, 1.2f), (std::vector<Collider*>{bb}));
}

TEST_F(PhysicsComponents, ColliderNamedBeforeItEverWokeIsReleasedWithItsObject) {
  GameObject* parent = Make("parent", {0, 0, 0});
  parent->SetActive(false);
  auto* sleeping = Add<SphereCollider>(Make("sleeping", {0, 0, 0}, parent->transform()), true);
  GameObject* other = Make("other", {0, 0, 0});
  auto* awake = Add<SphereCollider>(other, false);
  Body(other, true);
  // Naming the sleeping collider in a pair is enough to give it a place in the scene, although its
  // object was never active. That is why the count below is already 2.
  Physics::IgnoreCollision(sleeping, awake);
  PhysicsScene& scene = PhysicsSystem::Of(world)->scene();
  EXPECT_EQ(scene.colliderCount(), 2u);
  world.Destroy(parent);  // never active: no OnDestroy for its collider
  world.StepFrames(2);
  EXPECT_EQ(scene.colliderCount(), 1u);
}

TEST_F(PhysicsComponents, NoPhysicsStepsWhileTimeStands) {
  GameObject* zone = Make("zone", {0, 0, 0});
  Add<BoxCollider>(zone, true);
  Record(zone);
  GameObject* hero = Make("hero", {0, 0, 0});
  Add<SphereCollider>(hero, false);
  Body(hero, true);
  world.SetTimeScale(0);
  // Frames go by at a time scale of 0 but no time does, so even the overlap that exists from the
  // start is not reported until time runs again.
  world.StepFrames(5);
  EXPECT_TRUE(log.empty());
  world.SetTimeScale(1);
  StepOnce();
  EXPECT_EQ(log, (Log{"zone/r: enter hero"}));
}

}  // namespace
}  // namespace tov
