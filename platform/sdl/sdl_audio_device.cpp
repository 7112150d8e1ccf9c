/*
 * Plays a Mixer through an SDL output device. Open starts SDL's audio subsystem, opens the device
 * and lets it run; from then on SDL calls Callback on its own thread, which pulls float samples
 * out of mixer_. AttachTo gives that same mixer to a world's AudioSystem, so the world and the
 * callback work on one shared object. Close undoes Open step by step and copes with an Open that
 * got only halfway.
 */
#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov::sdl {

SdlAudioDevice::~SdlAudioDevice() {
  Close();
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  // A frame is one float for each channel: 8192 bytes of stereo are 8192 / (4 * 2) = 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float) * static_cast<size_t>(d->channels_));
  if (d->mixer_) {
    d->mixer_->Mix(reinterpret_cast<float*>(stream), frames, d->channels_);
  } else {
    std::memset(stream, 0, static_cast<size_t>(bytes));
  }
  d->framesMixed_ += static_cast<uint64_t>(frames);
}

bool SdlAudioDevice::Open(std::shared_ptr<Mixer> mixer, std::string& error) {
  Close();
  if (!mixer) {
    error = "no mixer to play";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio could not start: ") + SDL_GetError();
    return false;
  }
  subsystemStarted_ = true;
  mixer_ = std::move(mixer);
  SDL_AudioSpec want{};
  want.freq = mixer_->sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms at 44.1 kHz
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The mixer makes floats at its own rate; SDL converts for the device.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    Close();
    return false;
  }
  channels_ = have.channels;
  sampleRate_ = have.freq;
  paused_ = false;
  // SDL opens a device paused, so the callback first runs after this call, when channels_ is
  // already set.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SdlAudioDevice::AttachTo(World& world, std::string& error) {
  AudioSystem* audio = world.GetSystem<AudioSystem>();
  if (audio == nullptr) {
    error = "the world has no audio system";
    return false;
  }
  if (!isOpen() && !Open(std::make_shared<Mixer>(), error)) {
    Log::Warning("Sound is off: " + error, "audio");
    return false;
  }
  audio->SetBackend(mixer_);
  return true;
}

void SdlAudioDevice::SetPaused(bool paused) {
  paused_ = paused;
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Close() {
  // Closing the device ends its callback thread, so the mixer must not be released before this.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystemStarted_ = false;
  mixer_.reset();
}

}  // namespace tov::sdl
