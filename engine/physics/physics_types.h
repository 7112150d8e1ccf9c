#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tov {

inline constexpr int kPhysicsLayerCount = 32;

// Identifies a collider or a body of one PhysicsScene. A slot is reused only
// after the step that reported the exits of its previous owner, and then with
// a new generation, so a stale id never names a newer collider.
struct ColliderId {
  static constexpr uint32_t kNone = 0xffffffffu;
  uint32_t slot = kNone;
  uint32_t generation = 0;
  bool valid() const { return slot != kNone; }
  friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

struct BodyId {
  static constexpr uint32_t kNone = 0xffffffffu;
  uint32_t slot = kNone;
  uint32_t generation = 0;
  bool valid() const { return slot != kNone; }
  friend bool operator==(const BodyId&, const BodyId&) = default;
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

// A collider's shape in its own (unscaled) frame. The pose scale stretches it
// the way a scene object's scale does: box extents per axis, a sphere by the
// largest axis, a capsule's radius by the larger of the two cross axes and its
// height by its own axis.
struct CollisionShape {
  ShapeType type = ShapeType::Box;
  glm::vec3 center{0.0f};       // offset from the pose origin, in the local frame
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float height = 2.0f;          // capsule, end to end including both caps
  int axis = 1;                 // capsule direction: 0 = x, 1 = y, 2 = z

  static CollisionShape Box(const glm::vec3& halfExtents, const glm::vec3& center = glm::vec3(0));
  static CollisionShape Sphere(float radius, const glm::vec3& center = glm::vec3(0));
  static CollisionShape Capsule(float radius, float height, int axis = 1,
                                const glm::vec3& center = glm::vec3(0));
};

// Inline: the collider sync builds every collider's shape every step.
inline CollisionShape CollisionShape::Box(const glm::vec3& halfExtents, const glm::vec3& center) {
  CollisionShape s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  s.center = center;
  return s;
}

inline CollisionShape CollisionShape::Sphere(float radius, const glm::vec3& center) {
  CollisionShape s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  s.center = center;
  return s;
}

inline CollisionShape CollisionShape::Capsule(float radius, float height, int axis,
                                              const glm::vec3& center) {
  CollisionShape s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.axis = axis;
  s.center = center;
  return s;
}

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

enum class BodyType : uint8_t { Kinematic, Dynamic };

enum class PhysicsEventType : uint8_t {
  TriggerExit,
  TriggerEnter,
  TriggerStay,
  CollisionExit,
  CollisionEnter,
  CollisionStay,
};

const char* PhysicsEventTypeName(PhysicsEventType t);

// One contact event of a step. `a` is the collider with the lower slot.
// For collisions, normal points from b towards a (the way a was pushed),
// point lies in the contact region and relativeVelocity is a's velocity minus
// b's at first touch. A side whose collider was removed before the step is
// flagged; its user handle is the one it had when it was removed.
struct PhysicsEvent {
  PhysicsEventType type = PhysicsEventType::TriggerEnter;
  ColliderId a, b;
  uint64_t userA = 0, userB = 0;
  bool removedA = false, removedB = false;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relativeVelocity{0.0f};
};

struct RayHit {
  ColliderId collider;
  uint64_t user = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace tov
