#pragma once
#include <glm/glm.hpp>

#include "engine/physics/world_shape.h"

namespace tov {

// Closest point of segment a..b to p; t receives the segment parameter.
glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                                float* t = nullptr);

// Closest points c1 on p1..q1 and c2 on p2..q2; returns their squared distance.
float ClosestPointsSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                  const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2);

// Closest point of a box to p (p itself when inside).
glm::vec3 ClosestPointOnBox(const WorldShape& box, const glm::vec3& p);

// Squared distance between segment a..b and a box, with the closest points.
// Exact: the distance along the segment is piecewise quadratic, each piece is
// minimised in closed form.
float SegmentBoxDistanceSquared(const WorldShape& box, const glm::vec3& a, const glm::vec3& b,
                                glm::vec3& onSegment, glm::vec3& onBox);

// The point of the shape (surface or inside) closest to p: p itself when p is inside.
glm::vec3 ClosestPointOnShape(const WorldShape& shape, const glm::vec3& p);

}  // namespace tov
