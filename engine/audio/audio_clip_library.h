#pragma once
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace tov {

// Clips by name for scene data and catalogues. A name is looked up among
// the registered clips first, then loaded once from
// <content root>/sounds/<name>.ogg (or .wav when there is no .ogg) and kept. The content root is
// the one of Resources (engine/scene) unless SetContentRoot gives another.
class AudioClipLibrary {
 public:
  static AudioClipLibrary& Get();

  // An empty root goes back to Resources::ContentRoot(). Loaded clips stay.
  void SetContentRoot(std::string root);
  std::string contentRoot() const;
  // The file a clip name loads from: the first of the file kinds that
  // exists, else the preferred (.ogg) one.
  std::string PathOf(std::string_view name) const;
  // The file kinds looked for, in order.
  static constexpr const char* kExtensions[] = {"ogg", "wav"};

  // Replaces a clip of the same name.
  void Register(AudioClipPtr clip);
  // Registered or loaded clip; null with the load error in *error (when given).
  AudioClipPtr Load(std::string_view name, std::string* error = nullptr);
  // The same, with the whole result (noDecoder tells a format this program
  // cannot play from a missing or damaged file).
  AudioClipLoadResult LoadResult(std::string_view name);
  AudioClipPtr Find(std::string_view name) const;  // no loading
  std::vector<std::string> Names() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::string root_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace tov
