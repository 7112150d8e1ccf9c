#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (hadOld_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

TEST(SdlAudioDevice, WithoutADeviceTheWorldKeepsItsSilentBackend) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  World world;
  sdl::SdlAudioDevice device;
  std::string error;
  EXPECT_FALSE(device.AttachTo(world, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(device.isOpen());
  EXPECT_NE(world.GetSystem<AudioSystem>()->nullBackend(), nullptr);
}

TEST(SdlAudioDevice, MixesPlayingVoicesIntoTheDevice) {
  // One file per process: test runs of other checkouts may share the folder.
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() /
      ("tovarin_audio_device_test_" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(out);
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
    World world;
    sdl::SdlAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.AttachTo(world, error)) << error;
    IAudioBackend* backend = world.GetSystem<AudioSystem>()->backend();
    ASSERT_EQ(backend, device.mixer());
    VoiceParams tone;
    tone.clip = AudioClip::CreateTone("tone", 440.0f, 0.5f, 0.5f);
    tone.loop = true;
    // The device has been asking since it opened, perhaps for a long stretch
    // of silence if this thread waited for a core: count from the voice on.
    const VoiceId voice = backend->StartVoice(tone);
    const uint64_t want = device.framesMixed() + 8192;
    const uint32_t start = SDL_GetTicks();
    while (device.framesMixed() < want && SDL_GetTicks() - start < 30000) SDL_Delay(5);
    EXPECT_GE(device.framesMixed(), want);
    EXPECT_TRUE(backend->IsActive(voice));  // looping
    // Paused, the callback stops asking.
    device.SetPaused(true);
    SDL_Delay(50);
    const uint64_t frozen = device.framesMixed();
    SDL_Delay(100);
    EXPECT_EQ(device.framesMixed(), frozen);
    device.Close();
  }
  // The disk driver wrote what the mixer made: stereo floats of the tone.
  std::ifstream f(out, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(f)),
                                std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  ASSERT_GE(samples.size(), 8192u);
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f, 0.05f);
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace tov
