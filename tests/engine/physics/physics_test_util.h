/*
 * Builds poses, rotations, random shapes and ready-made scene objects for physics tests, and picks
 * events out of a scene by type. The random helpers draw from the caller's generator, so one seed
 * governs a whole test and each extra draw shifts the later ones.
 */
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <vector>

#include "engine/physics/physics_scene.h"

namespace tov::testing {

// glm's quaternion constructor takes w first, so the default rotation is the identity.
inline Pose At(const glm::vec3& p, const glm::quat& r = glm::quat(1, 0, 0, 0)) {
  Pose pose;
  pose.position = p;
  pose.rotation = r;
  return pose;
}

inline glm::quat AxisAngle(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

inline glm::quat RandomRotation(std::mt19937& rng) {
  std::normal_distribution<float> n(0.0f, 1.0f);
  // Four normal samples have no preferred direction in 4D, so normalizing them spreads rotations
  // evenly.
  glm::quat q(n(rng), n(rng), n(rng), n(rng));
  return glm::normalize(q);
}

inline CollisionShape RandomShape(std::mt19937& rng, float scale = 1.0f) {
  std::uniform_real_distribution<float> u(0.1f, 1.0f);
  switch (rng() % 3) {
    case 0:
      return CollisionShape::Box(glm::vec3(u(rng), u(rng), u(rng)) * scale);
    case 1:
      return CollisionShape::Sphere(u(rng) * scale);
    default: {
      float r = u(rng) * 0.6f * scale;
      // The height exceeds both caps by at least 0.2 * scale, so a straight section always
      // remains: r = 0.3 with a draw of 0.5 gives height 1.6.
      return CollisionShape::Capsule(r, 2 * r + u(rng) * 2 * scale, static_cast<int>(rng() % 3));
    }
  }
}

// A scene collider with an optional body in one call.
struct Thing {
  ColliderId collider;
  // Keeps its default value for Kind::Static.
  BodyId body;
};

enum class Kind { Static, Kinematic, Dynamic };

inline Thing AddThing(PhysicsScene& scene, const CollisionShape& shape, const glm::vec3& position,
                      Kind kind, bool trigger, int layer = 0, uint64_t user = 0) {
  Thing t;
  if (kind != Kind::Static) {
    BodyDesc bd;
    bd.type = kind == Kind::Dynamic ? BodyType::Dynamic : BodyType::Kinematic;
    bd.position = position;
    // The body comes first because the collider's description needs its id.
    t.body = scene.AddBody(bd);
  }
  ColliderDesc cd;
  cd.shape = shape;
  cd.pose = At(position);
  cd.isTrigger = trigger;
  cd.layer = layer;
  cd.user = user;
  cd.body = t.body;
  t.collider = scene.AddCollider(cd);
  return t;
}

inline std::vector<PhysicsEvent> EventsOf(const PhysicsScene& s, PhysicsEventType type) {
  std::vector<PhysicsEvent> out;
  for (auto& e : s.events())
    if (e.type == type) out.push_back(e);
  return out;
}

}  // namespace tov::testing
