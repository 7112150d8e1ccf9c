#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace tov {

// What a clip sounds like in numbers: how loud, how long, how soon it starts.
// Levels are in dB relative to full scale (0 dBFS = a sample of ±1); a
// silent stretch reads as kSilentDb.
struct ClipLevels {
  static constexpr double kSilentDb = -120.0;
  // Samples below this (about -60 dBFS) count as silence at the edges.
  static constexpr float kSilenceThreshold = 0.001f;
  // Loudness is the RMS of the loudest window of this length: short
  // effects and long tracks are compared over the same stretch.
  static constexpr double kLoudnessWindowSeconds = 0.05;

  double durationSeconds = 0;
  double peak = 0;  // largest absolute sample
  double peakDb = kSilentDb;
  double rmsDb = kSilentDb;       // RMS of the sounding part (edges of silence left out)
  double loudnessDb = kSilentDb;  // RMS of the loudest window
  double leadingSilenceSeconds = 0;
  double trailingSilenceSeconds = 0;
  int64_t clippedSamples = 0;  // samples at or beyond full scale
  bool silent() const { return peak < kSilenceThreshold; }
};

// Measures interleaved samples of `channels` channels at `sampleRate`.
ClipLevels MeasureSamples(const std::vector<float>& samples, int channels, int sampleRate);
// A clip without sample data measures as silent with its length.
ClipLevels MeasureClip(const AudioClip& clip);
double ToDb(double linear);

}  // namespace tov
