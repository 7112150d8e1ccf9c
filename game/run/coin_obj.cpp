/*
 * Spins the coin by elapsed time, so a frame of 0.02 s turns it 2 degrees, and handles its pickup
 * with a sound, a hidden mesh and an effect, each skipped when not set.
 */
#include "game/run/coin_obj.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/feedback/sound_manager.h"

namespace tov {

void CoinObj::Start() {
  trans = transform();
}

void CoinObj::Update() {
  if (Transform* t = trans.get())
    t->Rotate({0.0f, kSpinDegreesPerSecond * Time::deltaTime(), 0.0f});
}

void CoinObj::OnTriggerEnter(Collider* other) {
  // isActived is never cleared here, so when several members touch the coin only the first gets
  // past this line.
  if (isActived || !other || !other->CompareTag("Character")) return;
  isActived = true;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->ClaimCoin();
  if (GameObject* mesh = meshObj.get()) mesh->SetActive(false);
  if (ParticleSystem* e = effect.get()) e->Play();
}

TOV_REGISTER_COMPONENT(CoinObj)

}  // namespace tov
