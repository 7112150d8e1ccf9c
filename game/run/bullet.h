#pragma once
#include <glm/glm.hpp>

#include "engine/core/field_codec.h"
#include "engine/physics/rigidbody.h"

namespace tov {

class PlayerCharacter;

// A pooled bullet: flies straight at bulletSpeed and ends at its first
// contact of any kind, or after `timer` seconds, going back to the pool.
class Bullet : public Component {
 public:
  TransformRef trans;
  Ref<PlayerCharacter> playerCharacter;  // who fired it
  Ref<Rigidbody> rb;
  glm::vec3 dir{0.0f};
  bool isDeactive = false;  // it has already hit an enemy
  float timer = 0.3f;       // lifetime in seconds

  void SetUp(PlayerCharacter* own, Transform* fr, Transform* t);
  void Active();
  void DisableBullet();

  void OnTriggerEnter(Collider* other) override;

  static void Reflect(TypeBuilder<Bullet>& t);

 private:
  Routine Lifetime();
};

}  // namespace tov
