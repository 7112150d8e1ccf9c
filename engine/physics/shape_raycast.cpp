/*
 * Finds where a ray first enters a sphere, capsule or box, and the outward normal there.
 * RaycastShape picks the helper by shape type, then applies maxDistance and writes the results.
 * Each helper first rejects an origin inside the shape, so only the entry point matters
 * afterwards.
 */
#include "engine/physics/shape_raycast.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/closest_point.h"

namespace tov {
namespace {

bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
  glm::vec3 m = o - c;
  // A unit d makes the quadratic t*t + 2*b*t + cc. From (-3, 0, 0) along +x at a unit sphere
  // around the origin, b = -3, cc = 8 and t = 2.
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  if (cc <= 0) return false;  // starts inside
  // The origin is outside and the ray is heading away from the center.
  if (b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return true;
}

bool RayCapsule(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& t,
                glm::vec3& n) {
  float r = s.radius;
  glm::vec3 axis = s.p1 - s.p0;
  float len2 = glm::dot(axis, axis);
  {
    glm::vec3 onSeg = ClosestPointOnSegment(o, s.p0, s.p1);
    if (glm::dot(o - onSeg, o - onSeg) <= r * r) return false;
  }
  float best = INFINITY;
  if (len2 > 1e-12f) {
    // Side of the infinite cylinder, kept where it lies between the caps.
    float len = std::sqrt(len2);
    glm::vec3 u = axis / len;
    glm::vec3 m = o - s.p0;
    // Dropping the parts along the axis turns the cylinder into a circle. dp is no longer of unit
    // length, so the quadratic keeps its factor a.
    glm::vec3 dp = d - u * glm::dot(d, u);
    glm::vec3 mp = m - u * glm::dot(m, u);
    float a = glm::dot(dp, dp), b = glm::dot(mp, dp), c = glm::dot(mp, mp) - r * r;
    if (a > 1e-12f) {
      float disc = b * b - a * c;
      if (disc >= 0) {
        float tc = (-b - std::sqrt(disc)) / a;
        float along = glm::dot(m + d * tc, u);
        if (tc >= 0 && along >= 0 && along <= len) best = tc;
      }
    }
  }
  float ts;
  // The nearest of side and cap hits is the entry, as the other crossings lie inside the capsule.
  if (RaySphere(s.p0, r, o, d, ts) && ts < best) best = ts;
  if (len2 > 1e-12f && RaySphere(s.p1, r, o, d, ts) && ts < best) best = ts;
  if (!std::isfinite(best)) return false;
  t = best;
  glm::vec3 hit = o + d * t;
  n = glm::normalize(hit - ClosestPointOnSegment(hit, s.p0, s.p1));
  return true;
}

bool RayBox(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& n) {
  glm::mat3 inv = glm::transpose(s.axes);
  glm::vec3 lo = inv * (o - s.center), ld = inv * d;
  const glm::vec3& h = s.halfExtents;
  if (std::abs(lo.x) <= h.x && std::abs(lo.y) <= h.y && std::abs(lo.z) <= h.z) return false;
  float tmin = 0, tmax = INFINITY;
  int face = -1;
  float faceSign = 0;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(ld[k]) < 1e-12f) {
      // A ray parallel to this pair of faces can hit only if it starts between them.
      if (lo[k] < -h[k] || lo[k] > h[k]) return false;
      continue;
    }
    float inv_d = 1.0f / ld[k];
    float t1 = (-h[k] - lo[k]) * inv_d, t2 = (h[k] - lo[k]) * inv_d;
    float sign = -1;
    if (t1 > t2) std::swap(t1, t2), sign = 1;
    // The last slab entered decides the face hit. With h = 1, lo = -3 and ld = 1, t1 is 2 and the
    // normal points to -k.
    if (t1 > tmin) tmin = t1, face = k, faceSign = sign;
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (face < 0) return false;
  t = tmin;
  glm::vec3 ln(0);
  ln[face] = faceSign;
  n = s.axes * ln;
  return true;
}

}  // namespace

bool RaycastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& dir,
                  float maxDistance, float& t, glm::vec3& normal) {
  float hitT;
  glm::vec3 n;
  bool hit = false;
  switch (shape.type) {
    case ShapeType::Sphere:
      hit = RaySphere(shape.center, shape.radius, origin, dir, hitT);
      if (hit) n = glm::normalize(origin + dir * hitT - shape.center);
      break;
    case ShapeType::Capsule:
      hit = RayCapsule(shape, origin, dir, hitT, n);
      break;
    case ShapeType::Box:
      hit = RayBox(shape, origin, dir, hitT, n);
      break;
  }
  // A miss leaves the caller's t and normal untouched.
  if (!hit || hitT > maxDistance) return false;
  t = hitT;
  normal = n;
  return true;
}

}  // namespace tov
