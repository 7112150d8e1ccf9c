// A short played session of the game's sounds, mixed by the real device
// code into SDL's disk driver, and the file it writes measured. The mix is
// kept next to the test program (sounds/session_mix.wav) for listening.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "game/feedback/sound_manager.h"
#include "platform/sdl/sdl_audio_device.h"

namespace tov {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path OutputFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::temp_directory_path() : exe.parent_path()) / "sounds";
}

void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels,
              int rate) {
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<uint32_t>(samples.size() * sizeof(float));
  f.write("RIFF", 4);
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(3);  // float samples
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 4));
  u16(static_cast<uint16_t>(channels * 4));
  u16(32);
  f.write("data", 4);
  u32(bytes);
  f.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// Sets an environment variable for the length of a scope.
struct ScopedEnv {
  ScopedEnv(const char* n, const char* v) : name(n) {
    if (const char* old = std::getenv(n)) previous = old, had = true;
    setenv(n, v, 1);
  }
  ~ScopedEnv() {
    if (had)
      setenv(name, previous.c_str(), 1);
    else
      unsetenv(name);
  }
  const char* name;
  std::string previous;
  bool had = false;
};

TEST(SoundSessionMix, APlayedSessionReachesTheDeviceAudibleAndUnclipped) {
  const auto raw = std::filesystem::temp_directory_path() /
                   ("tovarin_session_mix_" + std::to_string(::getpid()) + ".raw");
  PlayerPrefs::UseFreshMemoryStore();
  int channels = 0, rate = 0;
  uint64_t leadIn = 0;
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", raw.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "2");
    World world;
    // The manager loads the game's own catalogue from content/sounds.
    auto* sound = world.CreateGameObject("SoundManager")->AddComponent<SoundManager>();
    ASSERT_TRUE(sound->soundPrefab.errors.empty())
        << ::testing::PrintToString(sound->soundPrefab.errors);
    sdl::SdlAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.AttachTo(world, error)) << error;
    channels = device.channels();
    rate = device.sampleRate();
    // What the device wrote before the session's first frame is cut off below.
    leadIn = device.framesMixed();

    // Menu music and a tap on play; the run starts with its theme, the crowd
    // shoots and collects coins, enemies fall, the crowd climbs, and the win.
    struct Cue {
      float at;
      std::function<void()> play;
    };
    const std::vector<Cue> cues = {
        {0.0f, [&] { sound->PlayMusic(SFX::menutheme, 1.0f); }},
        {0.5f, [&] { sound->PlaySFX(SFX::homeClick, 1.0f, 0.0f); }},
        {0.6f, [&] { sound->PlaySFX(SFX::openGame, 1.0f, 0.0f); }},
        {0.7f, [&] { sound->PlayMusic(SFX::theme, 0.5f); }},
        {3.2f, [&] { sound->PlaySFX(SFX::firework, 0.8f, 0.0f); }},
        {3.4f, [&] { sound->PlayWinClip(1.0f, 0.0f); }},
    };
    size_t next = 0;
    const int frames = static_cast<int>(4.5f / kFrame);
    for (int f = 0; f < frames; ++f) {
      const float t = f * kFrame;
      while (next < cues.size() && cues[next].at <= t) cues[next++].play();
      if (t > 1.4f && t < 2.6f) {
        for (int shooter = 0; shooter < 30; ++shooter) sound->ShootSfx();
        if (f % 6 == 0) sound->ClaimCoin();
        if (f % 10 == 0) sound->DieSfx();
      }
      if (t > 2.6f && t < 3.2f && f % 5 == 0) sound->PlaySFX(SFX::hitStairSfx, 1.0f, 0.0f);
      world.Step(kFrame);
      // Keep in step with the device: it plays what the world has asked for so far.
      const auto want = leadIn + static_cast<uint64_t>((f + 1) * kFrame * static_cast<float>(rate));
      const uint32_t start = SDL_GetTicks();
      while (device.framesMixed() < want && SDL_GetTicks() - start < 5000) SDL_Delay(1);
    }
    device.Close();
  }
  std::ifstream in(raw, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::filesystem::remove(raw);
  ASSERT_GT(channels, 0);
  const size_t skip =
      std::min(bytes.size(), static_cast<size_t>(leadIn) * channels * sizeof(float));
  std::vector<float> samples((bytes.size() - skip) / sizeof(float));
  std::memcpy(samples.data(), bytes.data() + skip, samples.size() * sizeof(float));
  const ClipLevels whole = MeasureSamples(samples, channels, rate);
  std::printf(
      "session mix: %.2f s, peak %.1f dBFS, rms %.1f dBFS, loudest %.1f dBFS, %lld clipped\n",
      whole.durationSeconds, whole.peakDb, whole.rmsDb, whole.loudnessDb,
      static_cast<long long>(whole.clippedSamples));
  std::error_code ec;
  std::filesystem::create_directories(OutputFolder(), ec);
  WriteWav(OutputFolder() / "session_mix.wav", samples, channels, rate);

  EXPECT_GE(whole.durationSeconds, 4.0);
  EXPECT_FALSE(whole.silent());
  EXPECT_GT(whole.rmsDb, -35.0) << "the session is audible throughout, not a few blips";
  // Every half second of the session carries sound (music plays under all of it).
  const auto half = static_cast<size_t>(rate / 2 * channels);
  for (size_t at = 0; at + half <= samples.size() && at < 8 * half; at += half) {
    const std::vector<float> part(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                  samples.begin() + static_cast<std::ptrdiff_t>(at + half));
    EXPECT_GT(MeasureSamples(part, channels, rate).rmsDb, -45.0)
        << "silent from " << static_cast<double>(at) / channels / rate << " s";
  }
  EXPECT_EQ(whole.clippedSamples, 0) << "thirty shooters and the music never overload the mix";
}

}  // namespace
}  // namespace tov
