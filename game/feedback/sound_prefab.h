#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/feedback/sfx.h"

namespace tov {

// The sound catalogue: a clip per identifier and four pools of alternatives.
// It is made from content/sounds/catalogue.json; clips that cannot load
// stay null (they play nothing) and each one leaves a message in `errors`.
class SoundPrefab {
 public:
  // One catalogue row: the clip that plays for an identifier. (It lives in
  // the catalogue's scope: callers name their sound-manager helpers Sound().)
  struct Sound {
    AudioClipPtr clip;
    SFX name = SFX::clickSFX;
  };

  static constexpr const char* kCataloguePath = "sounds/catalogue.json";

  std::vector<Sound> clips;
  std::vector<AudioClipPtr> coinClips, winClips, loseClips, dieClips;
  // What went wrong while loading, one line per file or entry.
  std::vector<std::string> errors;
  // Facts of this program rather than faults of the files (no decoder for the format).
  std::vector<std::string> notes;

  // Reads a catalogue file (a path inside the content folder) and loads its clips.
  static SoundPrefab Load(const std::string& path = kCataloguePath);

  // The clip of the last row naming `name`; null when no row does.
  AudioClipPtr GetClip(SFX name) const;
  AudioClipPtr GetCoinClip() const { return Pick(coinClips); }
  AudioClipPtr GetWinClip() const { return Pick(winClips); }
  AudioClipPtr GetLoseClip() const { return Pick(loseClips); }
  AudioClipPtr GetDieClip() const { return Pick(dieClips); }

  bool empty() const {
    return clips.empty() && coinClips.empty() && winClips.empty() && loseClips.empty() &&
           dieClips.empty();
  }

 private:
  static AudioClipPtr Pick(const std::vector<AudioClipPtr>& pool);
};

}  // namespace tov
