#pragma once
#include <string>
#include <vector>

namespace soundmaker {

// Encodes planar float channels (1 or 2, 44.1 kHz) as Ogg Vorbis at a VBR
// quality from -0.1 (smallest) to 1.0. The stream's serial number is fixed
// so the same sound writes the same file. False with the reason in `error`.
bool WriteOggVorbis(const std::string& path, const std::vector<std::vector<float>>& channels,
                    float quality, std::string& error);

}  // namespace soundmaker
