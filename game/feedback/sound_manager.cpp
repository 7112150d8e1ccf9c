#include "game/feedback/sound_manager.h"

namespace tov {

void SoundManager::Awake() {
  if (!Instance) Instance.Reset(this);
}

// No catalogue yet: nothing to play.
void SoundManager::PlaySFX(SFX name, float vol, float time) {
  (void)name;
  (void)vol;
  (void)time;
}
void SoundManager::PlayMusic(SFX name, float vol) {
  (void)name;
  (void)vol;
}
void SoundManager::ShootSfx() {}
void SoundManager::ClaimCoin() {}
void SoundManager::DieSfx() {}
void SoundManager::PlayLoseClip(float vol) {
  (void)vol;
}
void SoundManager::PlayWinClip(float vol, float time) {
  (void)vol;
  (void)time;
}
void SoundManager::StopMusic() {}

TOV_REGISTER_COMPONENT(SoundManager)

}  // namespace tov
