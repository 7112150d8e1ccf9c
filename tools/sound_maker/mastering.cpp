/*
 * Brings a clip to its target level by measuring, applying gain with a soft limiter, and measuring
 * again, because limiting lowers the level the gain aimed for.
 */
#include "tools/sound_maker/mastering.h"

#include <cmath>

#include "tools/sound_maker/synth.h"

namespace soundmaker {

// Needs at least one channel, and the others at least as long as the first.
tov::ClipLevels Measure(const std::vector<std::vector<float>>& channels) {
  const size_t n = channels[0].size(), c = channels.size();
  std::vector<float> interleaved(n * c);
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < c; ++k) interleaved[i * c + k] = channels[k][i];
  return tov::MeasureSamples(interleaved, static_cast<int>(c), kRate);
}

tov::ClipLevels Master(std::vector<std::vector<float>>& channels, const LoudnessTarget& target) {
  const double ceiling = std::pow(10.0, target.ceilingDb / 20.0);
  // Below the knee samples pass unchanged; above it they bend smoothly
  // towards the ceiling and never reach it.
  const double knee = 0.6 * ceiling;
  tov::ClipLevels m = Measure(channels);
  // Silence is left alone, as no gain could lift it; eight passes is the upper bound.
  for (int pass = 0; pass < 8 && !m.silent(); ++pass) {
    const double now = target.overallRms ? m.rmsDb : m.loudnessDb;
    if (std::fabs(now - target.loudnessDb) < 0.1 && m.peak <= ceiling) break;
    const double gain = std::pow(10.0, (target.loudnessDb - now) / 20.0);
    for (auto& ch : channels)
      for (float& s : ch) {
        // With a -1 dB ceiling (0.891) the knee is 0.535, and a sample at 1.0 comes out near
        // 0.842.
        double x = s * gain;
        const double a = std::fabs(x);
        if (a > knee)
          x = std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), x);
        s = static_cast<float>(x);
      }
    m = Measure(channels);
  }
  return m;
}

}  // namespace soundmaker
