/*
 * Turns a shoot animation event into a muzzle flash, a sound and a pooled bullet, skipping
 * whichever of these has no object to work with.
 */
#include "game/run/anim_event_component.h"

#include "game/feedback/sound_manager.h"
#include "game/run/character_pooling.h"
#include "game/run/player_character.h"

namespace tov {

void AnimEventComponent::Shoot() {
  if (ParticleSystem* flash = par.get()) flash->Play();
  if (SoundManager* sound = SoundManager::Instance.get()) sound->ShootSfx();
  CharacterPooling* pool = CharacterPooling::Instance();
  // Flash and sound have already played by now, so a shot without a pool or a free bullet is still
  // seen and heard.
  if (!pool) return;
  if (Bullet* bullet = pool->GetBullet())
    bullet->SetUp(playerCharacter.get(), nullptr, toTrans.get());
}

void AnimEventComponent::Reflect(TypeBuilder<AnimEventComponent>& t) {
  t.Field("playerCharacter", &AnimEventComponent::playerCharacter)
      .Field("toTrans", &AnimEventComponent::toTrans)
      .Field("par", &AnimEventComponent::par)
      .Method("Shoot", &AnimEventComponent::Shoot);
}

TOV_REGISTER_COMPONENT(AnimEventComponent)

}  // namespace tov
