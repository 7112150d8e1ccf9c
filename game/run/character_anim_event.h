#pragma once
#include "engine/core/field_codec.h"

namespace tov {

class PlayerCharacter;

// On a member's model: receives the run clip's footstep event. Without a
// member set, it takes the one two levels up.
class CharacterAnimEvent : public Component {
 public:
  Ref<PlayerCharacter> character;

  void Start() override;
  void OnAnimEvent_Footstep() {}

  static void Reflect(TypeBuilder<CharacterAnimEvent>& t);
};

}  // namespace tov
