/*
 * Tests the events the physics scene reports per step, using the scene directly and without game
 * objects. A test places colliders, calls Step and reads events(), which holds the last step's
 * events only; a change to layers, ignored pairs, enabled state or membership shows up there at
 * the following step. Most of the cases put shapes on top of each other from the start, so that
 * the rules alone decide whether a pair is reported. The last part runs a crowded scene twice and
 * compares event logs and positions exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

#include "tests/engine/physics/physics_test_util.h"

namespace tov {
namespace {

using testing::AddThing;
using testing::At;
using testing::EventsOf;
using testing::Kind;
using testing::Thing;

// Keeps dynamic bodies from falling, so that overlaps stay as they were placed unless a test moves
// something.
PhysicsSettings NoGravity() {
  PhysicsSettings s;
  s.gravity = glm::vec3(0);
  return s;
}

// The one event of the pair (a, b) in the last step, or none.
std::vector<PhysicsEventType> PairEvents(const PhysicsScene& scene, ColliderId x, ColliderId y) {
  // Accepts the ids in either order, so callers need not know which collider has the lower slot.
  // An empty result means that the pair was not reported at all.
  std::vector<PhysicsEventType> out;
  for (auto& e : scene.events())
    if ((e.a == x && e.b == y) || (e.a == y && e.b == x)) out.push_back(e.type);
  return out;
}

TEST(PhysicsTriggerEvents, EnterStayExitFollowTheOverlap) {
  // A sphere of radius 0.5 slides along x through a box trigger of half size 1:
  // they overlap while |x| <= 1.5.
  PhysicsScene scene(NoGravity());
  Thing trigger = AddThing(scene, CollisionShape::Box({1, 1, 1}), {0, 0, 0}, Kind::Static, true);
  Thing ball = AddThing(scene, CollisionShape::Sphere(0.5f), {-3, 0, 0}, Kind::Kinematic, false);
  bool wasInside = false;
  int enters = 0, exits = 0;
  for (int k = 1; k <= 24; ++k) {
    // Steps of 0.25 are exact in floating point, so x is exactly -1.5 at k = 6 and 1.5 at k = 18.
    // The ball enters at the first, stays through the second and exits at k = 19 with x = 1.75;
    // shapes that just touch count as overlapping.
    float x = -3 + 0.25f * k;
    scene.MovePosition(ball.body, {x, 0, 0});
    scene.Step(0.02f);
    bool inside = std::abs(x) <= 1.5f;
    std::vector<PhysicsEventType> expected;
    // At most one of the three conditions holds, and none of them when the ball was outside and
    // still is, which leaves the list empty.
    if (inside && !wasInside) expected = {PhysicsEventType::TriggerEnter};
    if (inside && wasInside) expected = {PhysicsEventType::TriggerStay};
    if (!inside && wasInside) expected = {PhysicsEventType::TriggerExit};
    EXPECT_EQ(PairEvents(scene, trigger.collider, ball.collider), expected) << "x = " << x;
    enters += inside && !wasInside;
    exits += !inside && wasInside;
    wasInside = inside;
  }
  // The per-step checks compare with a model of the overlap; these totals make sure the model
  // itself went in and out once.
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

TEST(PhysicsTriggerEvents, EventsCarryBothUserHandlesWithLowerSlotFirst) {
  PhysicsScene scene(NoGravity());
  Thing first = AddThing(scene, CollisionShape::Sphere(1), {0, 0, 0}, Kind::Static, true, 0, 111);
  Thing second =
      AddThing(scene, CollisionShape::Sphere(1), {0.5f, 0, 0}, Kind::Kinematic, false, 0, 222);
  scene.Step(0.02f);
  // The size is asserted before the first event is read, because an empty list would make the
  // access below invalid.
  ASSERT_EQ(scene.events().size(), 1u);
  const PhysicsEvent& e = scene.events()[0];
  EXPECT_EQ(e.a, first.collider);
  EXPECT_EQ(e.b, second.collider);
  EXPECT_EQ(e.userA, 111u);
  EXPECT_EQ(e.userB, 222u);
}

// Which pairs interact: a trigger pair needs a body on either side; a solid
// pair needs a dynamic body on either side.
TEST(PhysicsTriggerEvents, PairRulesForEveryKindOfCollider) {
  struct Side {
    Kind kind;
    bool trigger;
  };
  const Side sides[] = {{Kind::Static, false},   {Kind::Static, true},   {Kind::Kinematic, false},
                        {Kind::Kinematic, true}, {Kind::Dynamic, false}, {Kind::Dynamic, true}};
  // Runs all 36 ordered combinations, so each mixed pair is tried with either side in the lower
  // slot. Each gets a scene of its own, so no contact is carried over.
  for (const Side& a : sides)
    for (const Side& b : sides) {
      PhysicsScene scene(NoGravity());
      Thing ta = AddThing(scene, CollisionShape::Sphere(1), {0, 0, 0}, a.kind, a.trigger);
      // Radius 1 on both sides at a distance of 1 always overlaps, so a missing event can only
      // come from the pair rules.
      Thing tb = AddThing(scene, CollisionShape::Sphere(1), {1, 0, 0}, b.kind, b.trigger);
      scene.Step(0.02f);
      bool anyTrigger = a.trigger || b.trigger;
      bool anyBody = a.kind != Kind::Static || b.kind != Kind::Static;
      bool anyDynamic = a.kind == Kind::Dynamic || b.kind == Kind::Dynamic;
      std::vector<PhysicsEventType> expected;
      // A trigger on either side decides the type: a dynamic solid against a trigger gives a
      // trigger event, never a collision. Two static triggers, or a static and a kinematic solid,
      // give nothing.
      if (anyTrigger && anyBody) expected = {PhysicsEventType::TriggerEnter};
      if (!anyTrigger && anyDynamic) expected = {PhysicsEventType::CollisionEnter};
      EXPECT_EQ(PairEvents(scene, ta.collider, tb.collider), expected)
          << "a kind " << int(a.kind) << " trigger " << a.trigger << ", b kind " << int(b.kind)
          << " trigger " << b.trigger;
    }
}

TEST(PhysicsTriggerEvents, LayerMatrixSilencesPairsAndEndsOngoingContacts) {
  PhysicsScene scene(NoGravity());
  Thing zone = AddThing(scene, CollisionShape::Box({1, 1, 1}), {0, 0, 0}, Kind::Static, true, 3);
  Thing hero = AddThing(scene, CollisionShape::Sphere(0.5f), {0, 0, 0}, Kind::Kinematic, false, 8);
  Thing other =
      AddThing(scene, CollisionShape::Sphere(0.5f), {0.2f, 0, 0}, Kind::Kinematic, false, 9);
  // Set as (8, 3) and read back as (3, 8): the order of the layers makes no difference.
  scene.IgnoreLayerCollision(8, 3);
  EXPECT_TRUE(scene.GetIgnoreLayerCollision(3, 8));
  EXPECT_FALSE(scene.GetIgnoreLayerCollision(3, 9));
  scene.Step(0.02f);
  EXPECT_TRUE(PairEvents(scene, zone.collider, hero.collider).empty());
  EXPECT_EQ(PairEvents(scene, zone.collider, other.collider),
            std::vector{PhysicsEventType::TriggerEnter});

  // Lifting the rule while the two overlap starts a fresh contact, so the hero gets an enter
  // although nobody moved.
  scene.IgnoreLayerCollision(3, 8, false);
  scene.Step(0.02f);
  EXPECT_EQ(PairEvents(scene, zone.collider, hero.collider),
            std::vector{PhysicsEventType::TriggerEnter});

  // Moving a collider onto an ignored layer ends its contact.
  scene.SetLayer(other.collider, 8);
  // With layers 8 and 3 ignored again both contacts end in the same step, the hero's because of
  // the matrix and the other one's because it has just joined layer 8.
  scene.IgnoreLayerCollision(8, 3);
  scene.Step(0.02f);
  EXPECT_EQ(PairEvents(scene, zone.collider, hero.collider),
            std::vector{PhysicsEventType::TriggerExit});
  EXPECT_EQ(PairEvents(scene, zone.collider, other.collider),
            std::vector{PhysicsEventType::TriggerExit});
}

TEST(PhysicsTriggerEvents, LayerMatrixRefusesLayersOutsideTheRange) {
  PhysicsScene scene;
  std::string message;
  scene.SetErrorHandler([&](const std::string& m) { message = m; });
  scene.IgnoreLayerCollision(2, 32);
  EXPECT_NE(message.find("32"), std::string::npos);
  // Checks the whole row, so a layer of 32 that was wrapped round to 0 or written to some
  // neighbouring entry would be noticed.
  for (int other = 0; other < kPhysicsLayerCount; ++other)
    EXPECT_FALSE(scene.GetIgnoreLayerCollision(2, other));
}

TEST(PhysicsTriggerEvents, IgnoredPairStaysSilentWhileOthersTouch) {
  // A crowd member's body and its blocker overlap all the time and must not
  // see each other, while both still meet a third collider.
  PhysicsScene scene(NoGravity());
  // All three colliders are triggers and two have bodies, so every pair here would be reported if
  // it were not ignored.
  Thing body =
      AddThing(scene, CollisionShape::Capsule(0.3f, 1.5f), {0, 0, 0}, Kind::Kinematic, true);
  Thing blocker =
      AddThing(scene, CollisionShape::Sphere(0.4f), {0, 0.2f, 0}, Kind::Kinematic, true);
  // The wall covers z from 0.2 to 0.4; the capsule reaches 0.3 and the sphere 0.4, so both touch
  // it.
  Thing wall = AddThing(scene, CollisionShape::Box({1, 1, 0.1f}), {0, 0, 0.3f}, Kind::Static, true);
  scene.IgnoreCollision(body.collider, blocker.collider);
  EXPECT_TRUE(scene.GetIgnoreCollision(blocker.collider, body.collider));
  scene.Step(0.02f);
  EXPECT_TRUE(PairEvents(scene, body.collider, blocker.collider).empty());
  EXPECT_EQ(PairEvents(scene, body.collider, wall.collider),
            std::vector{PhysicsEventType::TriggerEnter});
  EXPECT_EQ(PairEvents(scene, blocker.collider, wall.collider),
            std::vector{PhysicsEventType::TriggerEnter});

  // The pair has overlapped since the start, but counts as new from the step that first sees it:
  // enter, not stay. Ignoring it again then ends it with an exit.
  scene.IgnoreCollision(body.collider, blocker.collider, false);
  scene.Step(0.02f);
  EXPECT_EQ(PairEvents(scene, body.collider, blocker.collider),
            std::vector{PhysicsEventType::TriggerEnter});
  scene.IgnoreCollision(body.collider, blocker.collider, true);
  scene.Step(0.02f);
  EXPECT_EQ(PairEvents(scene, body.collider, blocker.collider),
            std::vector{PhysicsEventType::TriggerExit});
}

TEST(PhysicsTriggerEvents, DisabledColliderEndsItsContactsWithExit) {
  PhysicsScene scene(NoGravity());
  Thing zone = AddThing(scene, CollisionShape::Box({1, 1, 1}), {0, 0, 0}, Kind::Static, true);
  Thing hero = AddThing(scene, CollisionShape::Sphere(0.5f), {0, 0, 0}, Kind::Kinematic, false);
  scene.Step(0.02f);
  scene.SetEnabled(hero.collider, false);
  scene.Step(0.02f);
  auto exits = EventsOf(scene, PhysicsEventType::TriggerExit);
  ASSERT_EQ(exits.size(), 1u);
  // The flags tell a removed collider from one that merely stopped touching. A disabled collider
  // still exists, so both stay false.
  EXPECT_FALSE(exits[0].removedA || exits[0].removedB);
  scene.Step(0.02f);
  // The exit is given once; a contact that has ended leaves no events in later steps.
  EXPECT_TRUE(scene.events().empty());
  scene.SetEnabled(hero.collider, true);
  scene.Step(0.02f);
  EXPECT_EQ(PairEvents(scene, zone.collider, hero.collider),
            std::vector{PhysicsEventType::TriggerEnter});
  // A disabled body silences all of its colliders the same way.
  scene.SetBodyEnabled(hero.body, false);
  scene.Step(0.02f);
  EXPECT_EQ(PairEvents(scene, zone.collider, hero.collider),
            std::vector{PhysicsEventType::TriggerExit});
}

TEST(PhysicsTriggerEvents, RemovedColliderExitIsFlaggedAndKeepsItsHandle) {
  PhysicsScene scene(NoGravity());
  Thing zone = AddThing(scene, CollisionShape::Box({1, 1, 1}), {0, 0, 0}, Kind::Static, true, 0, 5);
  Thing hero =
      AddThing(scene, CollisionShape::Sphere(0.5f), {0, 0, 0}, Kind::Kinematic, false, 0, 77);
  scene.Step(0.02f);
  // The id becomes invalid at once, while the exit waits for the next step. Until then the scene
  // must remember the slot and the user handle for that event.
  scene.RemoveCollider(hero.collider);
  EXPECT_FALSE(scene.IsValid(hero.collider));
  // A collider made before the next step never takes the removed one's slot.
  Thing newcomer =
      AddThing(scene, CollisionShape::Sphere(0.5f), {0, 0, 0}, Kind::Kinematic, false, 0, 88);
  EXPECT_NE(newcomer.collider.slot, hero.collider.slot);
  scene.Step(0.02f);
  auto exits = EventsOf(scene, PhysicsEventType::TriggerExit);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].a, zone.collider);
  EXPECT_EQ(exits[0].b, hero.collider);
  EXPECT_FALSE(exits[0].removedA);
  EXPECT_TRUE(exits[0].removedB);
  // The handle is the one given when the collider was added, so a listener can still find out what
  // has gone.
  EXPECT_EQ(exits[0].userB, 77u);
  EXPECT_EQ(PairEvents(scene, zone.collider, newcomer.collider),
            std::vector{PhysicsEventType::TriggerEnter});

  // After that step the slot may be reused, under a new generation.
  Thing later = AddThing(scene, CollisionShape::Sphere(0.5f), {9, 0, 0}, Kind::Kinematic, false);
  EXPECT_EQ(later.collider.slot, hero.collider.slot);
  // Slot numbers alone cannot tell the two apart. The ids differ in their generation, so an old id
  // stays invalid after its slot has been taken again.
  EXPECT_NE(later.collider, hero.collider);
  EXPECT_FALSE(scene.IsValid(hero.collider));
}

TEST(PhysicsTriggerEvents, StaleIdsAreRefusedWithAMessage) {
  PhysicsScene scene;
  std::vector<std::string> messages;
  scene.SetErrorHandler([&](const std::string& m) { messages.push_back(m); });
  Thing t = AddThing(scene, CollisionShape::Sphere(1), {0, 0, 0}, Kind::Kinematic, false);
  scene.RemoveCollider(t.collider);
  scene.RemoveBody(t.body);
  scene.SetPose(t.collider, At({1, 1, 1}));
  scene.MovePosition(t.body, {1, 1, 1});
  scene.RemoveCollider(t.collider);
  // The first two removals are valid and report nothing; the three calls after them each use a
  // removed id and give one message. The count must be right before the messages are read by
  // index.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_NE(messages[0].find("SetPose"), std::string::npos);
  EXPECT_NE(messages[1].find("MovePosition"), std::string::npos);
  EXPECT_NE(messages[2].find("RemoveCollider"), std::string::npos);
}

TEST(PhysicsTriggerEvents, BadShapeValuesAreReportedAndMadeUsable) {
  PhysicsScene scene;
  std::string message;
  scene.SetErrorHandler([&](const std::string& m) { message = m; });
  ColliderDesc d;
  d.shape = CollisionShape::Sphere(-2);
  ColliderId id = scene.AddCollider(d);
  EXPECT_NE(message.find("radius is negative"), std::string::npos);
  // A negative radius is used by its size, so -2 becomes 2, and the collider is added all the
  // same.
  EXPECT_FLOAT_EQ(scene.GetShape(id)->radius, 2);
  d.shape = CollisionShape::Capsule(NAN, 2, 7);
  message.clear();
  id = scene.AddCollider(d);
  EXPECT_NE(message.find("radius is not a finite number"), std::string::npos);
  // The handler keeps only the last message, so the bad radius and the bad axis must both be named
  // in the same one.
  EXPECT_NE(message.find("axis 7"), std::string::npos);
  EXPECT_TRUE(std::isfinite(scene.GetWorldShape(id).radius));
}

TEST(PhysicsTriggerEvents, StepRefusesNonPositiveTime) {
  PhysicsScene scene;
  std::string message;
  scene.SetErrorHandler([&](const std::string& m) { message = m; });
  AddThing(scene, CollisionShape::Sphere(1), {0, 0, 0}, Kind::Dynamic, false);
  // NaN needs its own case: every ordered comparison with it is false, so a check for dt <= 0
  // alone would let it through.
  for (float dt : {0.0f, -0.02f, NAN}) {
    // Cleared for each value, so that a message left from the one before cannot satisfy the check.
    message.clear();
    scene.Step(dt);
    EXPECT_NE(message.find("Step"), std::string::npos);
  }
}

TEST(PhysicsEventOrder, GroupedByTypeThenOrderedByPair) {
  // Several pairs start, continue and end in the same steps.
  PhysicsScene scene(NoGravity());
  std::vector<Thing> zones, movers;
  for (int i = 0; i < 4; ++i)
    zones.push_back(
        AddThing(scene, CollisionShape::Box({1, 1, 1}), {i * 10.0f, 0, 0}, Kind::Static, true));
  Thing floor =
      AddThing(scene, CollisionShape::Box({50, 0.5f, 50}), {0, -5, 0}, Kind::Static, false);
  for (int i = 0; i < 4; ++i)
    movers.push_back(AddThing(scene, CollisionShape::Sphere(0.5f),
                              {i * 10.0f + (i % 2 ? 0.0f : 5.0f), 0, 0}, Kind::Kinematic, false));
  // The floor's top is at y = -4.5 and the sphere's lowest point at -4.7, so this contact exists
  // from the first step and continues in the second.
  Thing faller = AddThing(scene, CollisionShape::Sphere(0.5f), {3, -4.2f, 0}, Kind::Dynamic, false);
  (void)floor;
  scene.Step(0.02f);
  // Swap which movers are inside their zones, keep the faller resting.
  for (int i = 0; i < 4; ++i)
    scene.MovePosition(movers[i].body, {i * 10.0f + (i % 2 ? 5.0f : 0.0f), 0, 0});
  // Added between the steps inside the first zone, which gives one enter more than the swapped
  // movers do. It also overlaps a mover, but two kinematic solids make no event.
  Thing second =
      AddThing(scene, CollisionShape::Sphere(0.5f), {0.3f, 0, 0}, Kind::Kinematic, false);
  (void)second;
  (void)faller;
  scene.Step(0.02f);
  const auto& ev = scene.events();
  // Two exits, three enters and one continuing collision make the six events counted below.
  ASSERT_GE(ev.size(), 6u);
  auto rank = [](const PhysicsEvent& e) {
    return std::make_tuple(static_cast<int>(e.type), std::min(e.a.slot, e.b.slot),
                           std::max(e.a.slot, e.b.slot));
  };
  // Strictly less, not less or equal: besides the order this shows that no pair is reported twice
  // with the same type.
  for (size_t i = 1; i < ev.size(); ++i) EXPECT_LT(rank(ev[i - 1]), rank(ev[i])) << i;
  for (auto& e : ev) EXPECT_LT(e.a.slot, e.b.slot);
  // Movers 1 and 3 leave their zones. Movers 0 and 2 enter theirs, and with the added sphere that
  // makes three enters.
  EXPECT_EQ(EventsOf(scene, PhysicsEventType::TriggerExit).size(), 2u);
  EXPECT_EQ(EventsOf(scene, PhysicsEventType::TriggerEnter).size(), 3u);
  EXPECT_EQ(EventsOf(scene, PhysicsEventType::CollisionStay).size(), 1u);
}

// A busy scene: falling bodies onto steps, kinematic movers, triggers.
std::vector<std::tuple<int, uint32_t, uint32_t>> RunBusyScene(
    std::vector<glm::vec3>& finalPositions) {
  // The fixed seed makes both runs build the same scene. Results are compared between two runs of
  // one program and not with stored numbers, so a change to the scene needs no new expected
  // values.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> u(-4, 4);
  PhysicsScene scene;
  for (int i = 0; i < 10; ++i)
    AddThing(scene, CollisionShape::Box({1.5f, 0.1f, 1}), {u(rng), i * 0.4f - 2, i * 1.5f},
             Kind::Static, false);
  for (int i = 0; i < 10; ++i)
    AddThing(scene, CollisionShape::Box({1, 2, 0.2f}), {u(rng), 0, u(rng) * 3}, Kind::Static, true);
  std::vector<Thing> falling, movers;
  for (int i = 0; i < 40; ++i)
    falling.push_back(AddThing(scene, testing::RandomShape(rng, 0.4f),
                               {u(rng), 3 + u(rng), u(rng) * 2 + 8}, Kind::Dynamic,
                               rng() % 4 == 0));
  for (int i = 0; i < 30; ++i)
    movers.push_back(AddThing(scene, CollisionShape::Capsule(0.3f, 1.2f),
                              {u(rng), 0, -8.0f + i * 0.2f}, Kind::Kinematic, rng() % 2 == 0));
  std::vector<std::tuple<int, uint32_t, uint32_t>> log;
  for (int step = 0; step < 150; ++step) {
    for (size_t i = 0; i < movers.size(); ++i) {
      glm::vec3 p = scene.GetBodyPosition(movers[i].body);
      // Each mover goes 0.1 along z per step, 15 units in all, while swaying a little in x. Adding
      // i shifts the sway so that neighbours do not move in step.
      scene.MovePosition(movers[i].body, p + glm::vec3(0.02f * std::sin(step * 0.1f + i), 0, 0.1f));
    }
    scene.Step(0.02f);
    // Events are logged in the order the scene gives them, so the comparison of two logs covers
    // their order as well as their content.
    for (auto& e : scene.events()) log.emplace_back(int(e.type), e.a.slot, e.b.slot);
  }
  // Whatever the caller passed in is replaced. The positions follow the order in which the falling
  // bodies were added.
  finalPositions.clear();
  for (auto& f : falling) finalPositions.push_back(scene.GetBodyPosition(f.body));
  return log;
}

TEST(PhysicsDeterminism, SameInputsGiveSameEventsAndPositions) {
  std::vector<glm::vec3> p1, p2;
  auto log1 = RunBusyScene(p1);
  auto log2 = RunBusyScene(p2);
  // Makes sure there was enough going on, as two empty logs would be equal too.
  EXPECT_GT(log1.size(), 200u);
  EXPECT_EQ(log1, log2);
  ASSERT_EQ(p1.size(), p2.size());
  // Compared without any tolerance: the same inputs must give the very same floats, since even a
  // tiny difference can grow from step to step.
  for (size_t i = 0; i < p1.size(); ++i) EXPECT_EQ(p1[i], p2[i]) << i;
}

}  // namespace
}  // namespace tov
