#pragma once
#include "engine/core/field_codec.h"
#include "engine/particles/particle_system.h"

namespace tov {

class PlayerCharacter;

// On a member's model: the shoot clip's event fires a bullet from the muzzle.
class AnimEventComponent : public Component {
 public:
  Ref<PlayerCharacter> playerCharacter;
  TransformRef toTrans;     // the muzzle point
  Ref<ParticleSystem> par;  // muzzle flash

  void Shoot();

  static void Reflect(TypeBuilder<AnimEventComponent>& t);
};

}  // namespace tov
