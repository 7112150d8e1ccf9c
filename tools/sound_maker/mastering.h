#pragma once
#include <vector>

#include "engine/audio/clip_levels.h"
#include "tools/sound_maker/loudness_targets.h"

namespace soundmaker {

// Brings planar channels to the target: gain, then a soft limiter above the
// ceiling, repeated until the figure is within 0.1 dB. Returns the final levels.
tov::ClipLevels Master(std::vector<std::vector<float>>& channels, const LoudnessTarget& target);

tov::ClipLevels Measure(const std::vector<std::vector<float>>& channels);

}  // namespace soundmaker
