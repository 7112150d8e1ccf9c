#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/physics/physics_link.h"

namespace tov {

// A physics body for its object and the colliders on it and below it.
// Kinematic bodies go where they are put (transform moves or MovePosition);
// dynamic ones fall with gravity, keep their velocity and are pushed out of
// solid colliders, and the engine writes their pose back into the transform
// after each physics step. The fields take effect at the next physics step.
// While the component is disabled its colliders take no part in physics.
class Rigidbody : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  // Moves the body there during the next physics step (swept, for contacts).
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  glm::vec3 position() const;
  glm::quat rotation() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("mass", &Rigidbody::mass);
  }

 private:
  friend class PhysicsSystem;
  struct Pending {
    bool velocitySet = false, move = false, turn = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  Fresh<int32_t> entry_{};
  Fresh<Pending> pending_;
  glm::vec3 velocity_{0.0f};
};

}  // namespace tov
