#pragma once
#include <vector>

#include "engine/audio/audio_backend.h"

namespace tov {

// The bookkeeping of playing voices shared by the mixer and the null
// backend: where each voice is in its clip and when it ends. Not locked;
// the owner serialises access.
class VoiceTable {
 public:
  struct Voice {
    VoiceId id = kNoVoice;
    VoiceParams params;
    double position = 0;  // seconds into the clip
    bool paused = false;
  };

  VoiceId Start(const VoiceParams& params);
  void Stop(VoiceId id);
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void StopAll();

  // Moves every unpaused voice on by seconds × its pitch, wrapping looping
  // voices and removing the others once they pass the clip's end.
  void Advance(double seconds);
  // Removes voices marked ended.
  void RemoveEnded();

  std::vector<Voice>& voices() { return voices_; }
  const std::vector<Voice>& voices() const { return voices_; }
  size_t activeCount() const { return voices_.size(); }

 private:
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
};

}  // namespace tov
