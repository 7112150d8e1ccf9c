#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/voice_table.h"

namespace tov {

// One play request as the null backend saw it.
struct PlayRecord {
  std::string clip;     // clip name
  float volume = 1.0f;  // gain the voice started with
  float pitch = 1.0f;
  bool oneShot = false;
  bool loop = false;
  bool mute = false;
  double time = 0;  // backend clock (real seconds advanced so far) at the start
  std::string source;
  VoiceId voice = kNoVoice;
};

// The backend of tests and headless runs: no sound, but voices advance by
// the frame's real time (Advance) and end at their clip's end unless they
// loop, and every start is recorded.
class NullAudioBackend : public IAudioBackend {
 public:
  const std::vector<PlayRecord>& records() const { return records_; }
  // Records of one clip name, in order.
  std::vector<PlayRecord> RecordsOf(std::string_view clip) const;
  size_t CountOf(std::string_view clip) const;
  void ClearRecords() { records_.clear(); }
  double clock() const { return clock_; }
  size_t activeVoiceCount() const { return table_.activeCount(); }
  const VoiceTable& voices() const { return table_; }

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
  void Advance(double realSeconds) override;
  // Current gain of a voice (0 for unknown voices), for tests of fades.
  float VolumeOf(VoiceId voice) const;
  bool IsPaused(VoiceId voice) const;

 private:
  VoiceTable table_;
  std::vector<PlayRecord> records_;
  double clock_ = 0;
};

}  // namespace tov
