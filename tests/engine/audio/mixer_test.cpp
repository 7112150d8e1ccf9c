/*
 * Mixes short synthetic clips into plain float buffers and compares the samples with values worked
 * out by hand. A case fills a VoiceParams, starts one or more voices and calls Mix with a frame
 * count and a channel count; the buffer is interleaved, so it needs frames times channels floats.
 * Voices keep their position between Mix calls, which several cases rely on. Constant clips show
 * gain and limiting, while ramps make each sample reveal which clip frame it came from.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace tov {
namespace {

// The sample a sine starting at phase zero has at the given frame, computed in double so that
// rounding stays far below the test tolerances.
double Expected(double amplitude, double freq, int frame) {
  return amplitude * std::sin(2.0 * std::numbers::pi * freq * frame / AudioClip::kSampleRate);
}

TEST(MixerTest, SineClipAtHalfVolumeComesOutAtHalfAmplitudeOnEveryChannel) {
  Mixer mixer;
  AudioClipPtr sine = AudioClip::CreateTone("sine", 441.0f, 1.0f, 1.0f, false);
  VoiceParams p;
  p.clip = sine;
  p.volume = 0.5f;
  ASSERT_NE(mixer.StartVoice(p), kNoVoice);
  const int frames = 2048;
  // Filled with 9.0 so that a Mix which added to the buffer, or skipped samples, would be noticed.
  std::vector<float> out(frames * 2, 9.0f);
  mixer.Mix(out.data(), frames, 2);
  float peak = 0.0f;
  for (int f = 0; f < frames; ++f) {
    EXPECT_NEAR(out[f * 2], Expected(0.5, 441.0, f), 1e-4) << f;
    EXPECT_FLOAT_EQ(out[f * 2 + 1], out[f * 2]);
    peak = std::max(peak, std::abs(out[f * 2]));
  }
  EXPECT_NEAR(peak, 0.5f, 1e-3);
  // The next buffer continues where the first stopped.
  std::vector<float> next(16 * 2);
  mixer.Mix(next.data(), 16, 2);
  EXPECT_NEAR(next[0], Expected(0.5, 441.0, frames), 1e-4);
}

TEST(MixerTest, VoicesAddUpAndTheSumStaysBelowFullScale) {
  Mixer mixer;
  AudioClipPtr loud = AudioClip::Create("dc", 1, std::vector<float>(100, 0.7f));
  VoiceParams p;
  p.clip = loud;
  mixer.StartVoice(p);
  mixer.StartVoice(p);
  // Changes only the voices started afterwards. The two in mixer stay at full volume and sum to
  // 1.4, which the limiter holds at its ceiling; the two in quiet give 2 * 0.7 * 0.1 = 0.14 and
  // pass unchanged.
  p.volume = 0.1f;
  std::vector<float> out(4);
  Mixer quiet;
  quiet.StartVoice(p);
  quiet.StartVoice(p);
  quiet.Mix(out.data(), 4, 1);
  EXPECT_NEAR(out[0], 0.14f, 1e-6);
  mixer.Mix(out.data(), 4, 1);
  EXPECT_FLOAT_EQ(out[0], Mixer::kLimiterCeiling);
}

TEST(MixerTest, TheLimiterTurnsAPileUpDownSmoothlyAndLetsGoAfterIt) {
  Mixer mixer;
  // Ten overlapping loud tones for a tenth of a second, then one alone.
  VoiceParams p;
  p.clip = AudioClip::CreateTone("burst", 440.0f, 0.1f, 0.5f, false);
  // The ten tones and the lone one share frequency and phase, so their peaks add up to 11 * 0.5 =
  // 5.5, far above full scale.
  for (int i = 0; i < 10; ++i) mixer.StartVoice(p);
  VoiceParams after;
  after.clip = AudioClip::CreateTone("after", 440.0f, 1.0f, 0.5f, false);
  after.startSeconds = 0;
  mixer.StartVoice(after);
  std::vector<float> out(44100 * 2);
  mixer.Mix(out.data(), 44100, 2);
  for (float v : out) ASSERT_LE(std::fabs(v), Mixer::kLimiterCeiling + 1e-6f);
  // Largest sample between two times in seconds. The time is cut to a whole frame before doubling,
  // so the index starts on a left sample: 0.2 s is frame 8820, index 17640.
  auto peakBetween = [&](double from, double to) {
    float peak = 0;
    for (size_t i = static_cast<size_t>(from * 44100) * 2; i < static_cast<size_t>(to * 44100) * 2;
         ++i)
      peak = std::max(peak, std::fabs(out[i]));
    return peak;
  };
  EXPECT_GT(peakBetween(0.0, 0.1), 0.9f) << "the pile-up is turned down, not cut off";
  // Right after the burst the gain comes back gradually, not in one step ...
  const float justAfter = peakBetween(0.1, 0.11), later = peakBetween(0.2, 0.21);
  EXPECT_LT(justAfter, later);
  EXPECT_GT(justAfter, 0.05f);
  // ... and half a second on, the lone tone plays at its own level.
  EXPECT_NEAR(peakBetween(0.6, 0.7), 0.5f, 0.01f);
}

TEST(MixerTest, AOneOffVoiceEndsAtTheClipEndAndALoopWraps) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    Mixer mixer;
    std::vector<float> ramp(100);
    // Runs from 0.005 to 0.5 and never touches zero, so silence after the end cannot be mistaken
    // for clip data.
    for (int i = 0; i < 100; ++i) ramp[i] = static_cast<float>(i + 1) / 200.0f;
    VoiceParams p;
    p.clip = AudioClip::Create("ramp", 1, ramp);
    p.loop = loop;
    const VoiceId v = mixer.StartVoice(p);
    std::vector<float> out(250);
    mixer.Mix(out.data(), 250, 1);
    EXPECT_NEAR(out[99], ramp[99], 1e-6);
    if (loop) {
      EXPECT_NEAR(out[100], ramp[0], 1e-5);
      // Frame 249 is two full passes of 100 plus 49.
      EXPECT_NEAR(out[249], ramp[49], 1e-5);
      EXPECT_TRUE(mixer.IsActive(v));
    } else {
      for (int f = 100; f < 250; ++f) ASSERT_EQ(out[f], 0.0f) << f;
      EXPECT_FALSE(mixer.IsActive(v));
      EXPECT_EQ(mixer.activeVoiceCount(), 0u);
    }
  }
}

TEST(MixerTest, PausedAndMutedVoices) {
  Mixer mixer;
  VoiceParams p;
  p.clip = AudioClip::Create("dc", 1, std::vector<float>(1000, 0.5f));
  const VoiceId paused = mixer.StartVoice(p);
  mixer.SetPaused(paused, true);
  const VoiceId muted = mixer.StartVoice(p);
  mixer.SetMute(muted, true);
  std::vector<float> out(100);
  mixer.Mix(out.data(), 100, 1);
  EXPECT_EQ(out[50], 0.0f);
  EXPECT_DOUBLE_EQ(mixer.Position(paused), 0.0);
  // A muted voice is silent but keeps moving, here by 100 frames, whereas a paused one stays where
  // it was.
  EXPECT_NEAR(mixer.Position(muted), 100.0 / AudioClip::kSampleRate, 1e-9);
}

TEST(MixerTest, StereoClipsKeepTheirSidesAndFoldToMono) {
  Mixer mixer;
  VoiceParams p;
  // Three identical left/right frames. The stereo Mix uses up two, and the mono Mix reads the
  // third and averages it: (0.2 - 0.6) / 2 = -0.2.
  p.clip = AudioClip::Create("lr", 2, {0.2f, -0.6f, 0.2f, -0.6f, 0.2f, -0.6f});
  mixer.StartVoice(p);
  std::vector<float> st(4);
  mixer.Mix(st.data(), 2, 2);
  EXPECT_FLOAT_EQ(st[0], 0.2f);
  EXPECT_FLOAT_EQ(st[1], -0.6f);
  std::vector<float> mono(1);
  mixer.Mix(mono.data(), 1, 1);
  EXPECT_FLOAT_EQ(mono[0], -0.2f);
}

TEST(MixerTest, PitchTwoPlaysTwiceAsFast) {
  Mixer mixer;
  std::vector<float> ramp(400);
  for (int i = 0; i < 400; ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
  VoiceParams p;
  p.clip = AudioClip::Create("ramp", 1, ramp);
  p.pitch = 2.0f;
  mixer.StartVoice(p);
  std::vector<float> out(10);
  mixer.Mix(out.data(), 10, 1);
  // At pitch 2 output frame 3 comes from clip frame 6, value 0.006.
  for (int f = 0; f < 10; ++f) EXPECT_NEAR(out[f], ramp[f * 2], 1e-6);
}

}  // namespace
}  // namespace tov
