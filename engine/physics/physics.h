#pragma once
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/camera/ray.h"

namespace tov {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

enum class QueryTriggerInteraction { Collide, Ignore };

// The physics of the current World, in the style of the engine API the game
// is written against. Queries see the objects where they are now (transform
// changes since the last step are synced first) and only enabled colliders
// of active objects; a ray starting inside a collider does not hit it.
struct Physics {
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = INFINITY, uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY,
                      uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
  }
  // Colliders overlapping the sphere, in the order of their physics slots
  // (registration order, freed slots being reused).
  static std::vector<Collider*> OverlapSphere(
      const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Kept until one of the two is destroyed.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);
  static void SyncTransforms();
};

}  // namespace tov
