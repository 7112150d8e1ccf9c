/*
 * Checks closest points, overlap, contact depth, raycasts and scaling of collision shapes against
 * results worked out by hand or by a second method. The closest-point tests go through a
 * PhysicsScene and its collider ids, while the others turn a local shape and a pose into a
 * WorldShape and pass that to the free functions. A contact depth of zero or more means the shapes
 * meet, and a negative one gives the size of the gap. Tables of cases name the current row with
 * SCOPED_TRACE, so a failure shows which shape broke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/closest_point.h"
#include "engine/physics/shape_contact.h"
#include "engine/physics/shape_raycast.h"
#include "tests/engine/physics/physics_test_util.h"

namespace tov {
namespace {

using testing::At;
using testing::AxisAngle;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// One table row: the shape is placed by the pose, and both query and expected are world-space
// points.
struct ClosestCase {
  const char* name;
  CollisionShape shape;
  Pose pose;
  glm::vec3 query;
  glm::vec3 expected;
};

TEST(PhysicsGeometry, ClosestPointOnEachShape) {
  // The box turned 45 degrees about y has a face normal along (s, 0, s), with s about 0.707. The
  // query (3, 0, 3) lies straight out along that normal, so the expected point is the centre of
  // that face, 1 from the origin.
  const float s = std::sqrt(0.5f);
  Pose scaled = At({0, 0, 0});
  scaled.scale = {2, 1, 1};
  // A capsule takes radius, full height and axis index, and the height includes both caps: radius
  // 0.5 and height 3 put the tips 1.5 from the centre. A query inside a shape expects itself back,
  // not a point on the surface.
  const ClosestCase cases[] = {
      {"sphere outside", CollisionShape::Sphere(1), At({1, 2, 3}), {1, 2, 8}, {1, 2, 4}},
      {"sphere inside", CollisionShape::Sphere(1), At({1, 2, 3}), {1.2f, 2, 3}, {1.2f, 2, 3}},
      {"sphere with center offset",
       CollisionShape::Sphere(0.5f, {0, 1, 0}),
       At({0, 0, 0}),
       {3, 1, 0},
       {0.5f, 1, 0}},
      {"capsule beside its side",
       CollisionShape::Capsule(0.5f, 3, 1),
       At({0, 0, 0}),
       {2, 0.5f, 0},
       {0.5f, 0.5f, 0}},
      {"capsule beyond its cap",
       CollisionShape::Capsule(0.5f, 3, 1),
       At({0, 0, 0}),
       {0, 5, 0},
       {0, 1.5f, 0}},
      {"capsule along z",
       CollisionShape::Capsule(0.5f, 3, 2),
       At({0, 0, 0}),
       {0, 0, -4},
       {0, 0, -1.5f}},
      {"capsule inside",
       CollisionShape::Capsule(0.5f, 3, 1),
       At({0, 0, 0}),
       {0.1f, 1, 0},
       {0.1f, 1, 0}},
      {"box face", CollisionShape::Box({1, 2, 3}), At({0, 0, 0}), {5, 1, 1}, {1, 1, 1}},
      {"box corner", CollisionShape::Box({1, 2, 3}), At({0, 0, 0}), {5, 5, -5}, {1, 2, -3}},
      {"box inside", CollisionShape::Box({1, 2, 3}), At({0, 0, 0}), {0.5f, -1, 2}, {0.5f, -1, 2}},
      {"box turned 45 degrees",
       CollisionShape::Box({1, 1, 1}),
       At({0, 0, 0}, AxisAngle(45, {0, 1, 0})),
       {3, 0, 3},
       {s, 0, s}},
      {"box scaled on x", CollisionShape::Box({1, 1, 1}), scaled, {5, 0, 0}, {2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    ColliderDesc d;
    d.shape = c.shape;
    d.pose = c.pose;
    // A new scene for each row keeps earlier colliders out of the result.
    ColliderId id = scene.AddCollider(d);
    ExpectNear(scene.ClosestPoint(id, c.query), c.expected);
  }
}

TEST(PhysicsGeometry, ClosestPointOfRemovedColliderIsRefusedWithMessage) {
  PhysicsScene scene;
  std::string message;
  scene.SetErrorHandler([&](const std::string& m) { message = m; });
  ColliderDesc d;
  ColliderId id = scene.AddCollider(d);
  scene.RemoveCollider(id);
  glm::vec3 p(3, 4, 5);
  // The refusal hands the query back unchanged, hence the exact comparison. A zero vector would
  // fail, because p has no zero component.
  EXPECT_EQ(scene.ClosestPoint(id, p), p);
  EXPECT_NE(message.find("ClosestPoint"), std::string::npos);
  EXPECT_NE(message.find("removed"), std::string::npos);
}

// Two unit cubes, the second turned about y by `angle`, its centre `gap` along x.
// The turned cube reaches sqrt(1/2) * cos(45 - angle) along x.
TEST(PhysicsGeometry, RotatedBoxesOverlapExactlyWhenTheirExtentsMeet) {
  for (float angle : {0.0f, 20.0f, 45.0f}) {
    // Gives 1.0 at 0 degrees, about 1.141 at 20 and about 1.207 at 45, where a corner of the
    // second cube points at the first.
    float reach = 0.5f + std::sqrt(0.5f) * std::cos(glm::radians(45.0f - angle));
    // One centimetre to either side of touching, so rounding at the exact boundary cannot decide
    // the result.
    for (float delta : {-0.01f, 0.01f}) {
      WorldShape a = MakeWorldShape(CollisionShape::Box({0.5f, 0.5f, 0.5f}), At({0, 0, 0}));
      WorldShape b = MakeWorldShape(CollisionShape::Box({0.5f, 0.5f, 0.5f}),
                                    At({reach + delta, 0, 0}, AxisAngle(angle, {0, 1, 0})));
      EXPECT_EQ(ShapesOverlap(a, b), delta < 0) << "angle " << angle << " delta " << delta;
      EXPECT_EQ(ComputeContact(a, b).depth >= 0, delta < 0);
    }
  }
}

TEST(PhysicsGeometry, EdgeOnEdgeBoxesThatNoFaceAxisSeparates) {
  // Two long bars crossing at right angles, one tilted: only an edge-edge
  // axis separates them.
  WorldShape a =
      MakeWorldShape(CollisionShape::Box({2, 0.1f, 0.1f}), At({0, 0, 0}, AxisAngle(45, {1, 0, 0})));
  float reach = 0.1f * std::sqrt(2.0f) * 2;  // both bars' half diagonals along y
  // The reach is about 0.283, so the bars overlap at 0.25 and are apart at 0.3.
  for (float y : {0.25f, 0.3f}) {
    WorldShape b = MakeWorldShape(CollisionShape::Box({0.1f, 0.1f, 2}),
                                  At({0, y, 0}, AxisAngle(45, {0, 0, 1})));
    EXPECT_EQ(ShapesOverlap(a, b), y < reach) << y;
  }
}

// Distance of two convex shapes by alternating projections: an independent
// way to know whether they meet and how far apart they are.
float ProjectionDistance(const WorldShape& a, const WorldShape& b) {
  glm::vec3 x = a.center, y = b.center;
  // The points close in on each other step by step, and slowly when the shapes barely meet, hence
  // the many rounds.
  for (int i = 0; i < 4000; ++i) {
    y = ClosestPointOnShape(b, x);
    x = ClosestPointOnShape(a, y);
  }
  // Each point belongs to its own shape, so apart from rounding this can overestimate the true
  // distance but not fall below it.
  return glm::length(x - y);
}

TEST(PhysicsGeometry, ContactAgreesWithIndependentDistanceOnRandomPairs) {
  // The fixed seed repeats the same pairs on each run of a build, so the index n printed on
  // failure identifies a pair.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-1.5f, 1.5f);
  int separated = 0, overlapping = 0;
  for (int n = 0; n < 600; ++n) {
    WorldShape a =
        MakeWorldShape(testing::RandomShape(rng), At({0, 0, 0}, testing::RandomRotation(rng)));
    WorldShape b = MakeWorldShape(testing::RandomShape(rng),
                                  At({pos(rng), pos(rng), pos(rng)}, testing::RandomRotation(rng)));
    float dist = ProjectionDistance(a, b);
    ShapeContact c = ComputeContact(a, b);
    // Distances from 1e-6 to 2e-3 fall in neither branch: there the projections may not have
    // settled, and the pair is not judged.
    if (dist > 2e-3f) {
      ++separated;
      EXPECT_FALSE(ShapesOverlap(a, b)) << n;
      EXPECT_LT(c.depth, 0) << n;
      // With a round shape the reported gap must match the distance. Between two boxes it may be
      // smaller, since a gap along one axis can fall short of the true distance: unit cubes with
      // centres (2, 2, 0) apart have a gap of 1 along x but are 1.414 apart.
      if (a.IsRound() || b.IsRound())
        EXPECT_NEAR(-c.depth, dist, 2e-3f) << n;
      else
        EXPECT_LE(-c.depth, dist + 2e-3f) << n;
    } else if (dist < 1e-6f) {
      ++overlapping;
      EXPECT_TRUE(ShapesOverlap(a, b)) << n;
      // Fatal, because the push below makes sense only with a depth that is not negative.
      ASSERT_GE(c.depth, 0) << n;
      // Pushing a out along the contact normal by the depth separates them.
      WorldShape moved = a;
      // The normal points the way a must move to leave b. The extra 1e-3 carries it past mere
      // touching, which could still count as overlap.
      moved.Translate(c.normal * (c.depth + 1e-3f));
      EXPECT_FALSE(ShapesOverlap(moved, b)) << n;
      EXPECT_NEAR(glm::length(c.normal), 1.0f, 1e-4f);
    }
  }
  // Guards against a hollow pass: both branches must have judged a fair share of the 600 pairs.
  EXPECT_GT(separated, 100);
  EXPECT_GT(overlapping, 100);
}

// Distance and normal are compared only when hit is true, so rows that miss fill them with zeros.
struct RayCase {
  const char* name;
  CollisionShape shape;
  Pose pose;
  glm::vec3 origin, dir;
  bool hit;
  float distance;
  glm::vec3 normal;
};

TEST(PhysicsGeometry, RayAgainstEachShape) {
  // Distances run from the ray origin to the near surface: the capsule centred at y = 5 has its
  // lower tip at 3.5, and the turned box shows an edge sqrt(2) before its centre. A ray starting
  // inside the sphere expects no hit.
  const RayCase cases[] = {
      {"sphere head on",
       CollisionShape::Sphere(1),
       At({0, 0, 5}),
       {0, 0, 0},
       {0, 0, 1},
       true,
       4,
       {0, 0, -1}},
      {"sphere missed",
       CollisionShape::Sphere(1),
       At({0, 1.01f, 5}),
       {0, 0, 0},
       {0, 0, 1},
       false,
       0,
       {}},
      {"sphere from inside",
       CollisionShape::Sphere(1),
       At({0, 0, 0.5f}),
       {0, 0, 0},
       {0, 0, 1},
       false,
       0,
       {}},
      {"capsule side",
       CollisionShape::Capsule(0.5f, 3, 1),
       At({3, 0, 0}),
       {0, 0.8f, 0},
       {1, 0, 0},
       true,
       2.5f,
       {-1, 0, 0}},
      {"capsule cap",
       CollisionShape::Capsule(0.5f, 3, 1),
       At({0, 5, 0}),
       {0, 0, 0},
       {0, 1, 0},
       true,
       3.5f,
       {0, -1, 0}},
      {"box face",
       CollisionShape::Box({1, 1, 1}),
       At({0, 0, 10}),
       {0.5f, 0.5f, 0},
       {0, 0, 1},
       true,
       9,
       {0, 0, -1}},
      {"box beyond reach",
       CollisionShape::Box({1, 1, 1}),
       At({0, 0, 200}),
       {0, 0, 0},
       {0, 0, 1},
       false,
       0,
       {}},
      {"turned box",
       CollisionShape::Box({1, 1, 1}),
       At({5, 0, 0}, AxisAngle(45, {0, 1, 0})),
       {0, 0, 0},
       {1, 0, 0},
       true,
       5 - std::sqrt(2.0f),
       {-std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorldShape w = MakeWorldShape(c.shape, c.pose);
    // No row expects -1, so a hit that fails to write its distance is caught.
    float t = -1;
    glm::vec3 n;
    // The limit of 100 is what makes the box at z = 200 a miss, as its near face is at 199.
    bool hit = RaycastShape(w, c.origin, c.dir, 100, t, n);
    ASSERT_EQ(hit, c.hit);
    if (!hit) continue;
    EXPECT_NEAR(t, c.distance, 1e-4f);
    // The turned box is hit on an edge: either face normal is right there.
    if (std::string(c.name) != "turned box") ExpectNear(n, c.normal);
  }
}

TEST(PhysicsGeometry, ShapeScaleFollowsTheObjectScale) {
  Pose p = At({0, 0, 0});
  // Three different factors show which one each shape uses. The sphere stays round by taking the
  // largest, 3.
  p.scale = {2, 3, 0.5f};
  WorldShape sphere = MakeWorldShape(CollisionShape::Sphere(1), p);
  EXPECT_FLOAT_EQ(sphere.radius, 3);
  WorldShape capsule = MakeWorldShape(CollisionShape::Capsule(0.5f, 2, 1), p);
  EXPECT_FLOAT_EQ(capsule.radius, 1);                        // larger of x and z scale
  EXPECT_FLOAT_EQ(glm::length(capsule.p1 - capsule.p0), 4);  // 2 * 3 minus both caps
  // The box scales per axis, and its local centre offset of (1, 1, 1) scales along with its half
  // extents.
  WorldShape box = MakeWorldShape(CollisionShape::Box({1, 1, 1}, {1, 1, 1}), p);
  ExpectNear(box.halfExtents, {2, 3, 0.5f});
  ExpectNear(box.center, {2, 3, 0.5f});
}

}  // namespace
}  // namespace tov
