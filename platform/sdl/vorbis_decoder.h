#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace tov::sdl {

// Ogg Vorbis files into clips (libvorbisfile). The decoder registers itself
// for ".ogg" with the engine's AudioDecoders when the program starts, so any
// program linked with the platform layer plays the game's sounds.
AudioClipLoadResult DecodeVorbis(const std::vector<unsigned char>& bytes, std::string name,
                                 const std::string& source);

}  // namespace tov::sdl
