#include "game/economy/effect_manager.h"

#include "game/feedback/sound_manager.h"

namespace tov {

void EffectManager::Start() {
  if (!Instance) Instance.Reset(this);
}

void EffectManager::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void EffectManager::PlayFireWork() {
  for (auto& f : fireworks)
    if (ParticleSystem* p = f.get()) p->Play();
}

void EffectManager::PlayFireWork2() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(SFX::firework, 1.0f, 0.0f);
  for (auto& f : fireworks2)
    if (ParticleSystem* p = f.get()) {
      p->gameObject()->SetActive(true);
      p->Play();
    }
}

void EffectManager::StopFireWork2() {
  for (auto& f : fireworks2)
    if (ParticleSystem* p = f.get()) p->gameObject()->SetActive(false);
}

void EffectManager::PlayFireWorkNew(glm::vec3 pos) {
  if (fireworks.size() <= 4) return;
  ParticleSystem* p = fireworks[4].get();
  if (!p) return;
  p->transform()->SetPosition(pos);
  p->Play(true);
}

TOV_REGISTER_COMPONENT(EffectManager)

}  // namespace tov
