#pragma once
#include <mutex>

#include "engine/audio/audio_backend.h"
#include "engine/audio/voice_table.h"

namespace tov {

// Software mixer: a backend whose voices advance as they are mixed. A
// device callback only calls Mix, on any thread; every operation locks.
// Mixing sums every active voice (clip sample × voice volume × master
// volume, mono clips to every output channel, stereo clips left/right to
// channels 0/1 and their average to further channels, pitch by linear
// interpolation) and keeps the sum below full scale with a peak limiter,
// so many overlapping sounds get quieter together instead of clipping.
class Mixer : public IAudioBackend {
 public:
  static constexpr float kLimiterCeiling = 0.98f;  // about -0.2 dBFS
  static constexpr float kLimiterRelease = 0.1f;   // seconds

  explicit Mixer(int sampleRate = AudioClip::kSampleRate);

  // Writes frames × channels interleaved floats (silence when nothing plays).
  void Mix(float* out, int frames, int channels);

  void SetMasterVolume(float volume);
  float masterVolume() const;
  int sampleRate() const { return sampleRate_; }
  size_t activeVoiceCount() const;

  VoiceId StartVoice(const VoiceParams& params) override;
  void StopVoice(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetMute(VoiceId voice, bool mute) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Seek(VoiceId voice, double seconds) override;
  bool IsActive(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void StopAll();

 private:
  void Limit(float* out, int frames, int channels);

  mutable std::mutex mutex_;
  float envelope_ = 0.0f;  // the limiter's hold on the recent peak
  VoiceTable table_;
  int sampleRate_;
  float master_ = 1.0f;
};

}  // namespace tov
