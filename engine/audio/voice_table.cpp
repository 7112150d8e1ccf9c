/*
 * Keeps the playing voices in a vector in start order and moves them through their clips. Ids
 * count up from 1 and are not reused, so a stale id finds nothing. Start, Stop, StopAll and
 * RemoveEnded change the vector, which makes pointers from Find short-lived.
 */
#include "engine/audio/voice_table.h"

#include <algorithm>
#include <cmath>

namespace tov {

VoiceId VoiceTable::Start(const VoiceParams& params) {
  if (!params.clip) return kNoVoice;
  Voice v;
  v.id = nextId_++;
  v.params = params;
  v.params.pitch = std::clamp(params.pitch, 0.0f, 3.0f);
  const double length = params.clip->duration();
  // A start beyond the end lands on the end; the next RemoveEnded then drops the voice, or wraps
  // it to 0 if it loops.
  v.position = std::clamp(params.startSeconds, 0.0, std::max(0.0, length));
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void VoiceTable::Stop(VoiceId id) {
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

VoiceTable::Voice* VoiceTable::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}
const VoiceTable::Voice* VoiceTable::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void VoiceTable::StopAll() {
  voices_.clear();
}

void VoiceTable::Advance(double seconds) {
  if (!(seconds >= 0)) seconds = 0;
  for (Voice& v : voices_) {
    if (v.paused) continue;
    v.position += seconds * v.params.pitch;
  }
  RemoveEnded();
}

void VoiceTable::RemoveEnded() {
  std::erase_if(voices_, [](Voice& v) {
    const double length = v.params.clip->duration();
    if (v.position < length) return false;
    if (v.params.loop && length > 0) {
      // Keeps the overshoot so the loop stays in time: 2.5 s in a 1 s clip becomes 0.5 s.
      v.position = std::fmod(v.position, length);
      return false;
    }
    return true;
  });
}

}  // namespace tov
