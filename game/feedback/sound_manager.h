#pragma once
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/feedback/sfx.h"
#include "game/feedback/sound_prefab.h"

namespace tov {

// The game's one player of sound effects and music. Every other part plays
// sound through Instance. Effects are one-shots on the first child's audio
// source, music loops on the second child's. When it wakes the manager
// makes those two children if the scene did not give them, and loads the
// catalogue from content/sounds unless one was set beforehand.
//
// The stored switches "SoundOn" (effects) and "MusicOn" (music) are read at
// every request: 1 is on, and both default to on.
class SoundManager : public Component {
 public:
  static inline Ref<SoundManager> Instance;
  // A new window of the shot and coin limiters opens this long after the last one.
  static constexpr float kLimiterWindow = 0.1f;
  static constexpr int kLimiterExtraPlays = 3;  // after the first of a window
  static constexpr float kLimiterDelay = 0.03f;

  Ref<AudioSource> sfxPlayer;
  Ref<AudioSource> musicPlayer;
  SoundPrefab soundPrefab;
  // The catalogue file read when the manager wakes with an empty catalogue.
  std::string catalogue = SoundPrefab::kCataloguePath;
  float timerShoot = 0;
  int count = 0;
  float timerCoin = 0;
  int countCoin = 0;
  bool isChanging = false;

  void Awake() override;

  void PlaySFX(SFX name, float vol, float time);
  void PlaySFX(const AudioClipPtr& clip, float vol, float time);
  void ShootSfx();
  void ClaimCoin();
  void DieSfx();
  // A clip of the lose pool, at once.
  void PlayLoseClip(float vol);
  // A clip of the win pool, `time` seconds of game time later.
  void PlayWinClip(float vol, float time);

  void PlayMusic(SFX name, float vol);
  void PlayMusic(const AudioClipPtr& clip, float vol);
  void ChangeMusic(SFX name, float vol, bool noFade, bool useTime);
  // Turns the playing music down to 0.1 (it keeps playing).
  void StopMusic();
  void PauseMusic();
  void ContinueMusic();
  void StopSFX();
  bool IsMusicPlaying() const;
  // Sets the music volume and returns the one it had.
  float ChangeVolumn(float vol);

  static bool SoundOn();
  static bool MusicOn();

  static void Reflect(TypeBuilder<SoundManager>& t) {
    t.Field("catalogue", &SoundManager::catalogue);
  }

 private:
  // The limiter shared by shots and coins.
  void Limited(SFX name, float& timer, int& played);
  Routine PlayLater(AudioClipPtr clip, float vol, float delay);
  Routine CrossFade(AudioClipPtr clip, float vol);
  AudioSource* TakeSource(int childIndex, const char* name, bool music);
  float Now() const;
};

// The click every button of the screens plays (nothing without a sound manager).
void PlayClickSound();

}  // namespace tov
