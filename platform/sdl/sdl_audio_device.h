#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/mixer.h"

namespace tov {
class World;
}

namespace tov::sdl {

// The sound card behind the engine's Mixer: SDL's audio callback asks the
// mixer for the next block of float samples. When no device opens (no sound
// card, no driver) the game carries on silently with the null backend, whose
// voices still end on time.
class SdlAudioDevice {
 public:
  SdlAudioDevice() = default;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  ~SdlAudioDevice();

  // Opens the default output device for the mixer (stereo floats at the
  // mixer's rate) and starts it. False with the reason in `error`.
  bool Open(std::shared_ptr<Mixer> mixer, std::string& error);
  // Makes the device's mixer the world's audio backend, opening the device
  // first if needed (a later world reuses it). Without a device the world
  // keeps its null backend. Returns whether sound plays.
  bool AttachTo(World& world, std::string& error);
  void Close();

  bool isOpen() const { return device_ != 0; }
  // Stops or restarts the device's callback (application pause).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  Mixer* mixer() const { return mixer_.get(); }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Sample frames the callback has asked for so far.
  uint64_t framesMixed() const { return framesMixed_; }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);

  std::shared_ptr<Mixer> mixer_;
  uint32_t device_ = 0;
  int channels_ = 2;
  int sampleRate_ = 0;
  bool paused_ = false;
  bool subsystemStarted_ = false;
  std::atomic<uint64_t> framesMixed_ = 0;  // written by the device's thread
};

}  // namespace tov::sdl
