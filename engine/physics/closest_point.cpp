/*
 * Closest-point routines for points, segments and oriented boxes, with no state kept between
 * calls. The box routines move the query into the box's frame with the transpose of its axes,
 * which is the inverse only while those axes are orthonormal, clamp it there and map the result
 * back. ClosestPointOnShape treats every shape that is not a box as the segment p0..p1 thickened
 * by radius.
 */
#include "engine/physics/closest_point.h"

#include <algorithm>
#include <cmath>

namespace tov {

glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                                float* tOut) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment shorter than about 1e-6 counts as the point a, which avoids dividing by zero.
  float t = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  if (tOut) *tOut = t;
  return a + ab * t;
}

float ClosestPointsSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                  const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2) {
  constexpr float kEps = 1e-12f;
  glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    c1 = p1;
    c2 = p2;
    return glm::dot(c1 - c2, c1 - c2);
  }
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // For nearly parallel segments denom approaches zero and the quotient is meaningless; s = 0
      // is then a valid start, and t follows from it.
      s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is pinned to an end of the second segment, s no longer fits and is solved again for
      // that end point.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return glm::dot(c1 - c2, c1 - c2);
}

glm::vec3 ClosestPointOnBox(const WorldShape& box, const glm::vec3& p) {
  glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
  glm::vec3 clamped = glm::clamp(local, -box.halfExtents, box.halfExtents);
  // Returning p itself spares it the rounding of the trip through the box's frame.
  if (clamped == local) return p;
  return box.center + box.axes * clamped;
}

float SegmentBoxDistanceSquared(const WorldShape& box, const glm::vec3& a, const glm::vec3& b,
                                glm::vec3& onSegment, glm::vec3& onBox) {
  glm::mat3 inv = glm::transpose(box.axes);
  glm::vec3 la = inv * (a - box.center);
  glm::vec3 ld = inv * (b - a);
  const glm::vec3& h = box.halfExtents;

  // Two ends plus at most two face crossings on each of three axes make 8.
  float cuts[8];
  int n = 0;
  cuts[n++] = 0.0f;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(ld[k]) < 1e-12f) continue;
    for (float side : {-h[k], h[k]}) {
      float t = (side - la[k]) / ld[k];
      if (t > 0.0f && t < 1.0f) cuts[n++] = t;
    }
  }
  cuts[n++] = 1.0f;
  std::sort(cuts, cuts + n);

  float bestT = 0.0f, best = INFINITY;
  for (int i = 0; i + 1 < n; ++i) {
    float t0 = cuts[i], t1 = cuts[i + 1];
    // No face is crossed strictly inside a piece, so its midpoint tells for the whole piece which
    // side of each slab it is on.
    float mid = 0.5f * (t0 + t1);
    // On this piece every coordinate is either inside its slab (no term) or
    // beyond one face (a linear term), so the squared distance is quadratic.
    float sab = 0, sbb = 0;
    float alpha[3], beta[3];
    for (int k = 0; k < 3; ++k) {
      float v = la[k] + mid * ld[k];
      if (v > h[k])
        alpha[k] = la[k] - h[k], beta[k] = ld[k];
      else if (v < -h[k])
        alpha[k] = la[k] + h[k], beta[k] = ld[k];
      else
        alpha[k] = 0, beta[k] = 0;
      sab += alpha[k] * beta[k];
      sbb += beta[k] * beta[k];
    }
    // With h = 1, la = -3 and ld = 6 on x and zeros elsewhere, the first piece is 0..1/3: alpha =
    // -2, beta = 6, and 12/36 gives t = 1/3, where the segment enters the box. Without a linear
    // term the distance is constant, so t0 will do.
    float t = sbb > 1e-20f ? std::clamp(-sab / sbb, t0, t1) : t0;
    float d = 0;
    for (int k = 0; k < 3; ++k) {
      float v = alpha[k] + beta[k] * t;
      d += v * v;
    }
    if (d < best) best = d, bestT = t;
  }
  glm::vec3 lp = la + ld * bestT;
  glm::vec3 lq = glm::clamp(lp, -h, h);
  onSegment = a + (b - a) * bestT;
  onBox = box.center + box.axes * lq;
  glm::vec3 diff = lp - lq;
  return glm::dot(diff, diff);
}

glm::vec3 ClosestPointOnShape(const WorldShape& shape, const glm::vec3& p) {
  if (shape.type == ShapeType::Box) return ClosestPointOnBox(shape, p);
  glm::vec3 s = ClosestPointOnSegment(p, shape.p0, shape.p1);
  glm::vec3 v = p - s;
  float len2 = glm::dot(v, v);
  if (len2 <= shape.radius * shape.radius) return p;
  return s + v * (shape.radius / std::sqrt(len2));
}

}  // namespace tov
