/*
 * Reduces interleaved samples to peak, loudness, length and edge silence. MeasureSamples makes two
 * passes: the first finds the peak and the first and last frames that reach the silence threshold,
 * the second takes mean squares between those two frames only. MeasureClip feeds it a clip's
 * samples, or reports silence over the full length when the clip holds none. ToDb turns the linear
 * results into levels with a floor.
 */
#include "engine/audio/clip_levels.h"

#include <algorithm>
#include <cmath>

namespace tov {

// Zero is caught first because its logarithm is minus infinity. 0.5 gives about -6.02 dB; 1e-7
// would give -140 and is raised to -120.
double ToDb(double linear) {
  if (linear <= 0) return ClipLevels::kSilentDb;
  return std::max(ClipLevels::kSilentDb, 20.0 * std::log10(linear));
}

ClipLevels MeasureSamples(const std::vector<float>& samples, int channels, int sampleRate) {
  ClipLevels m;
  if (channels < 1 || sampleRate < 1) return m;
  // Integer division drops an incomplete last frame.
  const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
  m.durationSeconds = static_cast<double>(frames) / sampleRate;
  // Loudest sample of each frame, and where the sound starts and ends.
  int64_t first = -1, last = -1;
  for (int64_t f = 0; f < frames; ++f) {
    float framePeak = 0;
    for (int c = 0; c < channels; ++c) {
      const float s = std::fabs(samples[static_cast<size_t>(f * channels + c)]);
      framePeak = std::max(framePeak, s);
      if (s >= 1.0f) ++m.clippedSamples;
    }
    m.peak = std::max<double>(m.peak, framePeak);
    if (framePeak >= ClipLevels::kSilenceThreshold) {
      if (first < 0) first = f;
      last = f;
    }
  }
  m.peakDb = ToDb(m.peak);
  // With no frame at the threshold, the whole length counts as leading silence and the trailing
  // part stays 0. peakDb is still the measured one: a peak of 0.0005 reads about -66 dB.
  if (first < 0) {
    m.leadingSilenceSeconds = m.durationSeconds;
    return m;
  }
  m.leadingSilenceSeconds = static_cast<double>(first) / sampleRate;
  m.trailingSilenceSeconds = static_cast<double>(frames - 1 - last) / sampleRate;

  // Mean square per frame (averaged over channels), summed in a sliding window.
  const int64_t window = std::max<int64_t>(
      1, std::min<int64_t>(last - first + 1,
                           std::llround(ClipLevels::kLoudnessWindowSeconds * sampleRate)));
  // The window is 2400 frames at 48000 Hz but no longer than the sounding part: a 1000-frame sound
  // uses 1000, so its loudness equals its RMS.
  double total = 0, running = 0, loudest = 0;
  auto square = [&](int64_t f) {
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
      const double s = samples[static_cast<size_t>(f * channels + c)];
      sum += s * s;
    }
    return sum / channels;
  };
  for (int64_t f = first; f <= last; ++f) {
    const double sq = square(f);
    total += sq;
    running += sq;
    // With a window of 3 and first at 10, frame 12 completes the first window and frame 13 drops
    // frame 10. Partly filled windows are not compared.
    if (f - first >= window) running -= square(f - window);
    if (f - first + 1 >= window) loudest = std::max(loudest, running);
  }
  m.rmsDb = ToDb(std::sqrt(total / static_cast<double>(last - first + 1)));
  m.loudnessDb = ToDb(std::sqrt(std::max(0.0, loudest) / static_cast<double>(window)));
  return m;
}

ClipLevels MeasureClip(const AudioClip& clip) {
  if (!clip.hasSampleData()) {
    ClipLevels m;
    m.durationSeconds = clip.duration();
    m.leadingSilenceSeconds = m.durationSeconds;
    return m;
  }
  return MeasureSamples(clip.data(), clip.channels(), clip.frequency());
}

}  // namespace tov
