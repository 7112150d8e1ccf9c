/*
 * Imitates playback without sound: a VoiceTable tracks the playing voices, and a list of records
 * keeps each start that succeeded. The setters look a voice up by id and do nothing when it is
 * unknown, stopped or ended. Advance moves the clock and the voices by the same step, so a
 * record's time is the sum of the steps made before its start. Records outlive their voices.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>

namespace tov {

std::vector<PlayRecord> NullAudioBackend::RecordsOf(std::string_view clip) const {
  std::vector<PlayRecord> out;
  for (const PlayRecord& r : records_)
    if (r.clip == clip) out.push_back(r);
  return out;
}

size_t NullAudioBackend::CountOf(std::string_view clip) const {
  return static_cast<size_t>(std::count_if(records_.begin(), records_.end(),
                                           [&](const PlayRecord& r) { return r.clip == clip; }));
}

VoiceId NullAudioBackend::StartVoice(const VoiceParams& params) {
  VoiceId id = table_.Start(params);
  // The table refuses a null clip with kNoVoice, so leaving here keeps the failed start out of the
  // records and guards the use of params.clip below.
  if (id == kNoVoice) return id;
  PlayRecord r;
  r.clip = params.clip->name();
  r.volume = params.volume;
  // The pitch as requested: the table clamps its own copy to 0..3, so the two can differ.
  r.pitch = params.pitch;
  r.oneShot = params.oneShot;
  r.loop = params.loop;
  r.mute = params.mute;
  r.time = clock_;
  r.source = params.sourceName;
  r.voice = id;
  records_.push_back(std::move(r));
  return id;
}

void NullAudioBackend::StopVoice(VoiceId voice) {
  table_.Stop(voice);
}
void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto* v = table_.Find(voice)) v->params.volume = std::max(0.0f, volume);
}
void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
  if (auto* v = table_.Find(voice)) v->params.pitch = std::clamp(pitch, 0.0f, 3.0f);
}
void NullAudioBackend::SetMute(VoiceId voice, bool mute) {
  if (auto* v = table_.Find(voice)) v->params.mute = mute;
}
void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (auto* v = table_.Find(voice)) v->params.loop = loop;
}
void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto* v = table_.Find(voice)) v->paused = paused;
}
void NullAudioBackend::Seek(VoiceId voice, double seconds) {
  if (auto* v = table_.Find(voice))
    v->position = std::clamp(seconds, 0.0, v->params.clip->duration());
}
bool NullAudioBackend::IsActive(VoiceId voice) const {
  return table_.Find(voice) != nullptr;
}
double NullAudioBackend::Position(VoiceId voice) const {
  const auto* v = table_.Find(voice);
  return v ? v->position : 0.0;
}
void NullAudioBackend::Advance(double realSeconds) {
  // Written as a negated comparison so that NaN, like a negative step, counts as zero.
  if (!(realSeconds >= 0)) realSeconds = 0;
  clock_ += realSeconds;
  table_.Advance(realSeconds);
}
float NullAudioBackend::VolumeOf(VoiceId voice) const {
  const auto* v = table_.Find(voice);
  return v ? v->params.volume : 0.0f;
}
bool NullAudioBackend::IsPaused(VoiceId voice) const {
  const auto* v = table_.Find(voice);
  return v && v->paused;
}

}  // namespace tov
