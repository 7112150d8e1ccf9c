/*
 * Turns playback calls and public fields of a scene object into voices on the audio system's
 * backend. Play replaces the one main voice, while PlayOneShot appends to a list that Prune clears
 * of ended voices. A voice is held when either the source or the listener is paused; the source
 * stores only its own pause flags, so lifting one pause leaves the other in force. Field writes
 * reach running voices through SyncVoices, which compares the fields with the values last sent.
 * OnEnable and OnDisable join and leave the system's list, through which listener and per-frame
 * updates arrive.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {
// std::clamp would let NaN through, so non-finite values are caught first and become silence.
float Clamp01(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float ClampPitch(float p) {
  return std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f;
}
}  // namespace

// Copies settings only. Voice ids, pause state, pending time and the cached system keep their
// defaults, so the copy cannot stop or steer the original's voices.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

AudioSystem* AudioSource::System() const {
  if (!system_) system_ = gameObject()->world().GetSystem<AudioSystem>();
  return system_;
}
IAudioBackend* AudioSource::Backend() const {
  AudioSystem* s = System();
  return s ? s->backend() : nullptr;
}

// Only the source's own volume is capped at 1; a one-shot scale may lift the product above it.
// Volume 0.5, scale 3 and listener 0.5 give 0.75; volume 1, scale 2 and listener 1 give 2.
float AudioSource::Gain(float scale) const {
  const AudioSystem* s = System();
  return Clamp01(volume) * std::max(0.0f, scale) * (s ? s->listenerVolume() : 1.0f);
}

void AudioSource::Prune() const {
  IAudioBackend* b = Backend();
  if (!b) {
    oneShots_.clear();
    return;
  }
  std::erase_if(oneShots_, [b](const OneShot& o) { return !b->IsActive(o.id); });
}

void AudioSource::FillVoice(VoiceParams& p) const {
  p.pitch = ClampPitch(pitch);
  p.mute = mute;
  p.sourceName = gameObject()->name;
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource: cannot play '" + clip->name() + "' on a disabled source", name());
    return;
  }
  IAudioBackend* b = Backend();
  if (!b) return;
  if (mainVoice_ != kNoVoice) b->StopVoice(mainVoice_);
  VoiceParams p;
  p.clip = clip;
  p.volume = Gain(1.0f);
  p.loop = loop;
  // Uses the start time left by SetTime. It is bounded again here because SetTime may have run
  // with no clip or with a longer one.
  p.startSeconds = std::min<double>(pendingTime_, clip->length());
  FillVoice(p);
  mainVoice_ = b->StartVoice(p);
  pendingTime_ = 0.0f;
  mainPaused_ = false;
  // Play resumes everything the source holds.
  for (OneShot& o : oneShots_)
    if (o.paused) {
      o.paused = false;
      b->SetPaused(o.id, System()->listenerPaused());
    }
  // Under a paused listener the voice is created but held; mainPaused_ stays false, so
  // ApplyListenerPause(false) releases it.
  if (System()->listenerPaused()) b->SetPaused(mainVoice_, true);
  sentVolume_ = volume;
  sentPitch_ = pitch;
  sentMute_ = mute;
  sentLoop_ = loop;
  sentListener_ = System()->listenerVolume();
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource: cannot play '" + c->name() + "' on a disabled source", name());
    return;
  }
  IAudioBackend* b = Backend();
  if (!b) return;
  Prune();
  const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  VoiceParams p;
  p.clip = c;
  p.volume = Gain(scale);
  p.oneShot = true;
  FillVoice(p);
  VoiceId id = b->StartVoice(p);
  if (id == kNoVoice) return;
  if (System()->listenerPaused()) b->SetPaused(id, true);
  // Keeps the scale, not the finished gain, so SyncVoices can recompute it: at scale 0.5 and
  // listener 1, a volume going from 0.8 to 0.4 takes the voice from 0.4 to 0.2.
  oneShots_.push_back({id, scale, false});
}

void AudioSource::Pause() {
  IAudioBackend* b = Backend();
  if (!b) return;
  Prune();
  if (mainVoice_ != kNoVoice && b->IsActive(mainVoice_)) {
    mainPaused_ = true;
    b->SetPaused(mainVoice_, true);
  }
  for (OneShot& o : oneShots_) {
    o.paused = true;
    b->SetPaused(o.id, true);
  }
}

void AudioSource::UnPause() {
  IAudioBackend* b = Backend();
  if (!b) return;
  Prune();
  // While the listener is paused, this clears the source's own flags but leaves the voices held;
  // the listener's resume then starts them.
  const bool held = System()->listenerPaused();
  if (mainVoice_ != kNoVoice && mainPaused_) {
    mainPaused_ = false;
    b->SetPaused(mainVoice_, held);
  }
  for (OneShot& o : oneShots_)
    if (o.paused) {
      o.paused = false;
      b->SetPaused(o.id, held);
    }
}

// Resets the state even without a backend. Because the ids are dropped, a second call in a row
// sends nothing more.
void AudioSource::Stop() {
  IAudioBackend* b = Backend();
  if (b) {
    if (mainVoice_ != kNoVoice) b->StopVoice(mainVoice_);
    for (const OneShot& o : oneShots_) b->StopVoice(o.id);
  }
  mainVoice_ = kNoVoice;
  mainPaused_ = false;
  oneShots_.clear();
  pendingTime_ = 0.0f;
}

// Looks at the source's own pause flags alone, so it can still read true while the listener is
// paused. After Prune the remaining one-shots are active and only their flags need testing.
bool AudioSource::isPlaying() const {
  IAudioBackend* b = Backend();
  if (!b) return false;
  if (mainVoice_ != kNoVoice && !mainPaused_ && b->IsActive(mainVoice_)) return true;
  Prune();
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [](const OneShot& o) { return !o.paused; });
}

bool AudioSource::isPaused() const {
  IAudioBackend* b = Backend();
  return b && mainVoice_ != kNoVoice && mainPaused_ && b->IsActive(mainVoice_);
}

// Without an active main voice this is the start time stored by SetTime, which Play and Stop reset
// to 0.
float AudioSource::time() const {
  IAudioBackend* b = Backend();
  if (b && mainVoice_ != kNoVoice && b->IsActive(mainVoice_))
    return static_cast<float>(b->Position(mainVoice_));
  return pendingTime_;
}

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Warning("AudioSource: refused time " + std::to_string(seconds), name());
    return;
  }
  if (clip) seconds = std::min(seconds, clip->length());
  IAudioBackend* b = Backend();
  if (b && mainVoice_ != kNoVoice && b->IsActive(mainVoice_))
    b->Seek(mainVoice_, seconds);
  else
    pendingTime_ = seconds;
}

size_t AudioSource::oneShotCount() const {
  Prune();
  return oneShots_.size();
}

void AudioSource::SetVolume(float v) {
  volume = Clamp01(v);
  SyncVoices();
}
void AudioSource::SetPitch(float p) {
  pitch = ClampPitch(p);
  SyncVoices();
}
void AudioSource::SetMute(bool m) {
  mute = m;
  SyncVoices();
}
void AudioSource::SetLoop(bool l) {
  loop = l;
  SyncVoices();
}

// Sends only the kinds of setting that changed, which keeps the per-frame call cheap. With volume
// 0.8 and listener 0.5, the main voice gets 0.4 and a one-shot of scale 0.5 gets 0.2. Without a
// backend the sent values stay as they were, so the change is still pending.
void AudioSource::SyncVoices() {
  IAudioBackend* b = Backend();
  if (!b) return;
  const float listener = System()->listenerVolume();
  const bool gainChanged = volume != sentVolume_ || listener != sentListener_;
  const bool pitchChanged = pitch != sentPitch_;
  const bool muteChanged = mute != sentMute_;
  const bool loopChanged = loop != sentLoop_;
  if (!gainChanged && !pitchChanged && !muteChanged && !loopChanged) return;
  Prune();
  auto push = [&](VoiceId id, float scale, bool main) {
    if (gainChanged) b->SetVolume(id, Gain(scale));
    if (pitchChanged) b->SetPitch(id, ClampPitch(pitch));
    if (muteChanged) b->SetMute(id, mute);
    if (loopChanged && main) b->SetLoop(id, loop);
  };
  if (mainVoice_ != kNoVoice && b->IsActive(mainVoice_)) push(mainVoice_, 1.0f, true);
  for (const OneShot& o : oneShots_) push(o.id, o.scale, false);
  sentVolume_ = volume;
  sentPitch_ = pitch;
  sentMute_ = mute;
  sentLoop_ = loop;
  sentListener_ = listener;
}

// Each voice gets the OR of both pauses: one held by Pause stays held when the listener resumes.
void AudioSource::ApplyListenerPause(bool listenerPaused) {
  IAudioBackend* b = Backend();
  if (!b) return;
  Prune();
  if (mainVoice_ != kNoVoice) b->SetPaused(mainVoice_, listenerPaused || mainPaused_);
  for (const OneShot& o : oneShots_) b->SetPaused(o.id, listenerPaused || o.paused);
}

void AudioSource::OnEnable() {
  if (AudioSystem* s = System()) s->Add(this);
  if (playOnAwake && clip) Play();
}

// The system's list holds raw pointers and drives SyncVoices every frame, so a disabled source has
// to take itself out.
void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* s = System()) s->Remove(this);
}

void AudioSource::OnDestroy() {
  Stop();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop);
}

TOV_REGISTER_COMPONENT(AudioSource)

std::string FieldCodec<AudioClipPtr>::Read(AudioClipPtr& v, const nlohmann::json& j,
                                           FieldReadContext&) {
  // An empty return string means success. Null clears the field, a wrong JSON type leaves v
  // untouched, and a failed load sets v to null and returns the error.
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  if (!j.is_string()) return codec_detail::TypeError("an audio clip name", j);
  std::string error;
  v = AudioClipLibrary::Get().Load(j.get<std::string>(), &error);
  return v ? std::string() : error;
}

// Stores the name alone, so reading it back needs a clip registered under that name or a file to
// load.
nlohmann::json FieldCodec<AudioClipPtr>::Write(const AudioClipPtr& v) {
  return v ? nlohmann::json(v->name()) : nlohmann::json();
}

}  // namespace tov
