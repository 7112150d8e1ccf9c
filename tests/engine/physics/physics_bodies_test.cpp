/*
 * Steps a PhysicsScene in ticks of 0.02 s and checks how bodies fall, rest, slide, stack and push,
 * and which contact events they raise. AddThing from the shared test helpers makes a body with its
 * collider and returns both ids, one for motion and one for matching events. Events describe the
 * latest step only, so the tests read them after each Step and add them up. Tests that need no
 * falling pass zero gravity in the settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_test_util.h"

namespace tov {
namespace {

using testing::AddThing;
using testing::At;
using testing::EventsOf;
using testing::Kind;
using testing::Thing;

// Lowest point of a shape along y.
float Bottom(const PhysicsScene& scene, ColliderId id) {
  return scene.GetWorldShape(id).Bounds().min.y;
}

struct DropCase {
  const char* name;
  CollisionShape shape;
  float height;  // of the shape's bottom above the step
};

// A stair step is 0.2 thick. Bodies dropped from up to 30 units reach about
// 24 units per second, 0.48 units per step: more than twice the step.
TEST(PhysicsBodies, FallingBodyComesToRestOnAThinStep) {
  const DropCase cases[] = {
      {"sphere, short drop", CollisionShape::Sphere(0.3f), 0.5f},
      {"sphere, long drop", CollisionShape::Sphere(0.3f), 30},
      {"small sphere, long drop", CollisionShape::Sphere(0.1f), 30},
      {"capsule upright", CollisionShape::Capsule(0.25f, 1.2f, 1), 12},
      {"capsule lying", CollisionShape::Capsule(0.25f, 1.2f, 0), 12},
      {"box", CollisionShape::Box({0.3f, 0.2f, 0.3f}), 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    Thing step =
        AddThing(scene, CollisionShape::Box({1.5f, 0.1f, 0.4f}), {0, 2, 5}, Kind::Static, false);
    // The step's centre is at y = 2 and its half height is 0.1.
    const float top = 2.1f;
    // How far the shape reaches below its own origin. A sphere of radius 0.3 gives 0.3, so with a
    // height of 30 its centre starts at 2.1 + 30 + 0.3 = 32.4.
    float lift = -MakeWorldShape(c.shape, Pose{}).Bounds().min.y;
    Thing body =
        AddThing(scene, c.shape, {0.3f, top + c.height + lift, 5.1f}, Kind::Dynamic, false);
    int enters = 0, exits = 0;
    glm::vec3 restAt(0);
    float drift = 0;
    // This is 5 s. The longest fall, 30 units, takes about 2.5 s or 124 steps, so from step 200 on
    // the body should be at rest and any movement counts as drift.
    for (int k = 0; k < 250; ++k) {
      scene.Step(0.02f);
      enters += EventsOf(scene, PhysicsEventType::CollisionEnter).size();
      exits += EventsOf(scene, PhysicsEventType::CollisionExit).size();
      glm::vec3 p = scene.GetBodyPosition(body.body);
      if (k == 200) restAt = p;
      if (k > 200) drift = std::max(drift, glm::length(p - restAt));
    }
    float bottom = Bottom(scene, body.collider);
    EXPECT_LE(bottom, top + 1e-4f);
    // A resting body may sink in by the contact slop, but must not hover above the surface.
    EXPECT_GE(bottom, top - scene.settings().contactSlop - 1e-3f);
    EXPECT_LT(drift, 1e-5f) << "the body jitters";
    EXPECT_LT(glm::length(scene.GetVelocity(body.body)), 1e-4f);
    // One enter and no exit show that the contact holds throughout, without flickering while the
    // body rests.
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    ASSERT_EQ(scene.contacts().size(), 1u);
    EXPECT_TRUE(scene.contacts()[0].collision);
    (void)step;
  }
}

TEST(PhysicsBodies, CollisionEnterReportsNormalAndImpactSpeed) {
  PhysicsScene scene;
  Thing step = AddThing(scene, CollisionShape::Box({2, 0.1f, 2}), {0, 0, 0}, Kind::Static, false);
  Thing ball = AddThing(scene, CollisionShape::Sphere(0.5f), {0, 5, 0}, Kind::Dynamic, false);
  float fallSpeed = 0;
  for (int k = 0; k < 100; ++k) {
    // Taken before the step, because the collision changes the velocity within it. One tick of
    // gravity is added below to get the speed at impact.
    float before = scene.GetVelocity(ball.body).y;
    scene.Step(0.02f);
    auto enters = EventsOf(scene, PhysicsEventType::CollisionEnter);
    if (enters.empty()) continue;
    fallSpeed = before + scene.settings().gravity.y * 0.02f;
    const PhysicsEvent& e = enters[0];
    // The order of the two colliders in an event is not fixed, so the expected signs depend on
    // which one is the ball.
    bool ballIsA = e.a == ball.collider;
    EXPECT_EQ(ballIsA ? e.b : e.a, step.collider);
    // The normal pushes a away from b: up when a is the ball.
    EXPECT_NEAR(e.normal.y, ballIsA ? 1.0f : -1.0f, 1e-4f);
    EXPECT_NEAR(e.relativeVelocity.y, ballIsA ? fallSpeed : -fallSpeed, 1e-3f);
    EXPECT_NEAR(e.point.y, 0.1f, 0.02f);
    break;
  }
  // Also fails when no collision was reported, as fallSpeed is then still 0. The 4.4 is the
  // starting gap: 5 - 0.5 - 0.1.
  EXPECT_LT(fallSpeed, -9.0f);  // about sqrt(2 g 4.4)
}

TEST(PhysicsBodies, FrictionStopsASlidingBody) {
  PhysicsScene scene;
  AddThing(scene, CollisionShape::Box({50, 0.1f, 50}), {0, 0, 0}, Kind::Static, false);
  // The centre at 0.4 is the floor's top at 0.1 plus the half height of 0.3, so the box starts in
  // contact and friction acts from the beginning.
  Thing box =
      AddThing(scene, CollisionShape::Box({0.3f, 0.3f, 0.3f}), {0, 0.4f, 0}, Kind::Dynamic, false);
  scene.SetVelocity(box.body, {3, 0, 0});
  for (int k = 0; k < 200; ++k) scene.Step(0.02f);
  // Friction 0.5 takes 0.5 * 9.81 per second off: a stop after about 0.6 s.
  float expectedStop = 3 * 3 / (2 * 0.5f * 9.81f);
  EXPECT_NEAR(scene.GetBodyPosition(box.body).x, expectedStop, 0.1f);
  EXPECT_LT(glm::length(scene.GetVelocity(box.body)), 1e-4f);
}

TEST(PhysicsBodies, StackedBodiesSettleWithoutSinkingIntoEachOther) {
  PhysicsScene scene;
  AddThing(scene, CollisionShape::Box({2, 0.1f, 2}), {0, 0, 0}, Kind::Static, false);
  std::vector<Thing> stack;
  for (int i = 0; i < 4; ++i)
    stack.push_back(AddThing(scene, CollisionShape::Box({0.3f, 0.3f, 0.3f}),
                             {0, 0.5f + i * 0.7f, 0}, Kind::Dynamic, false));
  for (int k = 0; k < 300; ++k) scene.Step(0.02f);
  for (int i = 0; i < 4; ++i) {
    float expected = 0.1f + 0.3f + i * 0.6f;
    EXPECT_NEAR(scene.GetBodyPosition(stack[i].body).y, expected, 0.03f) << i;
  }
}

TEST(PhysicsBodies, KinematicMoverPushesDynamicBodyAndReportsIt) {
  PhysicsScene scene(PhysicsSettings{glm::vec3(0)});
  Thing pusher =
      AddThing(scene, CollisionShape::Box({0.5f, 0.5f, 0.5f}), {0, 0, 0}, Kind::Kinematic, false);
  // The ball's near side is at x = 1.0 and the mover's face at 0.5. At 0.05 per step they meet
  // after about ten steps, and the remaining steps are pushing, which must not raise a second
  // enter.
  Thing ball = AddThing(scene, CollisionShape::Sphere(0.5f), {1.5f, 0, 0}, Kind::Dynamic, false);
  int enters = 0;
  for (int k = 1; k <= 30; ++k) {
    scene.MovePosition(pusher.body, {0.05f * k, 0, 0});
    scene.Step(0.02f);
    enters += EventsOf(scene, PhysicsEventType::CollisionEnter).size();
  }
  // The mover never passes through: the ball stays ahead of its face.
  float face = 1.5f + 0.5f;
  EXPECT_GE(scene.GetBodyPosition(ball.body).x, face + 0.5f - scene.settings().contactSlop - 1e-3f);
  EXPECT_GT(scene.GetVelocity(ball.body).x, 0);
  EXPECT_EQ(enters, 1);
  // A kinematic body's own position is exactly where it was sent.
  EXPECT_FLOAT_EQ(scene.GetBodyPosition(pusher.body).x, 1.5f);
}

TEST(PhysicsBodies, FastBulletSweepsThroughThinTriggerAndIsSeen) {
  // 30 units per second, 0.6 per step, against a trigger 0.1 deep that lies
  // between two of the bullet's positions at the ends of steps (3.0 and 3.6).
  PhysicsScene scene(PhysicsSettings{glm::vec3(0)});
  Thing enemy =
      AddThing(scene, CollisionShape::Box({0.5f, 1, 0.05f}), {0, 0, 3.3f}, Kind::Static, true);
  Thing bullet = AddThing(scene, CollisionShape::Sphere(0.05f), {0, 0, 0}, Kind::Dynamic, true);
  scene.SetVelocity(bullet.body, {0, 0, 30});
  int enters = 0;
  // The bullet is at 3.0 after five steps and at 3.6 after six, while the trigger covers 3.25 to
  // 3.35. Testing only the end positions would miss it.
  for (int k = 0; k < 15; ++k) {
    scene.Step(0.02f);
    for (auto& e : EventsOf(scene, PhysicsEventType::TriggerEnter))
      enters += e.a == enemy.collider || e.b == enemy.collider;
  }
  EXPECT_EQ(enters, 1);
}

TEST(PhysicsBodies, GravityAndMovePositionOnDynamicBodies) {
  PhysicsScene scene;
  Thing free = AddThing(scene, CollisionShape::Sphere(0.2f), {0, 10, 0}, Kind::Dynamic, false);
  Thing floating = AddThing(scene, CollisionShape::Sphere(0.2f), {5, 10, 0}, Kind::Dynamic, false);
  scene.SetUseGravity(floating.body, false);
  Thing steered = AddThing(scene, CollisionShape::Sphere(0.2f), {10, 10, 0}, Kind::Dynamic, false);
  scene.SetUseGravity(steered.body, false);
  for (int k = 0; k < 50; ++k) {
    // The target is renewed before each step and ends at 0.05 * 50 = 2.5, which the body must
    // reach even though it is dynamic.
    scene.MovePosition(steered.body, {10, 10, 0.05f * (k + 1)});
    scene.Step(0.02f);
  }
  // Semi-implicit Euler: after n steps of h, y drops g h^2 n (n + 1) / 2.
  float h = 0.02f, n = 50;
  EXPECT_NEAR(scene.GetBodyPosition(free.body).y, 10 - 9.81f * h * h * n * (n + 1) / 2, 1e-3f);
  EXPECT_FLOAT_EQ(scene.GetBodyPosition(floating.body).y, 10);
  EXPECT_NEAR(scene.GetBodyPosition(steered.body).z, 2.5f, 1e-4f);
}

// A collider is added with a world pose, and its offset from the body is kept from then on. Turned
// 90 degrees about y, the body's x axis points along world -z, so a collider at {1, 0, -1} is one
// unit along that axis.
TEST(PhysicsBodies, CollidersFollowTheirBodyAndRemovedBodyLeavesThemStatic) {
  PhysicsScene scene(PhysicsSettings{glm::vec3(0)});
  BodyDesc bd;
  bd.position = {1, 0, 0};
  bd.rotation = testing::AxisAngle(90, {0, 1, 0});
  BodyId body = scene.AddBody(bd);
  ColliderDesc cd;
  cd.shape = CollisionShape::Sphere(0.1f);
  cd.pose = At({1, 0, -1});  // one unit along the body's turned x axis
  cd.body = body;
  ColliderId c = scene.AddCollider(cd);
  scene.MovePosition(body, {3, 0, 0});
  scene.Step(0.02f);
  EXPECT_NEAR(scene.GetPose(c).position.x, 3, 1e-5f);
  EXPECT_NEAR(scene.GetPose(c).position.z, -1, 1e-5f);
  // The new pose reaches the collider at once, without a step.
  scene.SetBodyPose(body, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_NEAR(scene.GetPose(c).position.x, 1, 1e-5f);  // the offset is now along world x
  // The collider outlives its body: it stays at its last pose and no longer refers to a valid
  // body.
  scene.RemoveBody(body);
  EXPECT_FALSE(scene.GetBody(c).valid());
  scene.Step(0.02f);
  EXPECT_NEAR(scene.GetPose(c).position.x, 1, 1e-5f);
}

}  // namespace
}  // namespace tov
