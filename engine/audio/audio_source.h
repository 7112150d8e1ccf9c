#pragma once
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace tov {

class AudioSystem;

// A player of clips on a scene object. The source's own clip plays as its
// main voice (Play, Pause, UnPause, Stop, time, loop); PlayOneShot adds
// independent voices that overlap freely and never loop. Changes of
// volume, pitch and mute apply to the voices already playing; loop applies
// to the main voice. Voices run on real time (a time scale of 0 does not
// stop sound). Disabling the source or its object stops all its voices.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;  // clamped to [0, 1]
  float pitch = 1.0f;   // clamped to [0, 3]; 0 holds the position
  bool loop = false;
  bool playOnAwake = true;  // plays the clip whenever the source becomes enabled
  bool mute = false;

  AudioSource() = default;
  AudioSource(const AudioSource& other);

  // Starts the clip from the beginning (restarting it when it plays).
  // Nothing without a clip.
  void Play();
  // An extra voice of `clip` at volume × volumeScale. Nothing for a null clip.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // Holds every voice where it is; isPlaying reads false until UnPause.
  void Pause();
  void UnPause();
  // Ends every voice, one-shots included; the time goes back to 0.
  void Stop();

  // A voice of this source (main or one-shot) is playing and not paused.
  bool isPlaying() const;
  // The main voice exists and is paused.
  bool isPaused() const;
  // Seconds into the main voice's clip; 0 when it is not playing.
  float time() const;
  // Seeks the main voice; when none plays, the next Play starts there.
  void SetTime(float seconds);

  void SetClip(AudioClipPtr c) { clip = std::move(c); }
  void SetVolume(float v);
  void SetPitch(float p);
  void SetMute(bool m);
  void SetLoop(bool l);

  // Pushes field changes made directly (volume, pitch, mute, loop) to the
  // playing voices. The audio system calls it every frame.
  void SyncVoices();
  VoiceId mainVoice() const { return mainVoice_; }
  size_t oneShotCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<AudioSource>& t);

 private:
  friend class AudioSystem;
  struct OneShot {
    VoiceId id = kNoVoice;
    float scale = 1.0f;
    bool paused = false;
  };
  AudioSystem* System() const;
  IAudioBackend* Backend() const;
  void Prune() const;
  float Gain(float scale) const;
  void FillVoice(VoiceParams& p) const;
  // The listener was paused or resumed: tell the backend what each voice should be.
  void ApplyListenerPause(bool listenerPaused);

  mutable AudioSystem* system_ = nullptr;
  VoiceId mainVoice_ = kNoVoice;
  bool mainPaused_ = false;
  mutable std::vector<OneShot> oneShots_;
  float pendingTime_ = 0.0f;
  // What the voices were last told, to notice direct field writes.
  float sentVolume_ = -1.0f, sentPitch_ = -1.0f, sentListener_ = -1.0f;
  bool sentMute_ = false, sentLoop_ = false;
};

// Clip fields in scene data name a clip of the AudioClipLibrary.
template <>
struct FieldCodec<AudioClipPtr> {
  static std::string Read(AudioClipPtr& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const AudioClipPtr& v);
};

}  // namespace tov
