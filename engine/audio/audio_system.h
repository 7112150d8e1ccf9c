#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine_system.h"

namespace tov {

class AudioSource;

// The audio of one World: the backend every source plays through (a
// NullAudioBackend until the front end sets another) and the per-frame
// upkeep. BeforeUpdate advances the backend by the frame's real time and
// pushes field changes of the enabled sources to their voices.
class AudioSystem : public EngineSystem {
 public:
  static constexpr int kOrder = 400;

  AudioSystem();

  IAudioBackend* backend() const { return backend_.get(); }
  // The null backend when it is the one in use, else nullptr.
  NullAudioBackend* nullBackend() const { return nullBackend_; }
  // Stops every voice of the old backend first. A null pointer restores a
  // fresh NullAudioBackend.
  void SetBackend(std::shared_ptr<IAudioBackend> backend);

  // Global listener volume in [0, 1] applied on top of every source.
  void SetListenerVolume(float v);
  float listenerVolume() const { return listenerVolume_; }
  // Pauses every voice of every source (application focus loss) or resumes
  // the ones it paused.
  void SetListenerPaused(bool paused);
  bool listenerPaused() const { return listenerPaused_; }

  void BeforeUpdate(World& world) override;

  void Add(AudioSource* s);
  void Remove(AudioSource* s);

 private:
  std::shared_ptr<IAudioBackend> backend_;
  NullAudioBackend* nullBackend_ = nullptr;
  std::vector<AudioSource*> sources_;
  float listenerVolume_ = 1.0f;
  bool listenerPaused_ = false;
};

// Static access in the engine style the game is written against.
struct AudioListener {
  static float volume();
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace tov
