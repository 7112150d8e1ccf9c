/*
 * Sums the voices of a table into an interleaved float buffer and limits the result. Mix clears
 * the buffer, steps each unpaused voice through its clip at the output rate, has the table drop
 * ended voices and finishes with Limit. The voice controls look a voice up by id and change what
 * the next Mix reads; for an id the table does not find, setters do nothing and Position gives 0.
 * Mix and the controls share one mutex, held for a whole buffer, so a change lands between
 * buffers.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace tov {

// A rate of 0 or less falls back to the clip rate, since Mix divides by sampleRate_.
Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kSampleRate) {}

void Mixer::SetMasterVolume(float v) {
  std::lock_guard lock(mutex_);
  master_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : master_;
}
float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}
size_t Mixer::activeVoiceCount() const {
  std::lock_guard lock(mutex_);
  return table_.activeCount();
}

void Mixer::Mix(float* out, int frames, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
  std::lock_guard lock(mutex_);
  const double frameSeconds = 1.0 / sampleRate_;
  for (VoiceTable::Voice& v : table_.voices()) {
    if (v.paused) continue;
    // Dereferenced without a test, so every voice in the table must have a clip.
    const AudioClip& clip = *v.params.clip;
    const double length = clip.duration();
    // Positions run in seconds, not clip frames. With the output at half of kSampleRate and pitch
    // 1, each output frame moves two clip frames on.
    const double step = frameSeconds * v.params.pitch;
    const float gain = v.params.mute ? 0.0f : v.params.volume * master_;
    // A muted voice skips the sampling but still moves its position, so it comes back where it
    // would have been.
    const bool audible = gain > 0.0f && clip.hasSampleData();
    const int64_t clipFrames = clip.samples();
    for (int f = 0; f < frames; ++f) {
      if (v.position >= length) {
        // fmod keeps the overshoot: 2.3 s in a 2 s loop goes on at 0.3. It gives NaN for a length
        // of 0, so such a voice ends even when looped.
        if (v.params.loop && length > 0)
          v.position = std::fmod(v.position, length);
        else
          break;  // removed below
      }
      if (audible) {
        const double at = v.position * AudioClip::kSampleRate;
        const int64_t i0 = std::min<int64_t>(static_cast<int64_t>(at), clipFrames - 1);
        int64_t i1 = i0 + 1;
        // After the last frame a loop blends into frame 0, and a single play repeats the last one.
        if (i1 >= clipFrames) i1 = v.params.loop ? 0 : i0;
        const float t = static_cast<float>(at - static_cast<double>(i0));
        // Linear blend: position 10.25 between values 0.4 and 0.8 gives 0.5.
        auto sampleAt = [&](int ch) {
          const float a = clip.Sample(i0, ch), b = clip.Sample(i1, ch);
          return a + (b - a) * t;
        };
        float* o = out + static_cast<size_t>(f) * static_cast<size_t>(channels);
        if (clip.channels() == 1) {
          const float s = sampleAt(0) * gain;
          for (int c = 0; c < channels; ++c) o[c] += s;
        } else {
          // A clip with more than two channels contributes its first two. Mono output takes their
          // mean, so 0.6 and 0.2 give 0.4; output channels past the second get that mean too.
          const float l = sampleAt(0) * gain, r = sampleAt(1) * gain;
          if (channels == 1) {
            o[0] += 0.5f * (l + r);
          } else {
            o[0] += l;
            o[1] += r;
            for (int c = 2; c < channels; ++c) o[c] += 0.5f * (l + r);
          }
        }
      }
      v.position += step;
    }
  }
  // Done after the loop, as removing voices inside it would disturb the iteration over
  // table_.voices().
  table_.RemoveEnded();
  Limit(out, frames, channels);
}

// A peak limiter with instant attack: the envelope is never below the
// frame's peak, so peak × ceiling / envelope never passes the ceiling. It
// lets go over kLimiterRelease seconds, which keeps the gain from pumping
// on every wave. Below the ceiling the mix passes untouched.
void Mixer::Limit(float* out, int frames, int channels) {
  // Decay factor for one frame: over kLimiterRelease seconds of quiet the envelope falls to 1/e,
  // about 0.37 of its value. envelope_ outlives the call, so a release carries on into the next
  // buffer.
  const float release = std::exp(-1.0f / (kLimiterRelease * static_cast<float>(sampleRate_)));
  for (int f = 0; f < frames; ++f) {
    float* o = out + static_cast<size_t>(f) * static_cast<size_t>(channels);
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(o[c]));
    if (!std::isfinite(peak)) {
      std::fill(o, o + channels, 0.0f);
      continue;
    }
    envelope_ = std::max(peak, envelope_ * release);
    if (envelope_ <= kLimiterCeiling) continue;
    // One gain for all channels of the frame keeps their balance. An envelope at twice the ceiling
    // halves each sample.
    const float gain = kLimiterCeiling / envelope_;
    for (int c = 0; c < channels; ++c) o[c] *= gain;
  }
}

VoiceId Mixer::StartVoice(const VoiceParams& params) {
  std::lock_guard lock(mutex_);
  return table_.Start(params);
}
void Mixer::StopVoice(VoiceId voice) {
  std::lock_guard lock(mutex_);
  table_.Stop(voice);
}
void Mixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  // No upper bound here: AudioSource can send more than 1 for a scaled one-shot, and Limit acts on
  // the sum.
  if (auto* v = table_.Find(voice)) v->params.volume = std::max(0.0f, volume);
}
void Mixer::SetPitch(VoiceId voice, float pitch) {
  std::lock_guard lock(mutex_);
  if (auto* v = table_.Find(voice)) v->params.pitch = std::clamp(pitch, 0.0f, 3.0f);
}
void Mixer::SetMute(VoiceId voice, bool mute) {
  std::lock_guard lock(mutex_);
  if (auto* v = table_.Find(voice)) v->params.mute = mute;
}
void Mixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (auto* v = table_.Find(voice)) v->params.loop = loop;
}
void Mixer::SetPaused(VoiceId voice, bool paused) {
  std::lock_guard lock(mutex_);
  if (auto* v = table_.Find(voice)) v->paused = paused;
}
void Mixer::Seek(VoiceId voice, double seconds) {
  std::lock_guard lock(mutex_);
  // Seeking to the very end is allowed: the next Mix that plays the voice wraps a loop to 0 and
  // ends any other.
  if (auto* v = table_.Find(voice))
    v->position = std::clamp(seconds, 0.0, v->params.clip->duration());
}
bool Mixer::IsActive(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return table_.Find(voice) != nullptr;
}
double Mixer::Position(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const auto* v = table_.Find(voice);
  return v ? v->position : 0.0;
}
void Mixer::StopAll() {
  std::lock_guard lock(mutex_);
  table_.StopAll();
}

}  // namespace tov
