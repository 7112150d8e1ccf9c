#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

namespace tov {

using VoiceId = uint64_t;
constexpr VoiceId kNoVoice = 0;

// What a voice is asked to play.
struct VoiceParams {
  AudioClipPtr clip;
  float volume = 1.0f;  // linear gain, already including the source's settings
  float pitch = 1.0f;   // playback rate
  bool loop = false;
  bool oneShot = false;
  bool mute = false;
  double startSeconds = 0;  // position in the clip to start from
  std::string sourceName;   // object name of the playing source, for records and logs
};

// Where sound goes: the mixer behind the audio device, or the null backend
// of tests and headless runs. A voice is one playing clip; it ends by itself
// at the clip's end unless it loops. Calls with an unknown or ended voice
// are ignored.
class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // kNoVoice when the clip is null.
  virtual VoiceId StartVoice(const VoiceParams& params) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetMute(VoiceId voice, bool mute) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void Seek(VoiceId voice, double seconds) = 0;
  // Started and not yet ended or stopped (a paused voice is active).
  virtual bool IsActive(VoiceId voice) const = 0;
  // Seconds into the clip; 0 for unknown voices.
  virtual double Position(VoiceId voice) const = 0;
  // Once per frame with the frame's real seconds. Backends whose voices run
  // on the device clock ignore it.
  virtual void Advance(double realSeconds) { (void)realSeconds; }
};

}  // namespace tov
