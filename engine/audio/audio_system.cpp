/*
 * Holds the backend for a world's sources and passes listener changes and frame time on. Enabled
 * sources list themselves through Add and Remove; the setters and BeforeUpdate walk that list and
 * call into each source, which talks to the backend itself. Those calls must not add or remove
 * sources, as that would invalidate the running loop. AudioListener is a static front to the
 * current world's system: without one it reads volume 1 and not paused, and whatever is set is
 * dropped.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// Exists for its initializer, which registers the factory during static initialization.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterEngineSystem({AudioSystem::kOrder, [] { return std::make_unique<AudioSystem>(); }});
  return true;
}();

AudioSystem* CurrentSystem() {
  return World::HasCurrent() ? World::Current().GetSystem<AudioSystem>() : nullptr;
}

}  // namespace

// Installs the null backend, so backend_ is set from the start and BeforeUpdate can call it
// without a test.
AudioSystem::AudioSystem() {
  SetBackend(nullptr);
}

// The sources send their stop calls through backend(), so the loop must run while backend_ is
// still the old one.
void AudioSystem::SetBackend(std::shared_ptr<IAudioBackend> backend) {
  // Sources forget their voices: the new backend starts silent.
  for (AudioSource* s : sources_) s->Stop();
  if (!backend) {
    auto null = std::make_shared<NullAudioBackend>();
    nullBackend_ = null.get();
    backend_ = std::move(null);
    return;
  }
  nullBackend_ = dynamic_cast<NullAudioBackend*>(backend.get());
  backend_ = std::move(backend);
}

void AudioSystem::SetListenerVolume(float v) {
  listenerVolume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : listenerVolume_;
  for (AudioSource* s : sources_) s->SyncVoices();
}

void AudioSystem::SetListenerPaused(bool paused) {
  if (paused == listenerPaused_) return;
  listenerPaused_ = paused;
  for (AudioSource* s : sources_) s->ApplyListenerPause(paused);
}

void AudioSystem::BeforeUpdate(World& world) {
  backend_->Advance(world.unscaledDeltaTime());
  for (AudioSource* s : sources_) s->SyncVoices();
}

void AudioSystem::Add(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::Remove(AudioSource* s) {
  std::erase(sources_, s);
}

float AudioListener::volume() {
  AudioSystem* s = CurrentSystem();
  return s ? s->listenerVolume() : 1.0f;
}
void AudioListener::SetVolume(float v) {
  if (AudioSystem* s = CurrentSystem()) s->SetListenerVolume(v);
}
bool AudioListener::pause() {
  AudioSystem* s = CurrentSystem();
  return s && s->listenerPaused();
}
void AudioListener::SetPause(bool paused) {
  if (AudioSystem* s = CurrentSystem()) s->SetListenerPaused(paused);
}

}  // namespace tov
