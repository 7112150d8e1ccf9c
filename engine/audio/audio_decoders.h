#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace tov {

// Turns the bytes of a sound file into a clip; the error names the source.
using AudioDecodeFn = std::function<AudioClipLoadResult(
    const std::vector<unsigned char>& bytes, std::string name, const std::string& source)>;

// The file formats this program can play, by file extension ("wav", "ogg").
// WAV is built in; compressed formats come from the platform layer, which
// registers its decoders when the program starts. A program without the
// platform (the game's own tests) plays only what it was given or WAV.
class AudioDecoders {
 public:
  // Replaces a decoder of the same extension (lower case, without the dot).
  static void Register(std::string extension, AudioDecodeFn decode);
  // Null when no decoder reads the extension.
  static const AudioDecodeFn* Find(std::string_view extension);
  static bool Has(std::string_view extension) { return Find(extension) != nullptr; }
  // Reads a file and decodes it by its extension; the error says whether the
  // file is missing, unreadable, of a format this program cannot decode, or damaged.
  static AudioClipLoadResult LoadFile(const std::string& path, std::string name = {});
};

}  // namespace tov
