#pragma once
#include <vector>

#include "engine/audio/clip_levels.h"

namespace soundmaker {

// How loud a finished sound is made. Effects are matched on their loudest
// 50 ms (ClipLevels::loudnessDb) so a click and an applause sit level with
// each other; music is matched on its overall RMS and sits lower, under the
// effects. No sound peaks above the ceiling.
struct LoudnessTarget {
  double loudnessDb;  // the figure matched
  bool overallRms;    // match rmsDb instead of loudnessDb
  double ceilingDb = -1.0;
};
constexpr LoudnessTarget kEffectTarget{-16.0, false};
constexpr LoudnessTarget kMusicTarget{-20.0, true};

// Brings planar channels to the target: gain, then a soft limiter above the
// ceiling, repeated until the figure is within 0.1 dB. Returns the final levels.
tov::ClipLevels Master(std::vector<std::vector<float>>& channels, const LoudnessTarget& target);

tov::ClipLevels Measure(const std::vector<std::vector<float>>& channels);

}  // namespace soundmaker
