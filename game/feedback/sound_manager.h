#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/feedback/sfx.h"

namespace tov {

// The game's one player of sound effects and music. The run calls it through
// Instance; the clip catalogue, the switches, the limiters and the music
// cross-fade come with the sound feature. Until then requests play nothing.
class SoundManager : public Component {
 public:
  static inline Ref<SoundManager> Instance;

  void Awake() override;

  void PlaySFX(SFX name, float vol, float time);
  void PlayMusic(SFX name, float vol);
  void ShootSfx();
  void ClaimCoin();
  void DieSfx();
  void PlayLoseClip(float vol);
  // A clip of the win pool, `time` seconds of game time later.
  void PlayWinClip(float vol, float time);
  // Turns the playing music down.
  void StopMusic();

  static void Reflect(TypeBuilder<SoundManager>& t) { (void)t; }
};

}  // namespace tov
