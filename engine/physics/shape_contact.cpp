/*
 * Finds how two world-space shapes meet, or just whether they do. Spheres and capsules are both
 * handled as a core segment p0-p1 with a radius, so three pairings cover everything: round-round,
 * round-box and box-box. ComputeContact picks the pairing and returns normal, depth and point,
 * while ShapesOverlap takes shorter paths through the same geometry for a yes or no.
 */
#include "engine/physics/shape_contact.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/closest_point.h"

namespace tov {
namespace {

constexpr float kTiny = 1e-6f;

// Expects a unit vector. Switching to the y axis once v lies close to x keeps the cross product
// well away from zero: v = (1, 0, 0) gives (0, 0, 1).
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
  glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

// Used when two cores touch, so the gap gives no direction.
glm::vec3 FallbackNormal(const WorldShape& a, const WorldShape& b) {
  glm::vec3 da = a.p1 - a.p0, db = b.p1 - b.p0;
  // Crossing cores separate fastest along the direction perpendicular to both. The product
  // vanishes when the cores are parallel or one has no length, and the steps below take over.
  glm::vec3 c = glm::cross(da, db);
  glm::vec3 towardA = a.center - b.center;
  if (glm::dot(c, c) > 1e-10f) {
    c = glm::normalize(c);
    return glm::dot(c, towardA) < 0 ? -c : c;
  }
  glm::vec3 axis = glm::dot(da, da) > 1e-10f   ? glm::normalize(da)
                   : glm::dot(db, db) > 1e-10f ? glm::normalize(db)
                                               : glm::vec3(0);
  // Removing the part along the axis leaves a sideways push. For two point cores the axis is zero
  // and this is simply the offset between the centers.
  glm::vec3 side = towardA - axis * glm::dot(towardA, axis);
  if (glm::dot(side, side) > 1e-10f) return glm::normalize(side);
  if (glm::dot(axis, axis) > 0) return AnyPerpendicular(axis);
  return {0, 1, 0};
}

ShapeContact RoundRound(const WorldShape& a, const WorldShape& b) {
  glm::vec3 ca, cb;
  float d2 = ClosestPointsSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
  ShapeContact c;
  float d = std::sqrt(d2);
  c.normal = d > kTiny ? (ca - cb) / d : FallbackNormal(a, b);
  // Radii of 0.5 with cores 0.8 apart give depth 0.2; cores 1.2 apart give -0.2, a gap. The point
  // is halfway between the two surfaces along the normal.
  c.depth = a.radius + b.radius - d;
  c.point = 0.5f * ((ca - c.normal * a.radius) + (cb + c.normal * b.radius));
  return c;
}

// a is round, b is a box.
ShapeContact RoundBox(const WorldShape& a, const WorldShape& box) {
  glm::vec3 onSeg, onBox;
  float d2 = SegmentBoxDistanceSquared(box, a.p0, a.p1, onSeg, onBox);
  ShapeContact c;
  // The nearest points give a direction only while the core stays outside the box.
  if (d2 > kTiny * kTiny) {
    float d = std::sqrt(d2);
    c.normal = (onSeg - onBox) / d;
    c.depth = a.radius - d;
    c.point = 0.5f * (onBox + onSeg - c.normal * a.radius);
    return c;
  }
  // The core reaches into the box: find the shortest way out over the box
  // faces and the planes through the core and each box axis.
  glm::mat3 inv = glm::transpose(box.axes);
  // The box axes are orthonormal, so the transpose is the inverse and brings the core into the
  // box's frame.
  glm::vec3 l0 = inv * (a.p0 - box.center), l1 = inv * (a.p1 - box.center);
  glm::vec3 dir = l1 - l0;
  glm::vec3 axes[6];
  int n = 0;
  for (int k = 0; k < 3; ++k) axes[n++] = glm::vec3(k == 0, k == 1, k == 2);
  // A sphere's core has no direction, so it is tested against the three face axes alone.
  if (glm::dot(dir, dir) > 1e-10f)
    for (int k = 0; k < 3; ++k) {
      glm::vec3 x = glm::cross(dir, glm::vec3(k == 0, k == 1, k == 2));
      float len = glm::length(x);
      if (len > 1e-5f) axes[n++] = x / len;
    }
  float best = INFINITY;
  glm::vec3 bestAxis(0, 1, 0);
  for (int i = 0; i < n; ++i) {
    const glm::vec3& L = axes[i];
    float half = glm::dot(box.halfExtents, glm::abs(L));
    float s0 = glm::dot(l0, L), s1 = glm::dot(l1, L);
    float lo = std::min(s0, s1), hi = std::max(s0, s1);
    // With half = 1, radius 0.5 and a point core at 0.8, up is 0.7 and down is 2.3, so the shape
    // leaves along +L.
    float up = half - lo + a.radius;    // push along +L
    float down = hi + half + a.radius;  // push along -L
    // Face axes win near-ties so resting contacts keep a steady normal.
    float bias = i < 3 ? 0.0f : 1e-4f;
    if (up + bias < best) best = up + bias, bestAxis = L;
    if (down + bias < best) best = down + bias, bestAxis = -L;
  }
  c.normal = box.axes * bestAxis;
  c.depth = best;
  // The core end lying furthest against the normal is the deepest; stepping back by the radius
  // reaches the surface.
  glm::vec3 deepest = glm::dot(a.p0, c.normal) <= glm::dot(a.p1, c.normal) ? a.p0 : a.p1;
  c.point = deepest - c.normal * a.radius;
  return c;
}

// Holds the smallest overlap among the axes tested; a negative value means that axis separates the
// boxes.
struct SatResult {
  float overlap;
  glm::vec3 normal;  // from b towards a
};

// Separating axis test of two boxes over the 15 candidate axes. With
// earlyOut the first separating axis ends the test.
SatResult BoxBoxSat(const WorldShape& a, const WorldShape& b, bool earlyOut) {
  glm::vec3 t = b.center - a.center;
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      // The small addend widens the projected extents slightly, so rounding on face axes leans
      // towards overlap.
      ar[i][j] = std::abs(r[i][j]) + 1e-6f;
    }
  const glm::vec3& ha = a.halfExtents;
  const glm::vec3& hb = b.halfExtents;
  SatResult best{INFINITY, {0, 1, 0}};
  auto consider = [&](float overlap, const glm::vec3& axis, float dist, bool edge) {
    // An edge axis must win clearly, which keeps face normals steady: against a face overlap of
    // 0.1, an edge overlap of 0.099 becomes about 0.1011 and loses. Negative overlaps stay
    // unbiased, so the sign remains reliable.
    float biased = edge && overlap > 0 ? overlap * 1.02f + 1e-4f : overlap;
    if (biased < best.overlap) {
      best.overlap = biased;
      // t runs from a to b, so a positive dist means b lies on the +axis side and the normal must
      // be flipped to point towards a.
      best.normal = dist > 0 ? -axis : axis;
    }
  };
  for (int i = 0; i < 3; ++i) {
    float dist = glm::dot(t, a.axes[i]);
    float rb = hb.x * ar[i][0] + hb.y * ar[i][1] + hb.z * ar[i][2];
    float ov = ha[i] + rb - std::abs(dist);
    consider(ov, a.axes[i], dist, false);
    // Earlier overlaps were not negative, so best already holds this one.
    if (earlyOut && ov < 0) return best;
  }
  for (int j = 0; j < 3; ++j) {
    float dist = glm::dot(t, b.axes[j]);
    float ra = ha.x * ar[0][j] + ha.y * ar[1][j] + ha.z * ar[2][j];
    float ov = ra + hb[j] - std::abs(dist);
    consider(ov, b.axes[j], dist, false);
    if (earlyOut && ov < 0) return best;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      glm::vec3 axis = glm::cross(a.axes[i], b.axes[j]);
      float len = glm::length(axis);
      // Parallel edges have no usable cross product, and the face axes already cover that case.
      if (len < 1e-5f) continue;
      axis /= len;
      float ra = 0, rb = 0;
      for (int k = 0; k < 3; ++k) {
        ra += ha[k] * std::abs(glm::dot(a.axes[k], axis));
        rb += hb[k] * std::abs(glm::dot(b.axes[k], axis));
      }
      float dist = glm::dot(t, axis);
      float ov = ra + rb - std::abs(dist);
      consider(ov, axis, dist, true);
      if (earlyOut && ov < 0) return best;
    }
  return best;
}

ShapeContact BoxBox(const WorldShape& a, const WorldShape& b) {
  SatResult s = BoxBoxSat(a, b, false);
  ShapeContact c;
  c.normal = s.normal;
  c.depth = s.overlap;
  // Contact point: the middle of a's corners that reach deepest into b,
  // pulled onto b.
  float minProj = INFINITY;
  glm::vec3 corners[8];
  for (int k = 0; k < 8; ++k) {
    glm::vec3 sgn((k & 1) ? 1.f : -1.f, (k & 2) ? 1.f : -1.f, (k & 4) ? 1.f : -1.f);
    corners[k] = a.center + a.axes * (sgn * a.halfExtents);
    minProj = std::min(minProj, glm::dot(corners[k], c.normal));
  }
  // The tolerance grows with the box so that a face lying flat counts all four of its corners, and
  // their average is the face center. The lowest corner always passes, so count is at least 1.
  float tol = 1e-3f * (glm::length(a.halfExtents) + 1e-3f);
  glm::vec3 sum(0);
  int count = 0;
  for (auto& p : corners)
    if (glm::dot(p, c.normal) <= minProj + tol) sum += p, ++count;
  c.point = ClosestPointOnBox(b, sum / static_cast<float>(count));
  return c;
}

}  // namespace

ShapeContact ComputeContact(const WorldShape& a, const WorldShape& b) {
  if (a.IsRound() && b.IsRound()) return RoundRound(a, b);
  if (a.IsRound()) return RoundBox(a, b);
  if (b.IsRound()) {
    // RoundBox wants the round shape first. Swapping the arguments reverses only the normal; depth
    // and point do not depend on the order.
    ShapeContact c = RoundBox(b, a);
    c.normal = -c.normal;
    return c;
  }
  return BoxBox(a, b);
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (a.IsRound() && b.IsRound()) {
    float r = a.radius + b.radius;
    // Two spheres need just their centers. Comparing squared distances here and below avoids the
    // square root.
    if (a.type == ShapeType::Sphere && b.type == ShapeType::Sphere) {
      glm::vec3 d = a.center - b.center;
      return glm::dot(d, d) <= r * r;
    }
    glm::vec3 ca, cb;
    return ClosestPointsSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb) <= r * r;
  }
  if (a.IsRound() || b.IsRound()) {
    const WorldShape& round = a.IsRound() ? a : b;
    const WorldShape& box = a.IsRound() ? b : a;
    if (round.type == ShapeType::Sphere) {
      glm::vec3 q = ClosestPointOnBox(box, round.center);
      glm::vec3 d = q - round.center;
      return glm::dot(d, d) <= round.radius * round.radius;
    }
    glm::vec3 s, q;
    return SegmentBoxDistanceSquared(box, round.p0, round.p1, s, q) <= round.radius * round.radius;
  }
  return BoxBoxSat(a, b, true).overlap >= 0;
}

}  // namespace tov
